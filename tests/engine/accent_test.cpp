// Whole translations through translate_text with the built-in lists: the
// accent's examples, trace mode, and the state that carries from one
// translation to the next or is rebuilt by each.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "pipeline.h"
#include "scanner.h"
#include "translate.h"
#include "translation_state.h"
#include "word_tables.h"

namespace {

std::string translated(std::string text) {
    EXPECT_EQ(translate_text(text), TranslationOutcome::Complete);
    return text;
}

// By the engine the program runs (yylex), or by the reference walk.
std::string translated_by(std::string text, bool fast) {
    EXPECT_EQ(translate_text_by(text, fast ? yylex : yylex_reference), TranslationOutcome::Complete);
    return text;
}

// The engine's state is program-wide: each test starts from the state of a
// fresh program and leaves it so.
class AccentTest : public ::testing::Test {
protected:
    void SetUp() override { reset_translation_state(); }
    void TearDown() override { reset_translation_state(); }
};

struct Example {
    const char* text;
    const char* accent;
};

TEST_F(AccentTest, Examples) {
    const Example examples[] = {
        // sound rules
        {"water", "wat\xE2h"},
        {"hier", "hie\xE2h"},
        {"maar", "maah"},
        {"vrouw", "vr\xE2h"},
        {"oude", "\xE2hwe"},
        {"ouder", "\xE2hw\xE2h"},
        {"park", "pagk"},
        {"parken", "parke"},
        {"dorp", "dorrep"},
        {"golf", "gollef"},
        {"heb", "hep"},
        {"anders", "andars"},
        {"lucht", "luch"},
        {"kunst", "kuns"},
        {"radio", "radiau"},
        {"water3", "water3"},  // a digit after the letters: no whole word, no final er
        {"Open", "Aupe"},      // a lone capital O: the P after it decides
        {"OPEN", "AUPEN"},       // the rule for a final "en" names lower-case letters
        // diminutives
        {"kopje", "koppie"},
        {"apje", "appie"},
        {"kopjes", "koppies"},
        {"boekje", "boekie"},  // a vowel after a vowel: no doubled consonant
        {"Kopje", "Koppie"},
        {"KOPJE", "KOPJE"},
        // place names
        {"'s-Gravenhage", "De Haag"},
        {"'s-gravenhage", "de haag"},
        {"den Haag", "de Haag"},
        {"Den Haag", "De Haag"},
        // word tables
        {"zo", "zau"},
        {"zo'n", "zaun"},          // a word with an inner apostrophe
        {"T-shirt", "Tiesjugt"},
        {"'s-ochtends", "soches"},  // apostrophe, letter, hyphen, word
        {"volgens", "volges"},
        {"Volgens", "Volges"},
        {"b", "b"},
        {"naar", "naah"},
        {"Naar", "Naah"},
        {"uien", "\xF9i\xFBh"},
        {"mijnheer", "mene\xE2h"},
        {"ik ga", "ik gaat"},
        {"Ik ga", "Ik gaat"},
        {"op\nhet", "opput"},  // one two-word phrase across a line end
        // markup passes through
        {"<b>water</b>", "<b>wat\xE2h</b>"},
        {"&amp;water", "&amp;wat\xE2h"},
        {"x < 3\nwater > y water", "x < 3\nwater > y wat\xE2h"},
        // an apostrophe comes out twice; the pair composes with the e after it
        {"'e", "\xE9"},
        {"", ""},
        {" \t\r\n", ""},
    };
    for (const auto& e : examples) EXPECT_EQ(translated(e.text), e.accent) << e.text;
}

TEST_F(AccentTest, ExactlyTheDelimitersEndAWholeWord) {
    // "zo" is found whole only when one of the 23 delimiters follows it.
    const std::string delimiters = " \t\n\r!\"&'()+,-./:;<=>?^_";
    ASSERT_EQ(delimiters.size(), 23u);
    for (const char d : delimiters) {
        EXPECT_EQ(translated(std::string("zo") + d + "x").substr(0, 3), "zau") << int(d);
    }
    for (const char d : std::string("3#$%*[\\]{|}~@`\x7f\x80\xE8\xFF")) {
        const std::string result = translated(std::string("zo") + d + "x");
        EXPECT_EQ(result.substr(0, 2), "zo") << int(d);
        EXPECT_NE(result.substr(0, 3), "zau") << int(d);
    }
}

TEST_F(AccentTest, DirectivesSwitchTraceFlagsAndLeaveNothing) {
    // The directive leaves nothing; the space appended to every text is
    // traced already.
    EXPECT_EQ(translated("#%+l\n"), " 2167");
    EXPECT_EQ(translation_state.trace_lines, 1);
    // Still on in the next translation: every rule that fires emits its number.
    EXPECT_EQ(translated("kopje"), " 2172k 2172op 2152pie 2167");
    EXPECT_EQ(translated("#%-l\nkopje"), "koppie");
    EXPECT_EQ(translation_state.trace_lines, 0);

    // Recognised anywhere, also inside a word; the line feed after the
    // carriage return is a delimiter of its own.
    EXPECT_EQ(translated("wa#%+d\r\nter"), "wa[.(\n)]\n[.(t)]t[er(er)]\xE2h[.( )]");
    EXPECT_EQ(translated("naar\n#%-d\n"), "[translate(naar)]naah[.(\n)]");
    EXPECT_EQ(translation_state.trace_rules, 0);

    EXPECT_EQ(translated("#%+x\nwater"), "#%+x\nwat\xE2h");  // no such flag: copied
    EXPECT_EQ(translated("#%+d"), "#%+d");                  // no line end: no directive
    EXPECT_EQ(translation_state.trace_rules, 0);
}

TEST_F(AccentTest, TracedRulesShowNumberNameAndMatch) {
    translation_state.trace_lines = translation_state.trace_rules = 1;
    EXPECT_EQ(translated("naar"), " 0[translate(naar)]naah 2167[.( )]");
    EXPECT_EQ(translated("#%+x\n"), " 1913[option(#%+x\n)]#%+x\n 2167[.( )]");
    // The match is shown before it is shortened.
    EXPECT_EQ(translated("den Haag"),
              " 1973[den(den)]de 2167[.( )]  2172[.(H)]H 2172[.(a)]a 2172[.(a)]a 2172[.(g)]g 2167[.( )]");
}

TEST_F(AccentTest, SyllableStateCarriesIntoTheNextTranslation) {
    // A word found whole gets no fresh analysis, so its stress marks follow
    // from the word before it, also when that word was in the last text.
    translated("boven");
    EXPECT_EQ(translated("#%+s\nnaar"), "*naah+-");
    translated("#%-s\nlap");
    EXPECT_EQ(translated("#%+s\nnaar"), "*naah+");
}

TEST_F(AccentTest, LastMatchCharacterCarriesIntoTheNextTranslation) {
    // The text ends inside a tag, so its last recorded character is the B.
    EXPECT_EQ(translated("AB<x"), "AB<x");
    EXPECT_EQ(translated("O"), "AU");
    EXPECT_EQ(translated("ab<x"), "ap<x");
    EXPECT_EQ(translated("O"), "Au");
}

UserPairList pair_list(std::vector<UserPair> pairs) { return std::make_shared<const std::vector<UserPair>>(std::move(pairs)); }

// The tables are rebuilt only when the source hands back another list (or
// after clear_word_tables); every answer must be the one a rebuild for
// every translation gives.
TEST_F(AccentTest, WordTablesFollowTheUserWordSource) {
    const auto wodder = pair_list({{"Water", "Wodder", false}});
    UserPairList current = wodder;
    int asked = 0;
    set_user_word_source([&] {
        ++asked;
        return current;
    });
    EXPECT_EQ(translated("Water"), "Wodder");
    const WordEntry* const built = translation_state.full_words.chains[5];
    EXPECT_EQ(translated("Water"), "Wodder");
    EXPECT_EQ(translation_state.full_words.chains[5], built) << "the same list rebuilt the tables";
    EXPECT_EQ(asked, 2);

    current = nullptr;
    EXPECT_EQ(translated("Water"), "Wat\xE2h");
    current = pair_list({{"water", "wodder", false}});  // equal content, another list
    EXPECT_EQ(translated("Water"), "Wodder");
    current = pair_list({{"water", "wodder", false}, {"WATER", "wotter", false}});
    EXPECT_EQ(translated("water"), "wotter");

    clear_word_tables();
    EXPECT_EQ(translated("water"), "wotter");
    EXPECT_NE(translation_state.full_words.chains[5], nullptr);

    // State that carries from text to text is not touched by the cache.
    EXPECT_EQ(translated("#%+l\nwater"), " 0wotter 2167");
    EXPECT_EQ(translated("water"), " 0wotter 2167");
    current = wodder;
    EXPECT_EQ(translated("water"), " 0wodder 2167");
}

TEST_F(AccentTest, UserWordsComeBeforeTheBuiltInLists) {
    const auto pairs = pair_list({{"naar", "nah", false}, {"achten", "agte", true}, {"ABC", "eerste", false}, {"abc", "tweede", false}});
    set_user_word_source([&] { return pairs; });
    EXPECT_EQ(translated("Naar"), "Nah");
    EXPECT_EQ(translated("achten"), "achte");  // the full-word row still comes first
    EXPECT_EQ(translated("abc"), "tweede");
}

// The scanner jumps over the run of a state that only loops on itself and
// passes over the lengths the limit of rule 15 rules out there; it offers
// the set rules (8, 9, 15, 54 to 57) without the automaton where no other rule
// can match; rules 11
// and 15 are offered only at the lengths their filters let through, and rule
// 15 passes over its lengths of 20 and more after a miss at such a length.
// None of it may change a byte: random texts of long letter runs and of
// Dutch words and word pairs, with user part words of 20 letters and more,
// with short ones, and without, against the reference walk.
TEST_F(AccentTest, RunJumpsGiveWhatTheReferenceWalkGives) {
    std::mt19937 random(20261216);
    const auto long_keys = pair_list({{"abababababababababababab", "lang", true},
                                      {"aaaaaaaaaaaaaaaaaaaaaaaa", "a24", true},
                                      {"abbaabbaabbaabbaabbaab", "abba", true},
                                      {"aaaaaaaaaaaaaaaaaaaa", "a20", true},
                                      {"aaaaaaaaaaaaaaaaaaa", "a19", true}});
    const auto short_keys = pair_list({{"ab", "x", true},     {"Ba", "y", true},    {"abb", "z", true},
                                       {"aaab", "w", true},   {"ee", "ie", true},   {"ver", "vah", true},
                                       {"water", "wodder", false}, {"ing", "ink", true}, {"a", "o", true}});
    const char* const dutch[] = {"water", "gebruiken", "programmeertalen", "verder", "achten", "koud",
                                 "ontwikkeling", "huis", "boekje", "Debian", "beschikbaar", "eer",
                                 "zo dat je", "op\nhet", "Het  is", "als hij", "ga naar", "zodat je"};
    const auto random_text = [&] {
        std::string text;
        const int pieces = 1 + static_cast<int>(random() % 6);
        for (int p = 0; p < pieces; ++p) {
            const int letters = static_cast<int>(random() % 3 == 0 ? random() % 400 : random() % 40);
            const char* alphabet = random() % 2 ? "ab" : "abcdefghijklmnopqrstuvwxyzAB";
            if (random() % 3 == 0) text += std::string(15 + random() % 10, 'a');  // near the long keys
            for (int i = 0; i < letters; ++i) text += alphabet[random() % std::strlen(alphabet)];
            for (int words = static_cast<int>(random() % 4); words > 0; --words)
                text += std::string(dutch[random() % std::size(dutch)]) + (random() % 3 ? "" : " ");
            text += " .,\n1'"[random() % 6];
        }
        return text;
    };
    for (int round = 0; round < 450; ++round) {
        const std::string text = (round % 10 == 0 ? "#%+d\n" : "") + random_text();
        const auto& keys = round % 3 == 0 ? long_keys : short_keys;
        const bool with_keys = round % 3 != 2;
        std::string results[2];
        for (const bool jump : {true, false}) {
            reset_translation_state();
            if (with_keys) set_user_word_source([&] { return keys; });
            results[jump] = translated_by(text, jump);
        }
        ASSERT_EQ(results[true], results[false]) << text;
    }
}

// At a word start the scanner gives a word and the delimiter after it again
// from the word memo, when it has seen them before. Nothing may change a
// byte: sequences of texts in one state (so the memo and the syllable state
// carry over), of words that repeat in every neighbourhood the memo must
// tell apart or leave alone, against the reference walk, which never asks the
// memo; the user words change between texts now and then.
TEST_F(AccentTest, WordMemoGivesWhatTheReferenceWalkGives) {
    std::mt19937 random(1612);
    const char* const words[] = {
        "naar", "Naar", "NAAR", "zo", "Zo", "b", "uien", "water", "Water", "ouder", "boven", "kopje", "parken",
        "verder", "achten", "regering", "onderwerp", "O", "o", "A", "Open", "den", "Den", "Haag", "haag",
        "als", "hij", "op", "het", "is", "ga", "zie", "ik", "zodat", "je", "lang", "langer", "e", "mail",
        "zo dat je", "als hij", "op het", "Op\nhet", "het  is", "ga naar", "zie ik", "den Haag", "den\n haag",
        "'s-Gravenhage", "auto's", "zo'n", "'t", "e-mail", "Noord-Holland", "ouder^", "^ouder", "water`",
        "<b>water</b>", "<i", "AB<i\n>", "<i\n>", "&amp;", "&ouder;", "3ouder", "3verder", "water3", "caf\xE9",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwx", "programmeertalen",
        "#%+s\n", "#%-s\n", "#%+d\n", "#%-d\n"};
    const char* const gaps[] = {" ", " ", " ", "  ", "\n", "\r\n", "\t", ", ", ". ", "!", "?", "\"", "(", ")",
                                "+", "_", "=", ">", ":", ";", "/", "-", "'", "^", "&", "<", "\n\n", " \n ", ""};
    const auto random_text = [&] {
        std::string text;
        for (int n = 1 + static_cast<int>(random() % 40); n > 0; --n)
            text += std::string(words[random() % std::size(words)]) + gaps[random() % std::size(gaps)];
        return text;
    };
    const auto user_words = pair_list({{"lang", "laang^", false}, {"naar", "nar", false}, {"ger", "gah", true},
                                       {"e-mail", "iemeel", false}, {"zo'n", "zaun", false}});
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> texts(1 + random() % 8);
        for (auto& text : texts) text = random_text();
        const unsigned user_word_texts = static_cast<unsigned>(random());  // bit i: user words for text i
        std::vector<std::string> results[2];
        for (const bool memo : {true, false}) {
            reset_translation_state();
            for (size_t i = 0; i < texts.size(); ++i) {
                const bool with_user_words = (user_word_texts >> i) & 1u;
                set_user_word_source([&, with_user_words] { return with_user_words ? user_words : nullptr; });
                results[memo].push_back(translated_by(texts[i], memo));
            }
        }
        for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(results[true][i], results[false][i]) << texts[i];
    }
}

