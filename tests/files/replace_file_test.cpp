// Replacing files: what is written where (a new name, a plain file, a link,
// a dangling link, hard links, the longest names), what is kept (mode,
// owner), what is refused and left exactly as it was (read-only files,
// FIFOs, devices, folders), and that a full disk leaves the old file whole
// and nothing beside it, whether the file is replaced or written in place.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "process_limits.h"
#include "replace_file.h"

namespace {

namespace fs = std::filesystem;

const std::string kOld = "het oude water\n";
const std::string kNew = "watâh, nieuw en langer dan het oude\n";

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/rarideve-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    fs::path path(const std::string& name) const { return root_ / name; }

    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static struct stat status_of(const fs::path& file) {
        struct stat status {};
        ::lstat(file.c_str(), &status);
        return status;
    }
    // Every name in the folder: a failed replace leaves nothing behind.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(root_)) found.insert(entry.path().filename().string());
        return found;
    }

    fs::path root_;
};

TEST_F(ReplaceFileTest, NewNameGetsTheModeTheUmaskLeaves) {
    const mode_t mask = ::umask(027);
    const auto written = replace_file(path("new.txt"), kNew);
    ::umask(mask);
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(read(path("new.txt")), kNew);
    EXPECT_EQ(status_of(path("new.txt")).st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::set<std::string>{"new.txt"});
    EXPECT_EQ(written->inode, status_of(path("new.txt")).st_ino);
}

TEST_F(ReplaceFileTest, PlainFileIsReplacedWholeWithItsMode) {
    write(path("water.txt"), kOld);
    fs::permissions(path("water.txt"), fs::perms(0604));
    const ino_t old_inode = status_of(path("water.txt")).st_ino;
    const auto written = replace_file(path("water.txt"), kNew);
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(read(path("water.txt")), kNew);
    EXPECT_EQ(status_of(path("water.txt")).st_mode & 07777, 0604u);
    EXPECT_NE(status_of(path("water.txt")).st_ino, old_inode);
    EXPECT_EQ(names(), std::set<std::string>{"water.txt"});
}

