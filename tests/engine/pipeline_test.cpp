// translate_text end to end with the rule set of copy_rules.l, which copies
// the text (a '*' becomes ten digits; the appended space is dropped): white
// space at both ends, the text's first NUL, every byte delivered, the accent
// notation and its dropped markers, the caret rule of emit_char, and an
// output that outgrows twice the text; and the input taken a line at a time.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pipeline.h"
#include "translate.h"
#include "translation_state.h"

namespace {

std::string translated(std::string text) {
    EXPECT_EQ(translate_text(text), TranslationOutcome::Complete);
    return text;
}

struct Case {
    std::string text;
    std::string result;
};

TEST(TranslateText, WhiteSpaceIsTrimmedAtTheEndOnly) {
    const Case cases[] = {
        {"", ""},
        {" ", ""},
        {" \t\n\v\f\r ", ""},
        {"tekst\r\n", "tekst"},
        {"tekst\n\n\r\n \t", "tekst"},
        {"  \t\ntekst", "  \t\ntekst"},
        {"\r\n tekst \r\n", "\r\n tekst"},
        {std::string("voor\0achter", 11), "voor"},  // the text ends at its first NUL
    };
    for (const auto& c : cases) EXPECT_EQ(translated(c.text), c.result) << '"' << c.text << '"';
}

TEST(TranslateText, EveryByteReachesTheScanner) {
    // All but the accent markers (composed afterwards) and '*' (expanded by
    // the rule set); the scanner tests cover those bytes unchanged.
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        if (std::string_view("':^`~*").find(static_cast<char>(b)) == std::string_view::npos) bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(translated(bytes + bytes), bytes + bytes);
}

TEST(TranslateText, AccentNotationComposesFortySixLetters) {
    // Each marker before A E I O U N a e i o u n; a pair that is no code
    // loses its marker.
    const Case cases[] = {
        {"'A'E'I'O'U'N'a'e'i'o'u'n", "\xC1\xC9\xCD\xD3\xDA" "N" "\xE1\xE9\xED\xF3\xFA" "n"},
        {":A:E:I:O:U:N:a:e:i:o:u:n", "\xC4\xCB\xCF\xD6\xDC" "N" "\xE4\xEB\xEF\xF6\xFC" "n"},
        {"^A^E^I^O^U^N^a^e^i^o^u^n", "\xC2\xCA\xCE\xD4\xDB" "N" "\xE2\xEA\xEE\xF4\xFB" "n"},
        {"`A`E`I`O`U`N`a`e`i`o`u`n", "\xC0\xC8\xCC\xD2\xD9" "N" "\xE0\xE8\xEC\xF2\xF9" "n"},
        {"~A~E~I~O~U~N~a~e~i~o~u~n", "\xC3" "EI" "\xD5" "U" "\xD1\xE3" "ei" "\xF5" "u" "\xF1"},
    };
    for (const auto& c : cases) EXPECT_EQ(translated(c.text), c.result) << c.text;
}

TEST(TranslateText, MarkersThatFormNoCodeAreDropped) {
    const Case cases[] = {
        {"Let op: nu", "Let op nu"},
        {"'s middags", "s middags"},
        {"~e", "e"},
        {"eind'", "eind"},
        {"''e", "\xE9"},      // a marker before a code: the code alone
        {":^a", "\xE2"},
        {"'\xE9", "\xE9"},    // before a Latin-1 letter
        {"^1 ^^ `~x~", "1  x"},  // before a digit, a space, a marker, the end
        {"'e", "\xE9"},       // notation typed in the text composes too
    };
    for (const auto& c : cases) EXPECT_EQ(translated(c.text), c.result) << c.text;
}

TEST(EmitChar, CaretRightAfterAStoredCaretIsNotStored) {
    reset_translation_state();
    for (const char c : std::string("^^a^x^^^")) emit_char(c);
    EXPECT_EQ(translation_state.output.chars, "^a^x^");
    reset_translation_state();
}

TEST(TranslateText, LastStoredCharacterCarriesOverToTheNextTranslation) {
    // "eind^" stores its caret last (the rule set drops the appended space),
    // so the next text's leading caret is not stored and "^a" stays "a".
    EXPECT_EQ(translated("eind^"), "eind");
    EXPECT_EQ(translated("^a"), "a");
    EXPECT_EQ(translated("x"), "x");
    EXPECT_EQ(translated("^a"), "\xE2");
    EXPECT_EQ(translated("^^a"), "\xE2");
}

TEST(TranslateText, OutputLongerThanTwiceTheTextIsKeptWhole) {
    std::string expected;
    for (int i = 0; i < 1000; ++i) expected += "0123456789";
    EXPECT_EQ(translated(std::string(1000, '*')), expected);
}

// Composition skips over long stretches without a marker: on long texts
// with markers at every position of those stretches, cut into two pieces
// anywhere, it must do what a plain walk over the whole text does.
TEST(ComposeAccents, LongTextsInTwoPiecesAsAPlainWalk) {
    constexpr std::string_view kMarkers = "':^`~";
    // The code of each pair, from composing the pair alone.
    auto code_of = [](char marker, char letter) {
        std::string pair{marker, letter};
        compose_accents(pair);
        return pair.size() == 1 ? pair[0] : '\0';
    };
    auto plain_walk = [&](const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (kMarkers.find(text[i]) == std::string_view::npos) {
                out.push_back(text[i]);
            } else if (i + 1 < text.size() && code_of(text[i], text[i + 1]) != '\0') {
                out.push_back(code_of(text[i], text[i + 1]));
                ++i;
            }
        }
        return out;
    };
    std::mt19937 random(1216);
    const std::string alphabet = "':^`~aeEnNx \xE9\x81";
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const size_t length = random() % 120;
        const size_t density = 1 + random() % 40;  // about one byte in `density` from the alphabet, the rest 'b'
        for (size_t i = 0; i < length; ++i) text.push_back(random() % density == 0 ? alphabet[random() % alphabet.size()] : 'b');
        const std::string expected = plain_walk(text);
        for (size_t split = 0; split <= text.size(); ++split) {
            std::string out(text.size(), '\0');
            unsigned pending = 0;
            size_t kept = compose_accents_piece(text.data(), split, out.data(), pending);
            kept += compose_accents_piece(text.data() + split, text.size() - split, out.data() + kept, pending);
            out.resize(kept);
            ASSERT_EQ(out, expected) << '"' << text << "\" split " << split;
            std::string in_place = text;
            compose_accents(in_place);
            ASSERT_EQ(in_place, expected) << '"' << text << '"';
        }
    }
}

