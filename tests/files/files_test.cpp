// The files module: what a read refuses and how it says so, where links
// lead, and a lock that every path to one file shares and that gives up
// after its patience.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "file_lock.h"
#include "lock_holder.h"
#include "read_file.h"
#include "real_path.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test runs in a fresh folder under /tmp that is removed afterwards. The tests lay out files,
// links and FIFOs there, call read_file, resolve_target or lock_file on them, and compare the
// outcome with full paths built by at(), since a refusal's message starts with a path. ReadTest
// adds a table of cases to the same folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array,
        // and root_ can be set only after the call.
        char pattern[] = "/tmp/rarideve-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    // remove_all deletes links themselves and does not follow them, so links to /dev/zero do no
    // harm here.
    void TearDown() override { fs::remove_all(root_); }

    fs::path at(const char* name) const { return root_ / name; }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the next statement finds the bytes in the file.
    static void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

private:
    fs::path root_;
};

// ---- Reading ------------------------------------------------------------------

struct ReadCase {
    const char* name;
    // A function, because the table is built before SetUp has made the test's folder.
    std::function<fs::path(const fs::path& folder)> make;  // the path to read
    // Inclusive: with a cap of 5, five bytes are read and six are refused.
    std::size_t cap;
    const char* bytes;  // what a read that works gives
    // nullptr marks a case whose read must succeed, and the test picks its branch by it.
    const char* cause;  // what a failure says after "PATH: "
    // The errno value, or 0 where the refusal is the module's own and no system call failed.
    int error;
};

// googletest finds this by its name and signature; without it a failing case would be shown as raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public FilesTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, ReadsRegularFilesWithinTheCapAndNamesTheFileOtherwise) {
    const auto& c = GetParam();
    // at("") is the folder with a slash at its end, so the Folder case expects that slash in its
    // message too.
    const fs::path file = c.make(at(""));
    const auto started = std::chrono::steady_clock::now();
    const auto read = read_file(file, c.cap);
    // Opening a FIFO for reading normally blocks until a writer comes, and the Fifo case has none.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "a read must never wait for a writer";
    if (c.cause == nullptr) {
        ASSERT_TRUE(read) << read.message();
        EXPECT_EQ(read->bytes, c.bytes);
        return;
    }
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), file.string() + ": " + c.cause);
    EXPECT_EQ(read.error(), c.error);
}

// Returns the path as well, so a case can make its file in one expression. The cases stand outside
// the fixture and cannot reach its protected write().
fs::path with_file(const fs::path& folder, const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return folder / name;
}

// Both device cases allow 16 MiB yet expect "not a regular file", not "larger than": /dev/zero
// never ends, so the kind of file must decide before any count of bytes does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    ::testing::Values(
        ReadCase{"Regular", [](const fs::path& d) { return with_file(d, "a.ini", "[S]\nk=v\n"); }, 100, "[S]\nk=v\n",
                 nullptr, 0},
        ReadCase{"EmptyFile", [](const fs::path& d) { return with_file(d, "a.ini", ""); }, 100, "", nullptr, 0},
        ReadCase{"ExactlyTheCap", [](const fs::path& d) { return with_file(d, "a.ini", "12345"); }, 5, "12345",
                 nullptr, 0},
        ReadCase{"OneByteOverTheCap", [](const fs::path& d) { return with_file(d, "a.ini", "123456"); }, 5, "",
                 "larger than 5 bytes", EFBIG},
        ReadCase{"LinkFollowed",
                 [](const fs::path& d) {
                     // A link may be made before its target. Its text is relative to the folder
                     // the link is in, not to the working directory.
                     fs::create_symlink("real.ini", d / "link.ini");
                     with_file(d, "real.ini", "real");
                     return d / "link.ini";
                 },
                 100, "real", nullptr, 0},
        ReadCase{"Missing", [](const fs::path& d) { return d / "none.ini"; }, 100, "", "No such file or directory",
                 ENOENT},
        ReadCase{"DanglingLink",
                 [](const fs::path& d) {
                     fs::create_symlink("gone.ini", d / "link.ini");
                     return d / "link.ini";
                 },
                 100, "", "No such file or directory", ENOENT},
        ReadCase{"Folder", [](const fs::path& d) { return d; }, 100, "", "Is a directory", EISDIR},
        ReadCase{"Fifo",
                 [](const fs::path& d) {
                     mkfifo((d / "fifo").c_str(), 0600);
                     return d / "fifo";
                 },
                 100, "", "not a regular file", 0},
        ReadCase{"EndlessDevice", [](const fs::path&) { return fs::path("/dev/zero"); }, 16 << 20, "",
                 "not a regular file", 0},
        ReadCase{"LinkToADevice",
                 [](const fs::path& d) {
                     fs::create_symlink("/dev/zero", d / "zero.ini");
                     return d / "zero.ini";
                 },
                 16 << 20, "", "not a regular file", 0}));

