// rarideve_rulec run on rules files it cannot compile: it must fail with
// the file, the line, the rule number and the reason, and leave no output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

// What one run of the compiler left behind. The status is its exit code, or -1 if it did not exit
// normally, and the messages hold standard output and standard error together in the order they
// arrived.
struct CompilerRun {
    int status;
    std::string messages;
};

// A folder of the running test's own, so that tests can run in parallel.
std::filesystem::path scratch_dir() {
    // The folder is named after the running test alone, so this works only while a test is
    // running, and each call within one test gives the same folder.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(testing::TempDir()) / (std::string("rulec_") + test->name());
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes the rules to a file, runs the compiler on it through the shell and collects what it
// prints. The input name is the same on each call, so a test that compiles several rule sets
// overwrites the previous one.
CompilerRun compile(const std::string& rules, const std::filesystem::path& output, const std::string& options = "") {
    const auto input = scratch_dir() / "rulec_test.l";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // compiler opens it.
    std::ofstream(input, std::ios::binary) << rules;
    // An output left by an earlier run would otherwise pass for this run's. A file that is not
    // there is no error.
    std::filesystem::remove(output);
    // The paths are quoted against spaces. The options are not, so an empty string adds no
    // argument.
    const std::string command =
        std::string(RULEC_PATH) + " " + options + " '" + input.string() + "' '" + output.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    CompilerRun run{-1, {}};
    // A message longer than 255 characters comes in several pieces, which are joined again here.
    // The pipe is read to its end before it is closed.
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) run.messages += chunk;
    // The value from pclose is an encoded wait status, so the exit code has to be taken out of it.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string kHeader =
    "%s WORD_START IN_WORD IN_TAG\n"
    "LETTER [A-Za-z]   // comment\n"
    "%%\n"
    "{LETTER}+   copy_match();\n";  // rule 1, line 4

TEST(RuleCompiler, BadRulesStopItWithLineRuleAndReason) {
    const struct {
        std::string rule;  // becomes rule 2 on line 5, unless it says otherwise
        // Starts at the colon after the file name, so that the search below ties the line number
        // to the file.
        std::string message;
    } cases[] = {
        {"{LETTR}+ copy_match();", ":5: error: rule 2: unknown name {LETTR}"},
        {"[abc  copy_match();", ":5: error: rule 2: unterminated character set"},
        {"\"abc copy_match();", ":5: error: rule 2: unterminated string"},
        {"[z-a] copy_match();", ":5: error: rule 2: reversed range in character set"},
        {"a*/b copy_match();", ":5: error: rule 2: the text before '/' can match the empty text"},
        {"a/b* copy_match();", ":5: error: rule 2: the trailing context can match the empty text"},
        {"a/b/c copy_match();", ":5: error: rule 2: more than one trailing-context '/'"},
        {"(a/b) copy_match();", ":5: error: rule 2: trailing context ('/') inside parentheses"},
        {"(ab copy_match();", ":5: error: rule 2: unbalanced '('"},
        {"ab) copy_match();", ":5: error: rule 2: unbalanced ')'"},
        {"*a copy_match();", ":5: error: rule 2: '*' with nothing to repeat"},
        {"a{2,3} copy_match();", ":5: error: rule 2: repetition counts ('{n,m}') are not supported"},
        {"^ab copy_match();", ":5: error: rule 2: beginning-of-line anchors ('^') are not supported"},
        {"ab$ copy_match();", ":5: error: rule 2: end-of-line anchors ('$') are not supported"},
        {"a\\0 copy_match();", ":5: error: rule 2: the NUL character never occurs in the text"},
        {"[[:alpha:]] copy_match();", ":5: error: rule 2: character class expressions ('[:alpha:]') are not supported"},
        {"<NOWHERE>a copy_match();", ":5: error: rule 2: unknown start condition 'NOWHERE'"},
        {"abc", ":5: error: rule 2: missing action"},
        {"abc   ", ":5: error: rule 2: missing action"},
        {"abc |", ":5: error: rule 2: the '|' action is not supported"},
        {"abc { copy_match();\n\n", ":5: error: rule 2: action block never closes"},
        {"abc { copy_match(); } junk", ":5: error: rule 2: text after the action block: 'junk'"},
        {"\n// comment\nabc { \"}\" }\n  indented();", ":8: error: indented line in the rules section"},
        {"%lengths\nabc x();", ":5: error: %lengths needs the name of a function"},
        {"%lengths 2f\nabc x();", ":5: error: %lengths needs the name of a function"},
        {"%lengths f\n%lengths g\nabc x();", ":6: error: two %lengths lines for one rule"},
        {"%lengths f\n%%\n", ":6: error: %lengths without a rule after it"},
    };
    const auto output = scratch_dir() / "rulec_test.cpp";
    for (const auto& c : cases) {
        const CompilerRun run = compile(kHeader + c.rule + "\n", output);
        // Exactly 1: a compiler that could not be started gives the shell's 127 and fails here.
        EXPECT_EQ(run.status, 1) << c.rule;
        EXPECT_NE(run.messages.find("rulec_test.l" + c.message), std::string::npos)
            << c.rule << "\n  gave: " << run.messages;
        EXPECT_FALSE(std::filesystem::exists(output)) << c.rule;
    }
}

TEST(RuleCompiler, BadDefinitionsAndSections) {
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {"%s A\nD [a-\n%%\n{D} x();\n", ":4: error: rule 1: in {D}: unterminated character set"},
        {"%s A\nD {D}x\n%%\n{D} x();\n", ":4: error: rule 1: in {D}: definition {D} refers to itself"},
        {"%s A\nD a/b\n%%\n{D} x();\n", ":4: error: rule 1: in {D}: trailing context ('/') inside a definition"},
        {"%s A A\n%%\n", ":1: error: start condition A declared twice"},
        {"%x A\n%%\n", ":1: error: exclusive start conditions (%x) are not supported"},
        {"%{\nint x;\n", ":2: error: %{ without %}"},
        {"D a\nD b\n%%\n", ":2: error: definition D given twice"},
        {"D\n%%\n", ":1: error: definition D has no pattern"},
        {"D [ab] c\n%%\n", ":1: error: text after the pattern of definition D: 'c'"},
        {"%s A\n", ":1: error: no %% before the rules"},
        {"%span INITIAL f g\n%%\n", ":1: error: %span needs a start condition and the names of three functions"},
        {"%span INITIAL f g 2h\n%%\n", ":1: error: %span needs a start condition and the names of three functions"},
        {"%span NOWHERE f g h\n%%\n", ":1: error: %span: unknown start condition 'NOWHERE'"},
        {"%span INITIAL f g h\n%span INITIAL f g h\n%%\n", ":2: error: two %span lines"},
    };
    const auto output = scratch_dir() / "rulec_test.cpp";
    for (const auto& c : cases) {
        const CompilerRun run = compile(c.file, output);
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_NE(run.messages.find("rulec_test.l" + c.message), std::string::npos)
            << c.file << "\n  gave: " << run.messages;
    }
}