// Each text first shows the memo a word, then puts the word where the memo
// must give something else or leave it to the scanner: a capital matched
// before it, a whole-word hit walked on from other syllables, a delimiter
// that begins another rule, rule 11 or 16 across the white space (of more
// than one byte, or on the next line), a caret stored before it, tracing.
TEST_F(AccentTest, WordMemoLeavesAloneWhatItCannotGive) {
    const auto user_words = pair_list({{"auto's", "autoos", false}, {"e-mail", "iemeel", false}, {"lang", "laang^", false}});
    const char* const texts[] = {
        ". O AB<i\n>O .",          ". naar naar 3eva .", ". water water&ouder; .", ". auto auto's .",
        ". e e-mail .",             ". lang lang^x .",        ". als als hij .",           ". den den Haag .",
        ". Den den\n\thaag .",    ". water #%+s\nwater .", ". ouder^ ouder .",          ". water water<b>x .",
        ". naar naar`x .",          ". zo zo'n .",            ". water water-ouder .",     ". op op het .",
        ". op op  het .",           ". op op \n het .",       ". op op\n\n\thet .",        ". op op (het .",
    };
    for (const char* text : texts) {
        std::string results[2];
        for (const bool memo : {true, false}) {
            reset_translation_state();
            set_user_word_source([&] { return user_words; });
            results[memo] = translated_by(text, memo);
        }
        EXPECT_EQ(results[true], results[false]) << text;
    }
}

