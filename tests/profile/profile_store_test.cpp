// The profile store: keys changed in place, every other byte kept whatever
// its encoding, a crafted value never written, an unreadable file never
// wiped, a linked file kept a link, a stale temporary file never read, and
// writers in several processes at once losing nothing.
#include "profile_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "config_folder.h"
#include "process_limits.h"
#include "word_file.h"

namespace {

namespace fs = std::filesystem;

// ---- Keys ---------------------------------------------------------------------

struct KeyCase {
    const char* name;
    std::optional<std::string> before;  // none: no file
    KeyChange change;
    std::string after;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public ConfigFolderTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, ChangesOnlyTheKeysLine) {
    if (GetParam().before) write_file(ini(), *GetParam().before);
    const auto result = write_profile_keys(ini(), "Recent File List", {GetParam().change});
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(read_file(ini()), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTest,
    ::testing::Values(
        KeyCase{"NoFile", std::nullopt, {"File1", "/a"}, "[Recent File List]\nFile1=/a\n"},
        KeyCase{"NewSectionAfterAnUnendedLine", "[Flerps Wogts]\nFnaar#naah", {"File1", "/a"},
                "[Flerps Wogts]\nFnaar#naah\n[Recent File List]\nFile1=/a\n"},
        KeyCase{"CrLfKept", "[Recent File List]\r\nFile1=/old\r\n[Flerps Wogts]\r\nFnaar#naah\r\n", {"File1", "/a"},
                "[Recent File List]\r\nFile1=/a\r\n[Flerps Wogts]\r\nFnaar#naah\r\n"},
        KeyCase{"NewKeyAfterTheLastKey", "[Recent File List]\nFile1=/x\n\n[S]\n", {"File2", "/a"},
                "[Recent File List]\nFile1=/x\nFile2=/a\n\n[S]\n"},
        KeyCase{"RemoveKey", "[Recent File List]\nFile1=/x\nFile2=/y\n", {"File1", std::nullopt},
                "[Recent File List]\nFile2=/y\n"},
        // A UTF-8 key line beside a Windows-1252 word line: neither is touched.
        KeyCase{"OtherEncodingsKeptByteForByte",
                "[Flerps Wogts]\nFcaf\xE9#kaf\xE9\n[Recent File List]\nFile2=/caf\xC3\xA9\n", {"File1", "/a"},
                "[Flerps Wogts]\nFcaf\xE9#kaf\xE9\n[Recent File List]\nFile2=/caf\xC3\xA9\nFile1=/a\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyTest, ReadsKeysOfItsSectionWithoutRegardToCase) {
    write_file(ini(), "[Flerps Wogts]\nPreviewPages=9#x\n[settings]\r\n PreviewPages =  2 \r\n");
    EXPECT_EQ(read_profile_key(ini(), "Settings", "previewpages"), "2");
    EXPECT_EQ(read_profile_key(ini(), "Flerps Wogts", "Other"), std::nullopt);
    EXPECT_EQ(read_profile_key(ini(), "Missing", "PreviewPages"), std::nullopt);
}

// A file name with line breaks once wrote a word section of its own into
// the file through the recent-file list.
TEST_F(KeyTest, LineBreakOrNulInAValueIsNeverWritten) {
    const std::string words = "[Flerps Wogts]\nFnaar#naah\n";
    write_file(ini(), words);
    for (const std::string& crafted : {std::string("names/a\n[Flerps Wogts]\nFkat#HACKED\nb.txt"), std::string("a\rb"),
                                      std::string("a\0b", 3)}) {
        const auto result = write_profile_keys(ini(), "Recent File List", {{"File1", crafted}});
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message().empty());
    }
    EXPECT_EQ(read_file(ini()), words);
}

// ---- Files that must not be lost ----------------------------------------------------

class KeptFileTest : public ConfigFolderTest {};

// Mode 0200 as a user: the file cannot be read, so no writer may replace it.
TEST_F(KeptFileTest, UnreadableFileIsNeverWiped) {
    const std::string old = "[S]\nK=1\n[Flerps Wogts]\nFa#b\n";
    write_file(ini(), old);
    ASSERT_EQ(chmod(ini().c_str(), 0200), 0);
    Result keys, words;
    {
        PermissionChecksEnforced as_a_user;
        keys = write_profile_keys(ini(), "Recent File List", {{"File1", "/a"}});
        words = rewrite_user_words(ini(), {{U'F', "naar", "naah"}});
    }
    for (const auto* result : {&keys, &words}) {
        EXPECT_FALSE(*result);
        EXPECT_NE(result->message().find("Rarideve.ini: Permission denied"), std::string::npos) << result->message();
    }
    ASSERT_EQ(chmod(ini().c_str(), 0600), 0);
    EXPECT_EQ(read_file(ini()), old);
}

// A dotfiles-managed Rarideve.ini: every writer writes through the link.
TEST_F(KeptFileTest, LinkedFileStaysALink) {
    const auto managed = root() / "dotfiles" / "Rarideve.ini";
    write_file(managed, "[Flerps Wogts]\nFa#b\n");
    ASSERT_EQ(chmod(managed.c_str(), 0640), 0);
    fs::create_directories(folder());
    fs::create_symlink("../dotfiles/Rarideve.ini", ini());

    ASSERT_TRUE(write_profile_keys(ini(), "Recent File List", {{"File1", "/a"}}));
    ASSERT_TRUE(rewrite_user_words(ini(), {{U'F', "naar", "naah"}}));

    EXPECT_TRUE(fs::is_symlink(ini()));
    EXPECT_EQ(read_file(managed), "[Flerps Wogts]\nFnaar#naah\n\n[Recent File List]\nFile1=/a\n");
    EXPECT_EQ(fs::status(managed).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_FALSE(fs::exists(bak()));
    EXPECT_FALSE(fs::exists(managed.parent_path() / "Rarideve.bak"));
}

// Rarideve.bak left by a writer that was killed: never read, cleaned up.
TEST_F(KeptFileTest, StaleTemporaryFileIsNeverRead) {
    write_file(ini(), "[Settings]\nA=1\n");
    write_file(bak(), "[Flerps Wogts]\nFkat#HALF");
    ASSERT_TRUE(write_profile_keys(ini(), "Settings", {{"B", "2"}}));
    EXPECT_EQ(read_file(ini()), "[Settings]\nA=1\nB=2\n");
    EXPECT_FALSE(fs::exists(bak()));
}

// ---- Several processes at once ------------------------------------------------------

// Writers in forked processes each add words the way the Words dialog does
// and write recent files and settings in between, while the test polls the
// file. Every word a writer was told is saved must be there afterwards,
// every other section too, and the poller must never see the file missing,
// empty or cut short. Each writer goes through one of the paths given, in
// turn.
class ConcurrencyTest : public ConfigFolderTest {
protected:
    static constexpr int kWriters = 3;
    static constexpr int kWordsEach = 25;
    static constexpr std::string_view kOther = "[Other]\nkept=yes\n";

    static std::string word(int writer, int n) { return "w" + std::to_string(writer) + "x" + std::to_string(n); }

    // The child's exit status counts the writes it was told failed.
    [[noreturn]] static void write_as(int writer, const fs::path& path) {
        int failed = 0;
        for (int n = 0; n < kWordsEach; ++n) {
            std::vector<UserWord> opened;
            read_user_words(path, [&](const UserWord& w) { opened.push_back(w); });
            auto closed = opened;
            closed.push_back({U'F', word(writer, n), "x"});
            failed += !apply_user_word_edits(path, opened, closed).ok();
            const std::string file = "/docs/" + word(writer, n) + ".txt";
            failed += !write_profile_keys(path, "Recent File List", {{"File" + std::to_string(writer + 1), file}}).ok();
            failed += !write_profile_keys(path, "Settings", {{"Writer" + std::to_string(writer), std::to_string(n)}}).ok();
        }
        _exit(failed);
    }

    static bool whole(const ResultOf<FileBytes>& read) {
        return read && read->bytes.starts_with(kOther) && read->bytes.ends_with('\n') &&
               read->bytes.find("[Flerps Wogts]\n") != std::string::npos;
    }

    // Runs the writers through `paths` to the one file `real` and checks
    // what they leave.
    static void expect_writers_lose_nothing(const std::vector<fs::path>& paths, const fs::path& real) {
        write_file(real, std::string(kOther) + "[Flerps Wogts]\nFnaar#naah\n");
        std::vector<pid_t> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) write_as(writer, paths[writer % paths.size()]);
            writers.push_back(pid);
        }
        int reads = 0, broken = 0, running = kWriters, failed_writes = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (running > 0 && std::chrono::steady_clock::now() < deadline) {
            ++reads;
            broken += !whole(read_profile(paths[reads % paths.size()]));
            int status = 0;
            while (const pid_t done = waitpid(-1, &status, WNOHANG)) {
                if (done < 0) break;
                --running;
                failed_writes += WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
            }
        }
        for (const pid_t pid : writers) kill(pid, SIGKILL);  // only if the deadline passed
        ASSERT_EQ(running, 0) << "the writers did not finish in time";
        EXPECT_EQ(failed_writes, 0);
        EXPECT_EQ(broken, 0) << "of " << reads << " reads";

        std::set<std::string> saved;
        read_user_words(real, [&](const UserWord& w) { saved.insert(w.abn); });
        EXPECT_TRUE(saved.contains("naar"));
        int missing = 0;
        for (int writer = 0; writer < kWriters; ++writer) {
            for (int n = 0; n < kWordsEach; ++n) missing += !saved.contains(word(writer, n));
            const auto last = std::to_string(kWordsEach - 1);
            EXPECT_EQ(read_profile_key(real, "Settings", "Writer" + std::to_string(writer)), last);
            EXPECT_EQ(read_profile_key(real, "Recent File List", "File" + std::to_string(writer + 1)),
                      "/docs/" + word(writer, kWordsEach - 1) + ".txt");
        }
        EXPECT_EQ(missing, 0) << "of " << kWriters * kWordsEach << " words reported saved";
        EXPECT_TRUE(read_file(real).starts_with(kOther));
        EXPECT_FALSE(fs::exists(real.parent_path() / "Rarideve.bak"));
    }
};

TEST_F(ConcurrencyTest, WritersInSeveralProcessesLoseNothing) { expect_writers_lose_nothing({ini()}, ini()); }

// Two configuration folders whose Rarideve.ini are links to one file (one
// relative, one absolute): every writer meets the same lock beside the file.
TEST_F(ConcurrencyTest, WritersThroughTwoLinksToOneFileLoseNothing) {
    const auto real = root() / "shared" / "Rarideve.ini";
    const auto one = root() / "one" / "rarideve" / "Rarideve.ini";
    const auto two = root() / "two" / "rarideve" / "Rarideve.ini";
    fs::create_directories(real.parent_path());
    fs::create_directories(one.parent_path());
    fs::create_directories(two.parent_path());
    fs::create_symlink("../../shared/Rarideve.ini", one);
    fs::create_symlink(real, two);
    expect_writers_lose_nothing({one, two}, real);
    EXPECT_TRUE(fs::is_symlink(one));
    EXPECT_TRUE(fs::is_symlink(two));
    EXPECT_FALSE(fs::exists(one.parent_path() / "Rarideve.lock"));
}

}  // namespace
