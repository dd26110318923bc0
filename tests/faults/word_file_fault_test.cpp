// The word-file rewrite under faults: a disk that fills up, failing flushes,
// closes and renames, a read-only folder, a missing folder that cannot be
// made, and a file or folder that vanishes between the read and the write.
// Whatever happens, Rarideve.ini is afterwards byte for byte the old file,
// or the complete new one, and no Rarideve.bak is left half-written. And a
// Rarideve.ini that no writer may replace (read-only, a FIFO, a device, a
// folder, too large, locked by a writer that was stopped): reading it gives
// at once what can be read, and a rewrite refuses it at once, or within its
// wait for the lock, with a message that names the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "file_lock.h"
#include "profile_store.h"
#include "user_word_loader.h"
#include "config_folder.h"
#include "injected_calls.h"
#include "file_snapshot.h"
#include "lock_holder.h"
#include "process_limits.h"
#include "word_file.h"

namespace {

namespace fs = std::filesystem;

const std::string kOldFile =
    "; eigen\n[Settings]\nA=1\n[Flerps Wogts]\nFzo#zau\n[Recent File List]\nFile1=/x\n";
const std::vector<UserWord> kNewWords = {{U'F', "naar", "naah"}, {U'P', "heid", "heit"}};
const std::string kNewFile =
    "; eigen\n[Settings]\nA=1\n[Flerps Wogts]\nFnaar#naah\nPheid#heit\n\n[Recent File List]\nFile1=/x\n";

class WordFileFaultTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        write_file(ini(), kOldFile);
    }
    void TearDown() override {
        injection = nullptr;
        fs::permissions(root(), fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(folder())) fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add);
        ConfigFolderTest::TearDown();
    }

    // A failed rewrite: it says why, and the old file is as it was.
    void expect_failed_and_untouched(const Result& result, const char* cause) {
        EXPECT_FALSE(result);
        EXPECT_NE(result.message().find(cause), std::string::npos) << result.message();
        EXPECT_EQ(read_file(ini()), kOldFile);
        EXPECT_FALSE(fs::exists(bak()));
    }
};

// ---- Injected failures of the calls that write the new file ------------------

struct CallFault {
    const char* name;
    std::function<Injection(InjectedCall)> injection;
    const char* cause;  // in the message
};

void PrintTo(const CallFault& c, std::ostream* os) { *os << c.name; }

class FailingCallTest : public WordFileFaultTest, public ::testing::WithParamInterface<CallFault> {};

TEST_P(FailingCallTest, OldFileStaysAsItWas) {
    injection = GetParam().injection;
    const auto result = rewrite_user_words(ini(), kNewWords);
    injection = nullptr;
    expect_failed_and_untouched(result, GetParam().cause);
}

Injection fail_on(InjectedCall failing, InjectedCall call, int error) {
    return call == failing ? Injection{error, {}} : Injection{};
}