// More words than the memo has entries, each twice in a random order: its
// sets fill, reorder as words are used and drop entries, and every word
// given again must still be its own.
TEST_F(AccentTest, WordMemoBeyondItsSizeGivesWhatTheReferenceWalkGives) {
    std::mt19937 random(2027);
    std::unordered_set<std::string> distinct;
    while (distinct.size() < 140000) {
        std::string word(5 + random() % 5, ' ');
        for (char& c : word) c = static_cast<char>('a' + random() % 26);
        distinct.insert(word);
    }
    std::vector<std::string> words(distinct.begin(), distinct.end());
    words.insert(words.end(), distinct.begin(), distinct.end());
    std::shuffle(words.begin(), words.end(), random);
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) text += words[i] + (i % 12 == 11 ? "\n" : " ");
    std::string results[2];
    for (const bool fast : {true, false}) {
        reset_translation_state();
        results[fast] = translated_by(text, fast);
    }
    EXPECT_TRUE(results[true] == results[false]);
}

// Rule 14's filter leaves the joined words out only where full_words holds
// neither them nor the first of them: there rule 12's miss, offered next,
// sets the syllables up anew over what rule 14's miss left. Where the first
// word is a whole word, rule 12 walks on from that set-up instead, and the
// words after it show it, up to one that rule 12 cannot take (before a
// digit or an \xE9), where the syllables come from before it.
TEST_F(AccentTest, JoinedWordsAreLeftOutOnlyWhereTheirMissLeavesNothing) {
    for (const char* text : {"zo terug-tegen, naar nemen1 ", "heden tegen'terug, eten\xE9 ", "uien zo-joh-geen versie nemen1 ",
                             "versie kop-naar, kop komt open\xE9 ", "water-ouder, auto's nemen1 "}) {
        std::string results[2];
        for (const bool fast : {true, false}) {
            reset_translation_state();
            results[fast] = translated_by(text, fast);
        }
        EXPECT_EQ(results[true], results[false]) << text;
    }
}

