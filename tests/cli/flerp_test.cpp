// The flerp filter, run as a program: what it writes for a given input, which
// word pairs it uses, how it reports failures, and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    // Stays -1 for a child that did not exit by itself, such as one ended by a signal. Real exit
    // statuses run from 0 to 255, so the two cannot be confused.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a comparison with "" does not tell an
// empty file from an absent one.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& file, const std::string& bytes) {
    // The stream creates a file but no folders, and word_file() lies two folders below dir_.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Each test gets its own XDG_CONFIG_HOME (with no word file unless the test
// writes one) and a folder for its input files.
class FlerpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to the literal, because mkdtemp writes the name it chose over
        // the X characters.
        char pattern[] = "/tmp/flerp-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Set in the test process itself; the child inherits it through fork and execv.
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir_);
    }

    // A name used twice overwrites the earlier file. run() keeps its own files stdin, stdout and
    // stderr in the same folder, so a test's input files need other names.
    fs::path file(const std::string& name, const std::string& bytes) {
        write_file(dir_ / name, bytes);
        return dir_ / name;
    }
    fs::path word_file() const { return dir_ / "config" / "rarideve" / "Rarideve.ini"; }

    // Runs flerp with the arguments, the input on standard input and
    // standard output going to out_path (a file of the test by default).
    Result run(const std::vector<std::string>& args, const std::string& input = "",
               const std::string& out_path = "") {
        // Files take the place of pipes here, so flerp cannot block on a full pipe while the test
        // waits for it to end.
        const auto in = file("stdin", input);
        const auto out = out_path.empty() ? dir_ / "stdout" : fs::path(out_path);
        const auto err = dir_ / "stderr";
        // execv wants pointers to non-const char and a null pointer at the end. The pointers
        // borrow the strings of args, which outlive the call.
        std::vector<char*> argv{const_cast<char*>(FLERP_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);

        const pid_t pid = fork();
        if (pid == 0) {
            // The new descriptors replace 0, 1 and 2 before flerp starts. O_TRUNC matters for
            // tests that call run() more than once: the output of an earlier run must not show
            // behind a shorter one.
            dup2(open(in.c_str(), O_RDONLY), 0);
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            execv(FLERP_PATH, argv.data());
            // Reached when execv has failed. _exit skips the exit handlers and stdio buffers
            // copied from the test process, and 127 differs from the statuses 0, 1 and 2 that the
            // tests expect.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        Result result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // With a path of the caller's own, out stays empty: /dev/full, for one, can be read
        // without end.
        if (out_path.empty()) result.out = read_file(out);
        result.err = read_file(err);
        return result;
    }

    fs::path dir_;
};

// ---- Standard input to standard output ------------------------------------------

struct FilterCase {
    const char* name;
    // std::string rather than a C string, since a case may hold NUL bytes in its text.
    std::string input;
    std::string output;
};

// The translated water shows which encoding was written: its accented letter is the two bytes C3
// A2 in UTF-8 and the single byte E2 in Windows-1252. Plain ASCII input comes out as UTF-8. The
// last case gives its length explicitly, because a string made from the bare literal would end at
// the first NUL.
const FilterCase kFilterCases[] = {
    {"Water", "water\n", "wat\xC3\xA2h\n"},
    {"TwoWordPhrase", "ik ga\n", "ik gaat\n"},
    {"Empty", "", ""},
    {"WhiteSpaceOnly", " \t\n\n", " \t\n\n"},
    {"OwnTrailingRunKept", "maar \t\r\n\r\n", "maah \t\r\n\r\n"},
    {"NoLineEnd", "water", "wat\xC3\xA2h"},
    {"LeadingWhiteSpaceKept", "\n  water\n", "\n  wat\xC3\xA2h\n"},
    {"Utf8StaysUtf8", "water \xE2\x82\xAC \xF0\x9F\x98\x80 caf\xC3\xA9\n", "wat\xC3\xA2h \xE2\x82\xAC \xF0\x9F\x98\x80 caf\xC3\xA9\n"},
    {"Windows1252StaysWindows1252", "water \x80 caf\xE9\n", "wat\xE2h \x80 caf\xE9\n"},
    {"ByteOrderMarkKeptAndWordStillWhole", "\xEF\xBB\xBFnaar\n", "\xEF\xBB\xBFnaah\n"},
    {"NulAndUndefinedBytesComeBackWhole", std::string("water\0 \x81\x8D\x8F\x90\x9D maar\n", 19),
     std::string("water\0 \x81\x8D\x8F\x90\x9D maah\n", 19)},
};

// All cases run in one test, so each expectation carries the case's name. Standard error must be
// empty too: a warning beside a status of 0 also fails.
TEST_F(FlerpTest, TranslatesStandardInput) {
    for (const auto& c : kFilterCases) {
        const auto r = run({"--no-words"}, c.input);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.output) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

// A pipe cannot be read twice: it is copied to an unlinked temporary file,
// which is gone afterwards.
TEST_F(FlerpTest, PipeOnStandardInputAsAFile) {
    // The folder starts empty and is flerp's TMPDIR, so anything left in it at the end is a
    // temporary file that was not removed.
    const auto spool_dir = dir_ / "spool";
    fs::create_directory(spool_dir);
    const auto in = file("piped", "caf\xC3\xA9 water\n\n");
    const auto out = dir_ / "piped.out";
    const std::string command = "cat '" + in.string() + "' | TMPDIR='" + spool_dir.string() + "' '" FLERP_PATH "' --no-words >'" +
                                out.string() + "'";
    // run() would give flerp a regular file, hence the shell and cat. The status of a pipeline is
    // that of its last command, so 0 here speaks for flerp and not for cat.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(out), "caf\xC3\xA9 wat\xC3\xA2h\n\n");
    EXPECT_TRUE(fs::is_empty(spool_dir));
}

TEST_F(FlerpTest, LargeFileComesBackWhole) {
    std::string input, expected;
    // Each round adds 14 bytes of input and 15 of expected output, as the accented letter takes
    // two bytes. The loop ends after 85,715 lines, at 1,200,010 bytes of input.
    while (input.size() <= 1'200'000) {
        input += "water en maar\n";
        expected += "wat\xC3\xA2h en maah\n";
    }
    const auto r = run({"--no-words", file("large", input)});
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared inside EXPECT_TRUE so that a failure prints the size and not more than a megabyte
    // of text.
    EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes differs";
}

// ---- Files in turn ------------------------------------------------------------

TEST_F(FlerpTest, FilesInTurnAndStandardInputAsDash) {
    // Standard input is named between the two files, and its naah must come out between their
    // lines.
    const auto r = run({"--no-words", file("a", "water\n"), "-", file("b", "maar\n")}, "naar\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wat\xC3\xA2h\nnaah\nmaah\n");
}

TEST_F(FlerpTest, MissingFileReportedOthersStillTranslated) {
    const auto missing = (dir_ / "missing").string();
    // The two names that cannot be read stand between good files: the output shows that flerp went
    // on after them, and the status that a later success does not hide the failure.
    const auto r = run({"--no-words", file("a", "water\n"), missing, dir_.string(), file("b", "maar\n")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "wat\xC3\xA2h\nmaah\n");
    EXPECT_EQ(r.err, "flerp: " + missing + ": No such file or directory\nflerp: " + dir_.string() +
                         ": Is a directory\n");
}

TEST_F(FlerpTest, EngineStateCarriesOverToTheNextFile) {
    // The first file holds nothing but the directive that switches the tracing of rule numbers on.
    // The 0 before zau in the second file's output is such a number, so the flag outlived the
    // first file.
    const auto r = run({"--no-words", file("a", "#%+l\n"), file("b", "zo\n")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" 0zau"), std::string::npos) << r.out;
}

TEST_F(FlerpTest, ScannerLimitReportedAndTextKept) {
    // An opened tag of 9,001 characters without its closing bracket. The water before it is
    // translated, while the maar after it comes out as maar and not as maah, which shows that the
    // rest was copied.
    const std::string tag = "<" + std::string(9000, 'x');
    const auto name = file("long", "water " + tag + " maar\n");
    const auto r = run({"--no-words", name});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "wat\xC3\xA2h " + tag + " maar\n");
    // The scanner's own words, then flerp's line about the file.
    EXPECT_EQ(r.err, "token too large, exceeds YYLMAX\nflerp: " + name.string() +
                         ": too long a match for the scanner; the rest is copied untranslated\n");
}

TEST_F(FlerpTest, WriteErrorIsAFailure) {
    // Every write to /dev/full fails as on a full disk, so the error can be had without filling
    // one.
    const auto r = run({"--no-words"}, "water\n", "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("flerp: write error: No space left on device"), std::string::npos) << r.err;
}

// ---- Word pairs -------------------------------------------------------------------

TEST_F(FlerpTest, EditorsWordFileByDefault) {
    // The pair turns naar into nee where the built-in lists give naah, so the output tells whether
    // the word file was used.
    write_file(word_file(), "[Flerps Wogts]\nFnaar#nee\n");
    EXPECT_EQ(run({}, "naar\n").out, "nee\n");
    EXPECT_EQ(run({"--no-words"}, "naar\n").out, "naah\n");
}

TEST_F(FlerpTest, WordsOptionNamesAnotherFile) {
    // Both files have a pair for naar: nee in the output would mean that the editor's file was
    // used in spite of the option.
    write_file(word_file(), "[Flerps Wogts]\nFnaar#nee\n");
    const auto words = file("words.ini", "[Flerps Wogts]\nFnaar#jawel\n");
    EXPECT_EQ(run({"--words", words.string()}, "naar\n").out, "jawel\n");
    EXPECT_EQ(run({"--words=" + words.string()}, "naar\n").out, "jawel\n");
}

TEST_F(FlerpTest, UnreadableWordsFileStopsBeforeTranslating) {
    const auto missing = (dir_ / "nowords.ini").string();
    const auto r = run({"--words", missing}, "naar\n");
    EXPECT_EQ(r.status, 1);
    // Empty output shows that the word file is opened before any text is written.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "flerp: " + missing + ": No such file or directory\n");
}

// A word file that is no regular file, or too large for one, stops flerp
// at once with a message naming it, and never hangs; the editor's word file
// in such a state only means no user words.
TEST_F(FlerpTest, WordFileThatIsNoRegularFileIsRefusedAtOnce) {
    const auto folder = dir_ / "words-folder";
    fs::create_directories(folder);
    const auto fifo = dir_ / "words-fifo";
    // Nothing opens the other end of this FIFO, so a plain blocking open for reading would wait
    // for good, and run() with it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto large = dir_ / "words-large";
    write_file(large, "[Flerps Wogts]\nFnaar#nee\n");
    // Lengthens the file with zero bytes to 16,777,217, one byte more than 16 MiB and so the
    // smallest size to be refused. Its valid first lines must not be used either.
    fs::resize_file(large, (16u << 20) + 1);
    const struct {
        fs::path file;
        std::string cause;
    } cases[] = {
        {folder, "Is a directory"},
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {large, "larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        const auto r = run({"--words", c.file.string()}, "naar\n");
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        EXPECT_EQ(r.err, "flerp: " + c.file.string() + ": " + c.cause + "\n");
    }

    // The editor's word file a folder, or a link to a FIFO or an endless device.
    fs::create_directories(word_file().parent_path());
    for (const auto& odd : {folder, fifo, fs::path("/dev/zero")}) {
        // The target need not be a folder; on POSIX systems this call makes an ordinary symbolic
        // link. The remove at the end of the round deletes the link and not its target, which
        // clears the name for the next one.
        fs::create_directory_symlink(odd, word_file());
        const auto r = run({}, "naar\n");
        EXPECT_EQ(r.status, 0) << odd << ": " << r.err;
        EXPECT_EQ(r.out, "naah\n") << odd;
        fs::remove(word_file());
    }
}

// ---- Encodings ----------------------------------------------------------------------

TEST_F(FlerpTest, WideUnicodeTextIsRefused) {
    // Each text starts with a byte order mark, in both byte orders. The little-endian UTF-32 mark
    // FF FE 00 00 begins with the UTF-16 mark FF FE, so the third case fails if the shorter mark
    // is accepted first. The lengths are explicit because of the NUL bytes.
    const struct {
        std::string bytes;
        const char* encoding;
    } cases[] = {
        {std::string("\xFF\xFEw\0a\0t\0e\0r\0", 12), "UTF-16"},
        {std::string("\xFE\xFF\0w\0a\0t\0e\0r", 12), "UTF-16"},
        {std::string("\xFF\xFE\0\0w\0\0\0", 8), "UTF-32"},
        {std::string("\0\0\xFE\xFF\0\0\0w", 8), "UTF-32"},
    };
    for (const auto& c : cases) {
        const auto name = file("wide", c.bytes);
        const std::string message = "flerp: " + name.string() + ": " + c.encoding +
                                    " text; convert it to UTF-8 first (iconv -f " + c.encoding + " -t UTF-8)\n";
        // Once with the encoding left to flerp and once with UTF-8 demanded: the option does not
        // get such a text past the refusal.
        for (const auto& args : {std::vector<std::string>{name}, std::vector<std::string>{"-e", "utf-8", name}}) {
            const auto r = run(args);
            EXPECT_EQ(r.status, 1) << c.encoding;
            EXPECT_EQ(r.out, "") << c.encoding;
            EXPECT_EQ(r.err, message);
        }
    }
}

TEST_F(FlerpTest, FixedUtf8ThatIsNotIsTranslatedWholeAndTold) {
    // E9 followed by a space is no UTF-8 sequence. Read as Windows-1252 it is an accented e,
    // written as C3 A9, so the output is whole and valid UTF-8 although the status is 1.
    const auto name = file("latin", "caf\xE9 water\n");
    const auto r = run({"--no-words", "-e", "utf-8", name});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "caf\xC3\xA9 wat\xC3\xA2h\n");
    EXPECT_EQ(r.err, "flerp: " + name.string() +
                         ": not valid UTF-8; the bytes that are not were read as Windows-1252\n");
}

// With -e, flerp translates a pipe as it comes: the first lines come out
// while the pipe is still open, and the whole output is byte for byte that
// of the whole input at once, trace output included.
TEST_F(FlerpTest, FixedEncodingStreamsAPipe) {
    // The trace flags go on in the first part and off in the rest, so the output matches only if
    // the engine's state carries across the pause between the two writes.
    const struct {
        const char* encoding;
        std::string first;  // written, then waited for
        std::string rest;   // written once the first lines came out
    } cases[] = {
        {"utf-8", "#%+d\n#%+s\nwater caf\xC3\xA9 \xF0\x9F\x98\x80\nik ga naar huis\n",
         "de boeken\n#%-d\n#%-s\nmaar  \n\n"},
        {"windows-1252", "#%+l\nwater caf\xE9 \x80 \x81\nik ga naar huis\n", "de boeken\n#%-l\nmaar\t\n"},
    };
    for (const auto& c : cases) {
        // The yardstick: the same bytes as a regular file, without -e, so here flerp has to find
        // the encoding itself.
        const auto whole = run({"--no-words", file("whole", c.first + c.rest)});
        ASSERT_EQ(whole.status, 0) << whole.err;

        int to_flerp[2], from_flerp[2];
        ASSERT_EQ(pipe(to_flerp), 0);
        ASSERT_EQ(pipe(from_flerp), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(to_flerp[0], 0);
            dup2(from_flerp[1], 1);
            // While the child held a write end of its own input pipe, it would not see the end of
            // that input.
            close(to_flerp[1]);
            close(from_flerp[0]);
            execl(FLERP_PATH, FLERP_PATH, "--no-words", "-e", c.encoding, static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent gives up the ends that flerp uses. With from_flerp[1] still open here, the
        // last reading loop would wait for an end of file that cannot come.
        close(to_flerp[0]);
        close(from_flerp[1]);
        // A few dozen bytes fit in the pipe's buffer, so this write does not wait for flerp to
        // read.
        ASSERT_EQ(write(to_flerp[1], c.first.data(), c.first.size()), static_cast<ssize_t>(c.first.size()));
        // The output of the first lines arrives with the pipe still open:
        // "ik ga" comes out as "ik gaat" (the rest of its line waits for the
        // next, which the rules look ahead into).
        std::string out;
        pollfd readable{from_flerp[0], POLLIN, 0};
        // Output may arrive in pieces, hence the search after each read. If nothing comes for ten
        // seconds, poll returns 0 and the test fails instead of hanging.
        while (out.find("ik gaat") == std::string::npos && poll(&readable, 1, 10'000) == 1) {
            char piece[4096];
            const auto n = read(from_flerp[0], piece, sizeof piece);
            if (n <= 0) break;
            out.append(piece, static_cast<size_t>(n));
        }
        EXPECT_NE(out.find("ik gaat"), std::string::npos) << c.encoding << ": only " << out;
        // What came early must already be final: a beginning of the whole output, not something
        // that later text would have changed.
        EXPECT_TRUE(whole.out.starts_with(out)) << c.encoding;
        ASSERT_EQ(write(to_flerp[1], c.rest.data(), c.rest.size()), static_cast<ssize_t>(c.rest.size()));
        // Closing the last write end is what tells flerp that its input is over, so it can finish
        // the text it held back.
        close(to_flerp[1]);
        // Reads to the end of file before waitpid, so flerp is not left blocked on a full output
        // pipe. The pieces join those read earlier in out.
        for (char piece[4096];;) {
            const auto n = read(from_flerp[0], piece, sizeof piece);
            if (n <= 0) break;
            out.append(piece, static_cast<size_t>(n));
        }
        close(from_flerp[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.encoding;
        EXPECT_EQ(out, whole.out) << c.encoding;
    }
}

// ---- Options --------------------------------------------------------------------------

TEST_F(FlerpTest, BadUsageExitsWithTwo) {
    // Status 2 sets wrong usage apart from the 1 of a failed run. Options are still read after a
    // file name, as "-" followed by "-qx" shows, and the message names the first bad letter, q.
    // The word file "a" is not created by the test: the clash of options is reported, not the
    // file.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "flerp: unrecognized option '--bogus'\n"},
        {{"-x"}, "flerp: invalid option -- 'x'\n"},
        {{"-", "-qx"}, "flerp: invalid option -- 'q'\n"},
        {{"--no-words=yes"}, "flerp: unrecognized option '--no-words=yes'\n"},
        {{"--words"}, "flerp: option '--words' requires an argument\n"},
        {{"--words", "a", "--no-words"}, "flerp: choose one of --words and --no-words, once\n"},
        {{"-e", "latin1"}, "flerp: invalid encoding 'latin1'; choose utf-8 or windows-1252\n"},
        {{"--encoding"}, "flerp: option '--encoding' requires an argument\n"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args, "water\n");
        EXPECT_EQ(r.status, 2) << c.args[0];
        // Valid input is waiting on standard input, so empty output means that the options were
        // checked before any translation.
        EXPECT_EQ(r.out, "") << c.args[0];
        EXPECT_EQ(r.err, std::string(c.message) + "Try 'flerp --help' for more information.\n") << c.args[0];
    }
}

TEST_F(FlerpTest, HelpAndVersion) {
    const auto help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: flerp [-e ENCODING] [--words FILE | --no-words] [FILE]...\n"))
        << help.out;
    EXPECT_NE(help.out.find("tail -f LOG | flerp -e utf-8"), std::string::npos) << help.out;

    // --version ends the reading of the arguments, so the unknown option after it gives status 0
    // and not 2.
    const auto version = run({"--version", "--bogus-after-version-is-not-read"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "flerp (Flerpomaat) 1.1.0.1\n");
}

}  // namespace