// 16 << 20 is 16 times 1024 times 1024, so MiB divides it evenly; 1000 is no multiple of 1024 and
// stays in bytes; 1 takes the singular.
TEST(DescribeSize, NamesTheCapInItsLargestWholeUnit) {
    EXPECT_EQ(describe_size(16 << 20), "16 MiB");
    EXPECT_EQ(describe_size(64 << 10), "64 KiB");
    EXPECT_EQ(describe_size(1000), "1000 bytes");
    EXPECT_EQ(describe_size(1), "1 byte");
}

// ---- Links ----------------------------------------------------------------------

TEST_F(FilesTest, ResolvesChainsOfRelativeAbsoluteAndDanglingLinks) {
    fs::create_directories(at("real"));
    fs::create_symlink("real/file.ini", at("first"));            // relative, to a file that is not there yet
    fs::create_symlink(at("first"), at("second"));                // absolute, to a link
    // The hops are second, then first by its absolute path, then real/file.ini read from first's
    // folder. The answer must be the same before and after the file exists.
    EXPECT_EQ(resolve_target(at("second")).value(), at("real/file.ini"));
    write(at("real/file.ini"), "x");
    EXPECT_EQ(resolve_target(at("second")).value(), at("real/file.ini"));
    EXPECT_EQ(resolve_target(at("real/file.ini")).value(), at("real/file.ini"));
}

TEST_F(FilesTest, ACircleOfLinksIsRefused) {
    fs::create_symlink("b", at("a"));
    fs::create_symlink("a", at("b"));
    const auto resolved = resolve_target(at("a"));
    ASSERT_FALSE(resolved);
    // The message names the path that was asked for, not the link where the circle was noticed.
    EXPECT_EQ(resolved.message(), at("a").string() + ": Too many levels of symbolic links");
}

// ---- Locking --------------------------------------------------------------------

TEST_F(FilesTest, TwoLinksToOneFileShareOneLockBesideIt) {
    fs::create_directories(at("real"));
    fs::create_directories(at("one"));
    fs::create_directories(at("two"));
    fs::create_symlink(at("real/Rarideve.ini"), at("one/Rarideve.ini"));  // dangling until written
    fs::create_symlink("../real/Rarideve.ini", at("two/Rarideve.ini"));
    LockHolder first(at("one/Rarideve.ini"), LockHolder::While::Waiting);
    ASSERT_TRUE(first.holds());
    // The lock takes the target's name with .lock for .ini and lies in the target's folder. That
    // is how both links, one absolute and one through "..", meet at the same lock.
    EXPECT_TRUE(fs::exists(at("real/Rarideve.lock")));
    EXPECT_FALSE(fs::exists(at("one/Rarideve.lock")));

    const auto started = std::chrono::steady_clock::now();
    const auto second = lock_file(at("two/Rarideve.ini"), 200ms);
    const auto waited = std::chrono::steady_clock::now() - started;
    // Released only after the time is taken, so the wait measured is that of the refused attempt
    // alone.
    first.release();

    ASSERT_FALSE(second);
    EXPECT_TRUE(lock_busy(second.failure()));
    EXPECT_EQ(second.message(), at("two/Rarideve.ini").string() + ": being changed by another program");
    EXPECT_GE(waited, 200ms);
    EXPECT_LT(waited, 5s);
}

TEST_F(FilesTest, ALockIsTakenOnceItsHolderIsGone) {
    LockHolder other(at("Rarideve.ini"), LockHolder::While::Stopped);
    ASSERT_TRUE(other.holds());
    // With no patience the call must fail while the holder lives; the same call after release()
    // must succeed at once.
    EXPECT_FALSE(lock_file(at("Rarideve.ini"), 0ms));
    other.release();
    const auto lock = lock_file(at("Rarideve.ini"), 0ms);
    ASSERT_TRUE(lock) << lock.message();
    EXPECT_EQ(lock->target(), at("Rarideve.ini"));
}

TEST_F(FilesTest, ALockFileThatIsNoRegularFileIsRefused) {
    mkfifo(at("Rarideve.lock").c_str(), 0600);
    const auto lock = lock_file(at("Rarideve.ini"), 0ms);
    ASSERT_FALSE(lock);
    // A lock that cannot be used must not look like one that is held, or a caller would take it
    // for another program at work. The message names the lock file instead of the .ini.
    EXPECT_FALSE(lock_busy(lock.failure()));
    EXPECT_EQ(lock.message(), at("Rarideve.lock").string() + ": not a regular file");
}

}  // namespace