// Before white space the memo reads on as far as the scan from the word
// start would, refilling as it would, so a run too long for the buffer
// stops both alike; so does a next word that makes rule 11's match too
// long to offer.
TEST_F(AccentTest, WordMemoReadsOnAsTheScanWould) {
    for (const std::string& text : {"woord woord" + std::string(20000, ' ') + "x", "woord woord" + std::string(20000, '\n') + "x",
                                    "woord woord " + std::string(20000, 'a') + " x", std::string(3000, '\n') + "woord woord\n",
                                    "woord woord " + std::string(9000, 'x') + " x", "woord woord\n" + std::string(9000, 'x') + ".\n"}) {
        std::string results[2];
        TranslationOutcome outcomes[2];
        for (const bool memo : {true, false}) {
            reset_translation_state();
            results[memo] = "naar woord woord\n" + text;  // the memo knows the word before
            outcomes[memo] = translate_text_by(results[memo], memo ? yylex : yylex_reference);
        }
        EXPECT_EQ(outcomes[true], outcomes[false]);
        EXPECT_EQ(results[true], results[false]);
    }
}

#ifdef RARIDEVE_FAQ_TEXT
TEST_F(AccentTest, WholeDutchFaqTranslates) {
    std::ifstream file(RARIDEVE_FAQ_TEXT, std::ios::binary);
    ASSERT_TRUE(file) << RARIDEVE_FAQ_TEXT;
    std::stringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    ASSERT_GT(text.size(), 100000u);
    const size_t original_size = text.size();
    EXPECT_EQ(translate_text(text), TranslationOutcome::Complete);
    // The accent shortens and lengthens words here and there, never wholesale.
    EXPECT_GT(text.size(), original_size * 9 / 10);
    EXPECT_LT(text.size(), original_size * 11 / 10);
    EXPECT_NE(text.find("Debian"), std::string::npos);
    // Real prose gives the word memo every kind of word, syllable state and
    // delimiter: the engine gives what the reference walk gives.
    reset_translation_state();
    EXPECT_EQ(translated_by(content.str(), false), text);
}
#endif

}  // namespace