TEST(RuleCompiler, GoodRulesFileCompiles) {
    const auto output = scratch_dir() / "rulec_test.cpp";
    // Characters that could end something too early: an escaped quote in a string, an escaped
    // bracket in a set, and a closing brace in a character literal within the action. A third
    // section follows the rules.
    const CompilerRun run = compile(kHeader + "<*>\"a\\\"b\"|[^\\]]+ { if (yytext[0] == '}') REJECT; }\n%%\n// after\n", output);
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_TRUE(std::filesystem::exists(output));
}

// The span shortcut goes into the rule set unless --without-span leaves it
// out, and with it every mention of its functions.
TEST(RuleCompiler, SpanShortcutIsLeftOutOnRequest) {
    const auto output = scratch_dir() / "rulec_test.cpp";
    const std::string rules = "%s WORD_START\n%span WORD_START take_it give_it done_with_it\n%%\na copy_match();\n";
    for (const bool without : {false, true}) {
        const CompilerRun run = compile(rules, output, without ? "--without-span" : "");
        // Must stop the test: without an output file the source would read as empty, and the
        // checks for the left-out shortcut would pass for nothing.
        ASSERT_EQ(run.status, 0) << run.messages;
        std::ifstream in(output);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Compared with the flag, one line checks both directions: present by default, absent on
        // request. The next check looks for the bare name, to catch a mention outside this list.
        EXPECT_EQ(source.find("1, take_it, give_it, done_with_it,") == std::string::npos, without);
        EXPECT_EQ(source.find("take_it") == std::string::npos, without);
    }
}

}  // namespace