// The first write hands on a few bytes, every later one finds the disk full.
std::function<Injection(InjectedCall)> disk_full_after(size_t bytes) {
    return [bytes, first = true](InjectedCall call) mutable {
        if (call != InjectedCall::Write) return Injection{};
        if (first) {
            first = false;
            return Injection{0, bytes};
        }
        return Injection{ENOSPC, {}};
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingCallTest,
    ::testing::Values(
        CallFault{"DiskFullAtOnce", [](InjectedCall c) { return fail_on(InjectedCall::Write, c, ENOSPC); },
                  "Rarideve.bak: No space left on device"},
        CallFault{"DiskFullHalfWay", disk_full_after(10), "Rarideve.bak: No space left on device"},
        CallFault{"QuotaExceeded", [](InjectedCall c) { return fail_on(InjectedCall::Write, c, EDQUOT); },
                  "Rarideve.bak: Disk quota exceeded"},
        CallFault{"FlushFails", [](InjectedCall c) { return fail_on(InjectedCall::Fsync, c, EIO); },
                  "Rarideve.bak: Input/output error"},
        CallFault{"CloseFails", [](InjectedCall c) { return fail_on(InjectedCall::Close, c, EIO); },
                  "Rarideve.bak: Input/output error"},
        CallFault{"RenameFails", [](InjectedCall c) { return fail_on(InjectedCall::Rename, c, EXDEV); },
                  "Rarideve.ini: Invalid cross-device link"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A real limit on the file size, at every byte of the new file --------------

TEST_F(WordFileFaultTest, EveryFileSizeLimitGivesTheOldFileOrTheWholeNewOne) {
    for (size_t limit = 0; limit <= kNewFile.size() + 1; ++limit) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        Result result;
        {
            FileSizeLimit fill_up_at(limit);
            result = rewrite_user_words(ini(), kNewWords);
        }
        if (limit < kNewFile.size()) {
            expect_failed_and_untouched(result, "Rarideve.bak: File too large");
        } else {
            EXPECT_TRUE(result) << result.message();
            EXPECT_EQ(read_file(ini()), kNewFile);
            EXPECT_FALSE(fs::exists(bak()));
            write_file(ini(), kOldFile);
        }
    }
}

// ---- Folders that cannot be written -------------------------------------------

TEST_F(WordFileFaultTest, ReadOnlyFolder) {
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
    Result result;
    {
        PermissionChecksEnforced as_a_user;
        result = rewrite_user_words(ini(), kNewWords);
    }
    expect_failed_and_untouched(result, "Permission denied");
}

TEST_F(WordFileFaultTest, MissingFolderInReadOnlyParent) {
    const auto parent = root() / "locked";
    fs::create_directories(parent);
    fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
    const auto file = parent / "rarideve" / "Rarideve.ini";
    Result result;
    {
        PermissionChecksEnforced as_a_user;
        result = rewrite_user_words(file, kNewWords);
    }
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("Permission denied"), std::string::npos) << result.message();
    EXPECT_FALSE(fs::exists(parent / "rarideve"));
}

// ---- Vanishing between the read and the write -----------------------------------

// Runs `act` once, at the first write to Rarideve.bak: the old file has been
// read by then and the new one is not written yet.
std::function<Injection(InjectedCall)> at_first_write(std::function<void()> act) {
    return [act = std::move(act), done = false](InjectedCall call) mutable {
        if (call == InjectedCall::Write && !done) {
            done = true;
            act();
        }
        return Injection{};
    };
}

TEST_F(WordFileFaultTest, FileVanishesBetweenReadAndWrite) {
    injection = at_first_write([this] { fs::remove(ini()); });
    const auto result = rewrite_user_words(ini(), kNewWords);
    injection = nullptr;
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(read_file(ini()), kNewFile);  // complete, from what was read
    EXPECT_FALSE(fs::exists(bak()));
}

TEST_F(WordFileFaultTest, FolderVanishesBetweenReadAndWrite) {
    injection = at_first_write([this] { fs::remove_all(folder()); });
    const auto result = rewrite_user_words(ini(), kNewWords);
    injection = nullptr;
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("No such file or directory"), std::string::npos) << result.message();
    EXPECT_FALSE(fs::exists(folder()));  // nothing half-written left anywhere
}

// ---- A Rarideve.ini that no writer may replace ----------------------------------

using namespace std::chrono_literals;

struct OddFile {
    const char* name;
    // Makes Rarideve.ini (its folder exists); true when it could.
    std::function<bool(const fs::path& ini, std::optional<LockHolder>& holder)> make;
    std::vector<std::string> words_read;  // the ABN texts a reader gets
    const char* cause;                    // the rewrite's message: "PATH: CAUSE"
};

void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

class OddFileTest : public ConfigFolderTest, public ::testing::WithParamInterface<OddFile> {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        fs::create_directories(folder());
    }
    void TearDown() override {
        holder_.reset();
        ConfigFolderTest::TearDown();
    }

    std::optional<LockHolder> holder_;
};

TEST_P(OddFileTest, ReadAtOnceAndRefusedWithTheFilesName) {
    const auto& c = GetParam();
    ASSERT_TRUE(c.make(ini(), holder_));
    const FileSnapshot before = snapshot(ini());

    auto started = std::chrono::steady_clock::now();
    std::vector<std::string> read;
    read_user_words(ini(), [&](const UserWord& word) { read.push_back(word.abn); });
    const auto pairs = UserPairCache(ini()).pairs();  // what every translation gets
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "a reader waited";
    EXPECT_EQ(read, c.words_read);
    EXPECT_EQ(pairs ? pairs->size() : 0, c.words_read.size());

    started = std::chrono::steady_clock::now();
    Result result;
    {
        PermissionChecksEnforced as_a_user;  // root may write a file nobody may write
        result = rewrite_user_words(ini(), kNewWords);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, kProfileLockPatience + 2s) << "a writer waited on";
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message(), ini().string() + ": " + c.cause);
    EXPECT_EQ(snapshot(ini()), before);
    EXPECT_FALSE(fs::exists(bak()));
}

bool old_file(const fs::path& ini) { return static_cast<bool>(std::ofstream(ini, std::ios::binary) << kOldFile); }

using Holder = std::optional<LockHolder>;

INSTANTIATE_TEST_SUITE_P(
    Cases, OddFileTest,
    ::testing::Values(
        OddFile{"ReadOnly", [](const fs::path& ini, Holder&) { return old_file(ini) && chmod(ini.c_str(), 0444) == 0; },
                {"zo"}, "the file is read-only"},
        OddFile{"Fifo", [](const fs::path& ini, Holder&) { return mkfifo(ini.c_str(), 0600) == 0; }, {},
                "not a regular file"},
        OddFile{"LinkToDevZero",
                [](const fs::path& ini, Holder&) { return symlink("/dev/zero", ini.c_str()) == 0; }, {},
                "not a regular file"},
        OddFile{"Folder", [](const fs::path& ini, Holder&) { return mkdir(ini.c_str(), 0700) == 0; }, {},
                "Is a directory"},
        // Cannot be read, so no user words, as any file that cannot be read.
        OddFile{"LargerThanTheCap",
                [](const fs::path& ini, Holder&) {
                    return old_file(ini) && truncate(ini.c_str(), kProfileMaxBytes + 1) == 0;
                },
                {}, "larger than 16 MiB"},
        OddFile{"LockHeldByAStoppedWriter",
                [](const fs::path& ini, Holder& holder) {
                    return old_file(ini) && holder.emplace(ini, LockHolder::While::Stopped).holds();
                },
                {"zo"}, "being changed by another program"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