// The scanner takes its text a line at a time; input_next_line must hand
// over exactly what as many calls of input_next_char would.
TEST(InputNextLine, TakesWhatInputNextCharWouldGiveUpToALineEnd) {
    struct LineCase {
        std::string text;
        int limit;
        std::string taken;
    } const cases[] = {
        {"een\ntwee\n", 100, "een\n"},
        {"\nrest", 100, "\n"},
        {"geen einde", 100, "geen einde"},
        {"afgekapt\n", 4, "afge"},
        {"precies\n", 8, "precies\n"},
        {"", 100, ""},
        {"iets", 0, ""},
        {std::string("a\0b\rc\nd", 7), 100, std::string("a\0b\rc\n", 6)},
    };
    auto& s = translation_state;
    for (const auto& c : cases) {
        std::string text = c.text;
        s.input_begin = s.input_cursor = text.data();
        s.input_end = text.data() + text.size();
        char into[128] = {};
        const int count = input_next_line(into, c.limit);
        EXPECT_EQ(std::string(into, static_cast<size_t>(count)), c.taken) << c.text;
        std::string rest;
        for (int ch = input_next_char(); ch != END_OF_INPUT; ch = input_next_char()) rest.push_back(static_cast<char>(ch));
        EXPECT_EQ(c.taken + rest, c.text);
    }
    s.input_begin = s.input_cursor = s.input_end = nullptr;
}

}  // namespace
