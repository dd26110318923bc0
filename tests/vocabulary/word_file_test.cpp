// The user word file: its place, reading the section, rewriting it around the
// file's other sections, and a rewrite that fails leaving the old file whole.
#include "word_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "config_folder.h"

// Checks the word file's path, its reader, its rewriter, the merge of the dialog's edits and the
// check for pairs a line cannot hold, mostly as tables of named cases run through one test body.
// Each file test puts raw bytes at ini(), calls one function and compares the words or the exact
// bytes that result. Reading and rewriting are held to the same line format, so several cases
// return on both sides: the 511 character piece, the last '#' as separator, line ends and the
// exact header. The failure tests start from a known old file and expect it unchanged after a
// refused or broken rewrite. The PrintTo overloads only make failed comparisons readable.
void PrintTo(const UserWord& w, std::ostream* os) {
    *os << "{U+" << std::hex << static_cast<unsigned>(w.type) << std::dec << " \"" << w.abn << "\" \"" << w.accent
        << "\"}";
}

namespace {

// Collects what the reader hands to its callback, in file order and with duplicates kept, so
// comparing the vectors also checks order and count. A file that yields nothing gives an empty
// vector.
std::vector<UserWord> read_all(const std::filesystem::path& file) {
    std::vector<UserWord> words;
    read_user_words(file, [&](const UserWord& w) { words.push_back(w); });
    return words;
}

// Repeats whole pieces, not characters: "\xC3\xA9" 509 times is 1018 bytes but 509 characters,
// which is how the cases tell a limit in characters from one in bytes.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

const std::vector<UserWord> kNaar = {{U'F', "naar", "naah"}};

// ---- Place --------------------------------------------------------------------

class PlaceTest : public ConfigFolderTest {};

// Starts with the environment the fixture set up, then shows that an empty, a relative and an
// unset XDG_CONFIG_HOME all fall back to .config under HOME.
TEST_F(PlaceTest, FollowsXdgConfigHomeElseHomeConfig) {
    EXPECT_EQ(user_word_file_path(), root() / "rarideve" / "Rarideve.ini");

    const char* real_home = std::getenv("HOME");
    // Copied before setenv, because the pointer from getenv may no longer be valid once the
    // variable changes.
    const std::string saved_home = real_home != nullptr ? real_home : "";
    setenv("HOME", "/home/someone", 1);
    // A relative value would make the file's place depend on the working directory, so it counts
    // as not set.
    for (const char* unusable : {"", "relative/dir"}) {
        setenv("XDG_CONFIG_HOME", unusable, 1);
        EXPECT_EQ(user_word_file_path(), "/home/someone/.config/rarideve/Rarideve.ini") << unusable;
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(user_word_file_path(), "/home/someone/.config/rarideve/Rarideve.ini");
    setenv("HOME", saved_home.c_str(), 1);
}

// ---- Reading ------------------------------------------------------------------

struct ReadCase {
    // Also becomes the last part of the test's name, so it must be unique within the table and
    // hold only characters GoogleTest accepts there: letters, digits and underscores.
    const char* name;
    std::string file;
    std::vector<UserWord> words;
};

// GoogleTest finds this through the argument's namespace, so it has to stand beside ReadCase.
// Printing the name alone keeps whole file texts out of the test listing.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface rather than TestWithParam, since ConfigFolderTest already brings in the
// ::testing::Test base and a second one would be ambiguous.
class ReadTest : public ConfigFolderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, YieldsTheWordLinesOfTheSection) {
    write_file(ini(), GetParam().file);
    EXPECT_EQ(read_all(ini()), GetParam().words);
}

// The longest text that fits one piece: the type, 509 characters and '#' make 511. With "bPx#y"
// behind it, the next piece starts at 'b', which is then read as a type, giving the pair "Px" and
// "y".
const std::string k509(509, 'a');

// The last '#' splits a line, so "Fa#b#c" gives type F, "a#b" and "c"; an abn may hold a '#', an
// accent may not. Lines that start with '#' or ';' and lines without any '#' yield nothing. Where
// a hex escape is followed by letters such as "ef", the literal is cut in two, because the
// compiler would otherwise read those letters as more hex digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    ::testing::Values(
        ReadCase{"NoSection", "[Settings]\nFnaar#naah\n", {}},
        ReadCase{"HeaderInOtherCase", "[flerps wogts]\nFnaar#naah\n", {}},
        ReadCase{"HeaderWithoutItsBracket", "[Flerps Wogts\nFnaar#naah\n", {}},
        ReadCase{"TextAfterHeaderIgnored", "[Flerps Wogts] trailing\nFnaar#naah\n", kNaar},
        ReadCase{"CommentsBlankAndHashlessLinesSkipped",
                 "[Flerps Wogts]\n# F#comment\n;Fx#y\n\nno separator\nFnaar#naah\n", kNaar},
        ReadCase{"LastHashSplits", "[Flerps Wogts]\nFa#b#c\n", {{U'F', "a#b", "c"}}},
        ReadCase{"EmptyTexts", "[Flerps Wogts]\nF#\nP#x\n", {{U'F', "", ""}, {U'P', "", "x"}}},
        ReadCase{"TypeKeptAsRead", "[Flerps Wogts]\nXab#cd\n\xC3\xA9" "ef#gh\n",
                 {{U'X', "ab", "cd"}, {U'\u00E9', "ef", "gh"}}},
        ReadCase{"SectionEndsAtNextBracketLine", "[Flerps Wogts]\nFnaar#naah\n[Next]\nFzo#zau\n", kNaar},
        ReadCase{"OnlyFirstHeaderCounts", "[Flerps Wogts]\nFnaar#naah\n[Flerps Wogts]\nFzo#zau\n", kNaar},
        ReadCase{"CrLfLikeLf", "[Settings]\r\n[Flerps Wogts]\r\nFnaar#naah\r\n\r\nPa#b\r\n",
                 {{U'F', "naar", "naah"}, {U'P', "a", "b"}}},
        ReadCase{"LastLineWithoutLineEnd", "[Flerps Wogts]\nFnaar#naah", kNaar},
        ReadCase{"Utf8Texts", "[Flerps Wogts]\nFcaf\xC3\xA9#\xF0\x9F\x98\x80\n",
                 {{U'F', "caf\xC3\xA9", "\xF0\x9F\x98\x80"}}},
        ReadCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF[Flerps Wogts]\nFnaar#naah\n", kNaar},
        ReadCase{"Windows1252WhenNotUtf8", "[Flerps Wogts]\nFcaf\xE9#w\xE2h \x80\n",
                 {{U'F', "caf\xC3\xA9", "w\xC3\xA2h \xE2\x82\xAC"}}},
        // Each section is decoded on its own.
        ReadCase{"Utf8SectionBesideWindows1252Line", "[Settings]\nName=caf\xE9\n[Flerps Wogts]\nFcaf\xC3\xA9#x\n",
                 {{U'F', "caf\xC3\xA9", "x"}}},
        // A line is taken in pieces of 511 characters, each a line of its own.
        ReadCase{"LongLineReadInPieces", "[Flerps Wogts]\nF" + k509 + "#bPx#y\n",
                 {{U'F', k509, ""}, {U'b', "Px", "y"}}},
        ReadCase{"PiecesCountCharactersNotBytes", "[Flerps Wogts]\nF" + repeat("\xC3\xA9", 509) + "#\n",
                 {{U'F', repeat("\xC3\xA9", 509), ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading treats a path it cannot read as an empty list and reports nothing. Rewriting is
// stricter: OldFileUnreadable below expects an error for the same folder in the file's place.
TEST_F(ReadTest, MissingFileOrFolderMeansNoWords) {
    EXPECT_TRUE(read_all(ini()).empty());
    std::filesystem::create_directories(ini());  // a folder in the file's place
    EXPECT_TRUE(read_all(ini()).empty());
}

// ---- Rewriting ------------------------------------------------------------------

struct RewriteCase {
    const char* name;
    std::optional<std::string> before;  // none: no file yet
    std::vector<UserWord> words;
    std::string after;
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class RewriteTest : public ConfigFolderTest, public ::testing::WithParamInterface<RewriteCase> {};

// Compares the whole file byte by byte, so a change to any other section shows up. The backup path
// must be free again after a success.
TEST_P(RewriteTest, ReplacesTheSectionAndKeepsTheRest) {
    if (GetParam().before) write_file(ini(), *GetParam().before);
    const auto result = rewrite_user_words(ini(), GetParam().words);
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(read_file(ini()), GetParam().after);
    EXPECT_FALSE(std::filesystem::exists(bak()));
}

// The section stands between others and holds everything a rewrite drops: text after the header, a
// comment, an old pair and a line without a separator.
const std::string kSurrounded =
    "; kept\n[Settings]\nA=1\n[Flerps Wogts] old\n# gone\nPold#x\nstray\n\n[Recent File List]\nFile1=/x\n[Other]\nk=v\n";
// Both the expected result for kSurrounded and the input of the SecondRewrite case, so the two
// cases together show what rewriting twice does to the empty lines.
const std::string kSurroundedOnce =
    "; kept\n[Settings]\nA=1\n[Flerps Wogts]\nFnaar#naah\n\n[Recent File List]\nFile1=/x\n\n[Other]\nk=v\n";

// The section keeps its place if it exists and goes to the end if not, after a line end is added
// where the last line lacks one. New lines end in LF even in a CRLF file, while copied lines keep
// their own ends. In LongLineNeverSplit, "k=" and 509 letters fill exactly 511 characters, so
// "[y]" would open a new piece for the reader; the rewriter must not take it for a header and put
// an empty line before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteTest,
    ::testing::Values(
        RewriteCase{"NoFile", std::nullopt, kNaar, "[Flerps Wogts]\nFnaar#naah\n"},
        RewriteCase{"NoPairs", std::nullopt, {}, "[Flerps Wogts]\n"},
        RewriteCase{"PairsInGivenOrderTypeKept", std::nullopt,
                    {{U'P', "b", "c"}, {U'F', "a#b", "x"}, {U'\u00E9', "caf\xC3\xA9", "\xF0\x9F\x98\x80"}},
                    "[Flerps Wogts]\nPb#c\nFa#b#x\n\xC3\xA9" "caf\xC3\xA9#\xF0\x9F\x98\x80\n"},
        RewriteCase{"SectionAppendedAtEnd", "[Recent File List]\nFile1=/a\n", kNaar,
                    "[Recent File List]\nFile1=/a\n[Flerps Wogts]\nFnaar#naah\n"},
        RewriteCase{"HeaderOnItsOwnLineAfterUnendedLine", "[Settings]\nA=1", kNaar,
                    "[Settings]\nA=1\n[Flerps Wogts]\nFnaar#naah\n"},
        RewriteCase{"HeaderInOtherCaseIsNotTheSection", "[flerps wogts]\nFa#b\n", kNaar,
                    "[flerps wogts]\nFa#b\n[Flerps Wogts]\nFnaar#naah\n"},
        RewriteCase{"HeaderWithoutItsBracketIsNotTheSection", "[Flerps Wogts\nFa#b", kNaar,
                    "[Flerps Wogts\nFa#b\n[Flerps Wogts]\nFnaar#naah\n"},
        RewriteCase{"OtherSectionsSurvive", kSurrounded, kNaar, kSurroundedOnce},
        // The first following header keeps one empty line; later ones gain one.
        RewriteCase{"SecondRewrite", kSurroundedOnce, kNaar,
                    "; kept\n[Settings]\nA=1\n[Flerps Wogts]\nFnaar#naah\n\n[Recent File List]\nFile1=/x\n\n\n"
                    "[Other]\nk=v\n"},
        RewriteCase{"SectionAtEndOfFile", "[Settings]\nA=1\n[Flerps Wogts]\nFa#b", kNaar,
                    "[Settings]\nA=1\n[Flerps Wogts]\nFnaar#naah\n"},
        RewriteCase{"CrLfLinesCopiedAsTheyAre", "[A]\r\nx=1\r\n[Flerps Wogts]\r\nFa#b\r\n[B]\r\ny=2\r\n", kNaar,
                    "[A]\r\nx=1\r\n[Flerps Wogts]\nFnaar#naah\n\n[B]\r\ny=2\r\n"},
        RewriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[Flerps Wogts]\nFa#b\n[B]\n", kNaar,
                    "\xEF\xBB\xBF[Flerps Wogts]\nFnaar#naah\n\n[B]\n"},
        // Lines outside the section stay as they are, whatever their encoding;
        // the section is written in UTF-8.
        RewriteCase{"OtherSectionsKeptByteForByte", "[Settings]\nName=caf\xE9\n[Flerps Wogts]\nFa#b\n", kNaar,
                    "[Settings]\nName=caf\xE9\n[Flerps Wogts]\nFnaar#naah\n"},
        RewriteCase{"MixedEncodingsNeverDoubleEncoded",
                    "[Recent File List]\nFile1=/home/u/caf\xC3\xA9.txt\n[Flerps Wogts]\nFcaf\xE9#kaf\xE9\n",
                    {{U'F', "caf\xC3\xA9", "kaf\xC3\xA9"}},
                    "[Recent File List]\nFile1=/home/u/caf\xC3\xA9.txt\n[Flerps Wogts]\nFcaf\xC3\xA9#kaf\xC3\xA9\n"},
        // A '[' that starts the second piece of a long line is no line start.
        RewriteCase{"LongLineNeverSplit", "[Flerps Wogts]\n[X]\nk=" + k509 + "[y]\n", kNaar,
                    "[Flerps Wogts]\nFnaar#naah\n\n[X]\nk=" + k509 + "[y]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes the awkward pairs the format still allows: a '#' in the abn, empty texts, a carriage
// return that is not at the line's end, one used as the type, and a line of exactly 511
// characters.
TEST_F(RewriteTest, WrittenPairsReadBackAsThemselves) {
    const std::vector<UserWord> words = {
        {U'F', "a#b", ""}, {U'P', "", "x\ry"}, {U'\r', "cr", "first"}, {U'F', std::string(509, 'n'), ""}};
    ASSERT_TRUE(rewrite_user_words(ini(), words));
    EXPECT_EQ(read_all(ini()), words);
}

// The mask 07777 drops the file type bits that st_mode also carries. The second rewrite passes an
// empty list, which still writes the file, and the mode set by chmod must survive it.
TEST_F(RewriteTest, CreatesPrivateFolderAndKeepsFileMode) {
    ASSERT_TRUE(rewrite_user_words(ini(), kNaar));
    struct stat info;
    ASSERT_EQ(stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    ASSERT_EQ(chmod(ini().c_str(), 0640), 0);
    ASSERT_TRUE(rewrite_user_words(ini(), {}));
    ASSERT_EQ(stat(ini().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A file left at the backup path must neither block the rewrite nor leak its text into the result.
// A folder there is another matter, see BackupPathTakenByFolder.
TEST_F(RewriteTest, StaleBackupFileIsReplaced) {
    write_file(bak(), "stale");
    ASSERT_TRUE(rewrite_user_words(ini(), kNaar));
    EXPECT_EQ(read_file(ini()), "[Flerps Wogts]\nFnaar#naah\n");
    EXPECT_FALSE(std::filesystem::exists(bak()));
}

// ---- The Words dialog's closing: its changes applied to the file as it is -------

struct MergeCase {
    const char* name;
    std::string section_now;  // the section as another instance left it
    std::vector<UserWord> opened;  // the dialog's list when it opened
    std::vector<UserWord> closed;  // and when it closed
    // Only the pair lines; the test itself adds the empty line that a rewrite puts before the
    // following header.
    std::string section_after;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public ConfigFolderTest, public ::testing::WithParamInterface<MergeCase> {};

// The section is followed by another one, so each case also shows that a merge leaves the
// neighbours alone.
TEST_P(MergeTest, AppliesTheDialogsChangesToTheSectionAsItIsNow) {
    write_file(ini(), "[Settings]\nA=1\n[Flerps Wogts]\n" + GetParam().section_now + "[Recent File List]\nFile1=/x\n");
    const auto result = apply_user_word_edits(ini(), GetParam().opened, GetParam().closed);
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(read_file(ini()),
              "[Settings]\nA=1\n[Flerps Wogts]\n" + GetParam().section_after + "\n[Recent File List]\nFile1=/x\n");
}

// The merge cases treat type and abn together as a pair's key: F "aap" with a new accent is a
// change of this pair, while P "aap" is a different pair.
const UserWord kAap{U'F', "aap", "aup"};
const UserWord kKip{U'F', "kip", "kup"};
const UserWord kZon{U'P', "zon", "zaun"};

// The dialog's list comes first in its own order, then pairs that only the file has. A pair the
// dialog left untouched stays only if the file still has it: with "aap#anders" in the file and
// "aap#aup" unchanged in the dialog, "aap#aup" drops out and "aap#anders" follows at the end. A
// pair the dialog changed or added replaces the file's pair with the same key. Copies are counted,
// so deleting one of two equal pairs leaves one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeTest,
    ::testing::Values(
        MergeCase{"NobodyElseWroteTheListGoesInAsListed", "; mine\nFkip#kup\nFaap#aup\n", {kKip, kAap},
                  {kAap, kKip}, "Faap#aup\nFkip#kup\n"},
        MergeCase{"AnotherInstancesAdditionSurvives", "Faap#aup\nPzon#zaun\n", {kAap}, {kAap, kKip},
                  "Faap#aup\nFkip#kup\nPzon#zaun\n"},
        MergeCase{"DeletionApplies", "Faap#aup\nFkip#kup\nPzon#zaun\n", {kAap, kKip}, {kKip},
                  "Fkip#kup\nPzon#zaun\n"},
        MergeCase{"DialogsChangeWinsOnTheSameKey", "Faap#anders\n", {kAap}, {{U'F', "aap", "oap"}}, "Faap#oap\n"},
        MergeCase{"AnotherInstancesChangeOfAnUntouchedPairSurvives", "Faap#anders\nFkip#kup\n", {kAap, kKip},
                  {kAap, kKip}, "Fkip#kup\nFaap#anders\n"},
        MergeCase{"AnotherInstancesDeletionOfAnUntouchedPairHolds", "Fkip#kup\n", {kAap, kKip}, {kAap, kKip},
                  "Fkip#kup\n"},
        MergeCase{"SameAdditionOnBothSidesOnce", "Fkip#kup\n", {}, {kKip}, "Fkip#kup\n"},
        MergeCase{"SameKeyOtherTypeIsAnotherPair", "Paap#oep\n", {}, {kAap}, "Faap#aup\nPaap#oep\n"},
        MergeCase{"TextsCompareTrimmed", "Faap # aup \n", {kAap}, {kAap}, "Faap#aup\n"},
        MergeCase{"DuplicatesCounted", "Faap#aup\nFaap#aup\n", {kAap, kAap}, {kAap}, "Faap#aup\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two editors each open the Words dialog on the same file, each adds a
// word; the one closed last keeps the other's word.
TEST_F(MergeTest, TwoDialogsEditsBothSurvive) {
    write_file(ini(), "[Flerps Wogts]\nFaap#aup\nFkip#kup\n");
    const auto opened_by_a = read_all(ini());
    // Both lists are read before either dialog writes, so A's list still holds aap and lacks zon
    // when its edits are applied.
    const auto opened_by_b = read_all(ini());

    auto closed_by_b = opened_by_b;
    closed_by_b.push_back({U'F', "zon", "zaun"});
    closed_by_b.erase(closed_by_b.begin());  // B deletes aap
    // The file now holds kip and zon.
    ASSERT_TRUE(apply_user_word_edits(ini(), opened_by_b, closed_by_b));

    auto closed_by_a = opened_by_a;
    closed_by_a[1].accent = "kiep";  // A edits kip
    closed_by_a.push_back({U'P', "heid", "heit"});
    ASSERT_TRUE(apply_user_word_edits(ini(), opened_by_a, closed_by_a));

    // A never touched aap, so B's deletion holds. A's own kiep and heid come first in A's order,
    // and zon, known only to the file, follows.
    EXPECT_EQ(read_all(ini()),
              (std::vector<UserWord>{{U'F', "kip", "kiep"}, {U'P', "heid", "heit"}, {U'F', "zon", "zaun"}}));
}

// ---- Pairs the file cannot hold -----------------------------------------------------

struct FaultCase {
    const char* name;
    UserWord word;
    // The one reason expected, or None for a pair that reads back as itself.
    UserWordFault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, NamesWhatKeepsThePairFromReadingBack) {
    EXPECT_EQ(find_user_word_fault(GetParam().word), GetParam().fault);
}

// Each fault is a pair whose line would read back differently or not at all. "Fa#b#c" would return
// as "a#b" and "c", an accent ending in '\r' would lose it to the CRLF rule, and 510 letters with
// type and '#' make 512 characters, one over the piece. The types '#', ';' and '[' would turn the
// line into a comment or a header. The surrogate is written as a number because a character
// literal cannot name one, and UTF-8 has no form for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultTest,
    ::testing::Values(FaultCase{"Plain", {U'F', "naar", "naah"}, UserWordFault::None},
                      FaultCase{"HashInAbn", {U'F', "a#b", "c"}, UserWordFault::None},
                      FaultCase{"LongestLine", {U'F', std::string(509, 'a'), ""}, UserWordFault::None},
                      FaultCase{"InnerCarriageReturn", {U'F', "a\rb", "c\rd"}, UserWordFault::None},
                      FaultCase{"InvalidUtf8", {U'F', "caf\xE9", "x"}, UserWordFault::NotUtf8},
                      FaultCase{"LineFeedInAbn", {U'F', "a\nb", "c"}, UserWordFault::LineEndInText},
                      FaultCase{"LineFeedInAccent", {U'F', "a", "c\n"}, UserWordFault::LineEndInText},
                      FaultCase{"AccentEndsInCarriageReturn", {U'F', "a", "c\r"}, UserWordFault::LineEndInText},
                      FaultCase{"HashInAccent", {U'F', "a", "b#c"}, UserWordFault::HashInAccent},
                      FaultCase{"LineTooLong", {U'F', std::string(510, 'a'), ""}, UserWordFault::LineTooLong},
                      FaultCase{"LengthInCharactersNotBytes", {U'F', repeat("\xC3\xA9", 509), ""},
                                UserWordFault::None},
                      FaultCase{"CommentType", {U'#', "a", "b"}, UserWordFault::UnusableType},
                      FaultCase{"SemicolonType", {U';', "a", "b"}, UserWordFault::UnusableType},
                      FaultCase{"BracketType", {U'[', "a", "b"}, UserWordFault::UnusableType},
                      FaultCase{"LineFeedType", {U'\n', "a", "b"}, UserWordFault::UnusableType},
                      FaultCase{"SurrogateType", {char32_t{0xD800}, "a", "b"}, UserWordFault::UnusableType}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Failing rewrites ------------------------------------------------------------

const std::string kOldFile = "[Settings]\nA=1\n[Flerps Wogts]\nFzo#zau\n[Recent File List]\nFile1=/x\n";

class FailingRewriteTest : public ConfigFolderTest {
protected:
    // The base runs first, as the old file goes into the folder it prepares.
    void SetUp() override {
        ConfigFolderTest::SetUp();
        write_file(ini(), kOldFile);
    }
    void expect_old_file_untouched() { EXPECT_EQ(read_file(ini()), kOldFile); }
};

TEST_F(FailingRewriteTest, BackupPathTakenByFolder) {
    // The inner folder keeps the backup path from being empty, so a plain remove could not clear
    // it either.
    std::filesystem::create_directories(bak() / "inside");
    const auto result = rewrite_user_words(ini(), kNaar);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("Rarideve.bak"), std::string::npos) << result.message();
    expect_old_file_untouched();
    EXPECT_TRUE(std::filesystem::exists(bak() / "inside"));  // not ours to remove
}

// A disk that fills up half-way: the file size limit stops the write.
TEST_F(FailingRewriteTest, WriteFailsHalfWay) {
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with EFBIG, the "File too large" expected below.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    // The new text needs 30 bytes up to the end of the section header alone, so the write stops
    // inside that header. Only the soft limit is lowered, which allows it to be raised again.
    tight.rlim_cur = 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto result = rewrite_user_words(ini(), kNaar);
    // Restored before any expectation, so that the limit cannot cut off files written later in the
    // process.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("Rarideve.bak: File too large"), std::string::npos) << result.message();
    expect_old_file_untouched();
    // The half-written file must be removed as well.
    EXPECT_FALSE(std::filesystem::exists(bak()));
}

// An old file that exists but cannot be read must stop the rewrite. Treated like a missing one, it
// would be replaced by a file without its other sections.
TEST_F(FailingRewriteTest, OldFileUnreadable) {
    std::filesystem::remove(ini());
    std::filesystem::create_directories(ini());
    const auto result = rewrite_user_words(ini(), kNaar);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("Rarideve.ini: Is a directory"), std::string::npos) << result.message();
    EXPECT_TRUE(std::filesystem::is_directory(ini()));
    EXPECT_FALSE(std::filesystem::exists(bak()));
}

TEST_F(FailingRewriteTest, UnstorablePairRefusesTheWholeRewrite) {
    // Written as it is, the accent would put "[Settings]" on a line of its own and end the section
    // there. One such pair refuses the valid one beside it too.
    const auto result = rewrite_user_words(ini(), {{U'F', "naar", "naah"}, {U'F', "a", "b\n[Settings]"}});
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("line end"), std::string::npos) << result.message();
    expect_old_file_untouched();
    EXPECT_FALSE(std::filesystem::exists(bak()));
}

TEST_F(FailingRewriteTest, FolderCannotBeCreated) {
    // A regular file stands where a parent folder is needed, so creating the folders below it
    // fails.
    write_file(root() / "plain", "");
    const auto result = rewrite_user_words(root() / "plain" / "rarideve" / "Rarideve.ini", kNaar);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("Not a directory"), std::string::npos) << result.message();
}

}  // namespace
