// The word-file rewrite under faults: a disk that fills up, failing flushes,
// closes and renames, a read-only folder, a missing folder that cannot be
// made, and a file or folder that vanishes between the read and the write.
// Whatever happens, Rarideve.ini is afterwards byte for byte the old file,
// or the complete new one, and no Rarideve.bak is left half-written.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "config_folder.h"
#include "injected_calls.h"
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
        EXPECT_NE(result.message.find(cause), std::string::npos) << result.message;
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
            EXPECT_TRUE(result) << result.message;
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
    EXPECT_NE(result.message.find("Permission denied"), std::string::npos) << result.message;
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
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(read_file(ini()), kNewFile);  // complete, from what was read
    EXPECT_FALSE(fs::exists(bak()));
}

TEST_F(WordFileFaultTest, FolderVanishesBetweenReadAndWrite) {
    injection = at_first_write([this] { fs::remove_all(folder()); });
    const auto result = rewrite_user_words(ini(), kNewWords);
    injection = nullptr;
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("No such file or directory"), std::string::npos) << result.message;
    EXPECT_FALSE(fs::exists(folder()));  // nothing half-written left anywhere
}

}  // namespace
