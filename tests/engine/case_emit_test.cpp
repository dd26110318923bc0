// Case-preserving emission: replacements follow the capitalisation of the
// match; keys are compared with lowered text.
#include "accent_fixture.h"
#include "case_emit.h"

namespace {

class CaseEmitTest : public AccentUnitTest {};

struct ReplacementCase {
    const char* match;
    const char* replacement;
    const char* expected;
};

TEST_F(CaseEmitTest, ReplacementFollowsTheCaseOfTheMatch) {
    const ReplacementCase cases[] = {
        {"naar", "naah", "naah"},
        {"Naar", "naah", "Naah"},
        {"NAAR", "naah", "NAAH"},
        {"Er", "'r", "'R"},          // the apostrophe does not use up the capital
        {"Er", "^ah", "^Ah"},
        {"MIJN", "m\xE8n", "M\xE8N"},  // Latin-1 letters are never case-mapped
        {"nAAR", "naah", "naah"},    // a lower-case first letter decides
        {"3D", "x", "x"},
        {"Ik ga", "ik gaat", "Ik gaat"},
    };
    for (const auto& c : cases) {
        set_match(c.match);
        emit_replacement(c.replacement);
        EXPECT_EQ(take_output(), c.expected) << c.match << " -> " << c.replacement;
    }
}

TEST_F(CaseEmitTest, LoneCapitalLooksAtTheMatchBefore) {
    set_match("E");
    translation_state.last_match_char = 'P';
    EXPECT_EQ(case_mode_of(yytext), CASE_UPPER);
    translation_state.last_match_char = 'p';
    // Outside a scan there is nothing after the match: a capital.
    EXPECT_EQ(case_mode_of(yytext), CASE_CAPITAL);
    translation_state.last_match_char = 0;
    EXPECT_EQ(case_mode_of(yytext), CASE_CAPITAL);
}

TEST_F(CaseEmitTest, ModeNumbersAreTheInterface) {
    EXPECT_EQ(CASE_LOWER, 0);
    EXPECT_EQ(CASE_CAPITAL, 1);
    EXPECT_EQ(CASE_UPPER, 2);
    const struct {
        const char* text;
        CaseMode mode;
    } cases[] = {{"", CASE_LOWER}, {"'s", CASE_LOWER}, {"Ab", CASE_CAPITAL}, {"A'", CASE_CAPITAL}, {"AB", CASE_UPPER}};
    for (const auto& c : cases) EXPECT_EQ(case_mode_of(c.text), c.mode) << c.text;
}

TEST_F(CaseEmitTest, CasedEmissionKeepsTheCallersMode) {
    CaseMode mode = CASE_CAPITAL;
    emit_cased_char('^', mode);
    EXPECT_EQ(mode, CASE_CAPITAL);
    emit_cased_char('a', mode);
    EXPECT_EQ(mode, CASE_LOWER);
    EXPECT_EQ(take_output(), "^A");

    mode = CASE_CAPITAL;
    emit_cased("de haag", mode);
    EXPECT_EQ(mode, CASE_CAPITAL);
    EXPECT_EQ(take_output(), "De haag");
}

TEST_F(CaseEmitTest, MatchButLastShortensTheMatchInPlace) {
    set_match("Den");
    emit_match_but_last();
    EXPECT_EQ(take_output(), "De");
    EXPECT_STREQ(yytext, "De");
    EXPECT_EQ(yyleng, 3);  // the length of the match stays as it was

    // "EN" becomes the lone capital "E", decided by its neighbours.
    set_match("EN");
    translation_state.last_match_char = 'T';
    emit_match_but_last();
    EXPECT_EQ(take_output(), "E");
}

TEST_F(CaseEmitTest, ReplaceInMatch) {
    const struct {
        const char* match;
        const char* pattern;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"ders", "e", "a", "dars"},
        {"Ders", "e", "a", "Dars"},
        {"DERS", "e", "a", "DARS"},
        {"DERs", "e", "a", "DARs"},  // after a replacement the source is copied as it stands
        {"Er", "r", "rre", "Erre"},
        {"ER", "r", "rre", "ERRE"},
        {"Kje", "j", "i", "Kie"},
        {"eee", "ee", "x", "xe"},  // left to right, no overlap
        {"", "e", "a", ""},
    };
    for (const auto& c : cases) {
        set_match(c.match);
        replace_in_match(c.pattern, c.replacement);
        EXPECT_EQ(take_output(), c.expected) << c.match;
    }
}

TEST_F(CaseEmitTest, PrefixComparisons) {
    const struct {
        const char* key;
        const char* text;
        bool prefix_ci;
        bool keys_equal;
    } cases[] = {
        {"naar", "Naartoe", true, true},
        {"naar", "na", false, false},
        {"ikga", "Ik  ga", false, true},
        {"ikga", "ik\r\nga", false, true},
        {"", "anything", true, true},
        {"", "", true, true},
        {"t-shirt", "T-Shirt", true, true},
        {"m\xE8n", "M\xE8N", true, true},
        {"naar", "NAAS", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(match_prefix_ci(c.text, c.key), c.prefix_ci) << c.key << " / " << c.text;
        EXPECT_EQ(keys_equal(c.key, c.text), c.keys_equal) << c.key << " / " << c.text;
    }
    // White space in a key is never matched: the text's is skipped first.
    EXPECT_FALSE(keys_equal("ik ga", "ik ga"));
}

}  // namespace