// Links are followed, however they point; the link stays a link and the
// file it names, made if need be, gets the bytes.
struct LinkCase {
    const char* name;
    const char* link_target;  // relative to the folder, or absolute
    bool target_exists;
    const char* target;       // the file that must get the bytes, in the folder
    const char* second_link;  // what a second link, "second", points to; or none
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkTest : public ReplaceFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, TargetGetsTheBytesAndTheLinkStays) {
    const LinkCase& c = GetParam();
    fs::create_directory(path("sub"));
    if (c.target_exists) write(path(c.target), kOld);
    if (c.second_link) fs::create_symlink(c.second_link, path("second"));
    fs::create_symlink(c.link_target, path("link.txt"));
    const auto written = replace_file(path("link.txt"), kNew);
    ASSERT_TRUE(written) << written.message();
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(fs::read_symlink(path("link.txt")), c.link_target);
    EXPECT_EQ(read(path(c.target)), kNew);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(LinkCase{"ToAFile", "sub/water.txt", true, "sub/water.txt", nullptr},
                      LinkCase{"Dangling", "sub/nieuw.txt", false, "sub/nieuw.txt", nullptr},
                      LinkCase{"DanglingThroughASecondLink", "second", false, "sub/end.txt", "sub/end.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceFileTest, HardLinkedFileIsWrittenInPlaceForEveryName) {
    write(path("water.txt"), kOld);
    fs::create_hard_link(path("water.txt"), path("other name.txt"));
    const ino_t inode = status_of(path("water.txt")).st_ino;
    for (const std::string& bytes : {kNew, std::string("kort")}) {
        const auto written = replace_file(path("water.txt"), bytes);
        ASSERT_TRUE(written) << written.message();
        EXPECT_EQ(read(path("other name.txt")), bytes);
        EXPECT_EQ(status_of(path("water.txt")).st_ino, inode);
        EXPECT_EQ(written->size, static_cast<std::int64_t>(bytes.size()));
    }
    EXPECT_EQ(names(), (std::set<std::string>{"water.txt", "other name.txt"}));
}

// File names are at most 255 bytes; the temporary name beside one must
// not be longer than the file system allows.
class LongNameTest : public ReplaceFileTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LongNameTest, IsReplaced) {
    const std::string name(GetParam(), 'w');
    write(path(name), kOld);
    const auto written = replace_file(path(name), kNew);
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(read(path(name)), kNew);
    EXPECT_EQ(names(), std::set<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongNameTest, ::testing::Values(248, 250, 254, 255));

// What is never replaced: the node or file stays as it was, and the
// message names the path as given.
struct RefusalCase {
    const char* name;
    std::function<void(const fs::path& folder)> make;  // makes "target"
    const char* cause;
    int error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public ReplaceFileTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, LeavesTheTargetAsItWas) {
    const RefusalCase& c = GetParam();
    c.make(root_);
    const struct stat before = status_of(path("target"));
    const std::set<std::string> old_names = names();
    Result outcome = [&]() -> Result {
        PermissionChecksEnforced as_a_user;
        const auto written = replace_file(path("target"), kNew);
        return written ? Result() : written.failure();
    }();
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.message(), path("target").string() + ": " + c.cause);
    EXPECT_EQ(outcome.error(), c.error);
    const struct stat after = status_of(path("target"));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(names(), old_names);
}

void make_fifo(const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }

INSTANTIATE_TEST_SUITE_P(
    Nodes, RefusalTest,
    ::testing::Values(
        RefusalCase{"Fifo", [](const fs::path& f) { make_fifo(f / "target"); }, "not a regular file", 0},
        RefusalCase{"LinkToFifo",
                    [](const fs::path& f) {
                        make_fifo(f / "fifo");
                        fs::create_symlink("fifo", f / "target");
                    },
                    "not a regular file", 0},
        RefusalCase{"LinkToDevice", [](const fs::path& f) { fs::create_symlink("/dev/full", f / "target"); },
                    "not a regular file", 0},
        RefusalCase{"Folder", [](const fs::path& f) { fs::create_directory(f / "target"); }, "Is a directory",
                    EISDIR},
        RefusalCase{"ReadOnlyFile",
                    [](const fs::path& f) {
                        std::ofstream(f / "target") << kOld;
                        fs::permissions(f / "target", fs::perms(0444));
                    },
                    "the file is read-only", EACCES},
        RefusalCase{"LinkToAReadOnlyFile",
                    [](const fs::path& f) {
                        std::ofstream(f / "real") << kOld;
                        fs::permissions(f / "real", fs::perms(0444));
                        fs::create_symlink("real", f / "target");
                    },
                    "the file is read-only", EACCES},
        RefusalCase{"LinksInACircle",
                    [](const fs::path& f) {
                        fs::create_symlink("other", f / "target");
                        fs::create_symlink("target", f / "other");
                    },
                    "Too many levels of symbolic links", ELOOP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceFileTest, ReadOnlyIsToldBeforehand) {
    write(path("water.txt"), kOld);
    fs::create_symlink("water.txt", path("link.txt"));
    PermissionChecksEnforced as_a_user;
    EXPECT_FALSE(is_read_only(path("water.txt")));
    fs::permissions(path("water.txt"), fs::perms(0444));
    EXPECT_TRUE(is_read_only(path("water.txt")));
    EXPECT_TRUE(is_read_only(path("link.txt")));
    EXPECT_FALSE(is_read_only(path("new.txt")));
}

// A writable file in a folder that lets no file be made: in place.
TEST_F(ReplaceFileTest, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    write(path("water.txt"), kOld);
    const ino_t inode = status_of(path("water.txt")).st_ino;
    fs::permissions(root_, fs::perms(0500));
    {
        PermissionChecksEnforced as_a_user;
        const auto written = replace_file(path("water.txt"), kNew);
        ASSERT_TRUE(written) << written.message();
        // And a new name there cannot be made.
        const auto made = replace_file(path("new.txt"), kNew);
        EXPECT_EQ(made.message(), path("new.txt").string() + ": Permission denied");
    }
    EXPECT_EQ(read(path("water.txt")), kNew);
    EXPECT_EQ(status_of(path("water.txt")).st_ino, inode);
}

// Another user's file keeps its owner, group and mode: root gives the new
// file to them; a user who may write the file but cannot give a file away
// writes it in place.
struct OwnerCase {
    const char* name;
    unsigned mode;
    bool as_a_user;
    bool replaced_whole;  // a new inode
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class OwnerTest : public ReplaceFileTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerTest, AnotherUsersFileKeepsItsOwner) {
    const OwnerCase& c = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file away";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    write(path("theirs.txt"), kOld);
    ASSERT_EQ(::chown(path("theirs.txt").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    fs::permissions(path("theirs.txt"), fs::perms(c.mode));
    const ino_t inode = status_of(path("theirs.txt")).st_ino;
    {
        std::optional<PermissionChecksEnforced> as_a_user;
        if (c.as_a_user) as_a_user.emplace();
        const auto written = replace_file(path("theirs.txt"), kNew);
        ASSERT_TRUE(written) << written.message();
    }
    const struct stat after = status_of(path("theirs.txt"));
    EXPECT_EQ(read(path("theirs.txt")), kNew);
    EXPECT_EQ(after.st_uid, nobody->pw_uid);
    EXPECT_EQ(after.st_gid, nobody->pw_gid);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_ino != inode, c.replaced_whole);
    EXPECT_EQ(names(), std::set<std::string>{"theirs.txt"});
}

INSTANTIATE_TEST_SUITE_P(Savers, OwnerTest,
                         ::testing::Values(OwnerCase{"Root", 0640, false, true},
                                           OwnerCase{"UserWhoMayWriteIt", 0666, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up during the write (a file size limit stands in for
// it): the old file is whole, nothing is left beside it, whichever way the
// file was being written.
struct FullDiskCase {
    const char* name;
    bool hard_linked;
    const char* temporary_name;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDiskTest : public ReplaceFileTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskTest, OldFileStaysWhole) {
    const FullDiskCase& c = GetParam();
    write(path("water.txt"), kOld);
    std::set<std::string> expected{"water.txt"};
    if (c.hard_linked) {
        fs::create_hard_link(path("water.txt"), path("other.txt"));
        expected.insert("other.txt");
    }
    const auto written = [&] {
        FileSizeLimit disk_full(kOld.size());
        return replace_file(path("water.txt"), kNew, {c.temporary_name});
    }();
    EXPECT_FALSE(written);
    // A temporary file the caller named is named when it could not be written.
    const fs::path failed = *c.temporary_name ? path(c.temporary_name) : path("water.txt");
    EXPECT_EQ(written.message(), failed.string() + ": File too large");
    EXPECT_EQ(read(path("water.txt")), kOld);
    EXPECT_EQ(names(), expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, FullDiskTest,
                         ::testing::Values(FullDiskCase{"Replaced", false, ""},
                                           FullDiskCase{"ReplacedThroughANamedFile", false, "Rarideve.bak"},
                                           FullDiskCase{"InPlace", true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceFileTest, NamedTemporaryFileIsTakenAndGone) {
    write(path("Rarideve.ini"), kOld);
    write(path("Rarideve.bak"), "left over from a crash");
    const auto written = replace_file(path("Rarideve.ini"), kNew, {"Rarideve.bak"});
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(read(path("Rarideve.ini")), kNew);
    EXPECT_EQ(names(), std::set<std::string>{"Rarideve.ini"});
}

// A file read without a lock is only ever replaced whole: its other names
// keep the old bytes, and a folder that lets no new file be made refuses.
TEST_F(ReplaceFileTest, WholeOnlyNeverWritesInPlace) {
    write(path("Rarideve.ini"), kOld);
    fs::create_hard_link(path("Rarideve.ini"), path("other.ini"));
    const ReplaceOptions whole{"Rarideve.bak", true};
    const auto written = replace_file(path("Rarideve.ini"), kNew, whole);
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(read(path("Rarideve.ini")), kNew);
    EXPECT_EQ(read(path("other.ini")), kOld);

    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
    ResultOf<FileIdentity> refused = Result::failure("not run");
    {
        PermissionChecksEnforced as_a_user;
        refused = replace_file(path("Rarideve.ini"), kOld, whole);
    }
    fs::permissions(root_, fs::perms::owner_all);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.message(), path("Rarideve.bak").string() + ": Permission denied");
    EXPECT_EQ(read(path("Rarideve.ini")), kNew);
}

}  // namespace
