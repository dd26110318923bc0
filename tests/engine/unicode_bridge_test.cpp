// The Unicode bridge: every character the 8-bit engine cannot hold comes back
// in order and in place, with and without the trace directives switched on.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "translate.h"

namespace {

using namespace std::string_literals;

// The characters the bridge has to carry past the engine.
bool is_carried(char32_t c) {
    // NUL has a byte of its own, so the encoding test below would not count it as carried.
    if (c == 0) return true;
    const auto byte = encode_windows_1252(std::u32string(1, c));
    if (!byte) return true;
    const auto b = static_cast<unsigned char>((*byte)[0]);
    // These five bytes encode without failing, from the control characters of the same number, yet
    // they count as carried too.
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Order and repeats are kept, so comparing this for input and output shows a lost, moved or
// doubled character alike.
std::u32string carried_of(const std::u32string& text) {
    std::u32string out;
    for (const char32_t c : text)
        if (is_carried(c)) out.push_back(c);
    return out;
}

// Only neighbours are merged: A A B A becomes A B A. A character that comes back later in the text
// therefore still shows up as a difference.
std::u32string without_repeats(const std::u32string& text) {
    std::u32string out;
    for (const char32_t c : text)
        if (out.empty() || out.back() != c) out.push_back(c);
    return out;
}

std::string utf8(const std::u32string& text) { return encode_utf8(text); }

// The engine's trace switches are program-wide; every test leaves them off.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_user_word_source(nullptr);
        switch_traces_off();
    }
    void TearDown() override { switch_traces_off(); }

    // The switches outlast a call, so a text of nothing but directives is enough to clear them.
    // Its translation is thrown away.
    static void switch_traces_off() {
        std::string off = "#%-d\n#%-l\n#%-s\n";
        translate_text(off);
    }
    // The text is taken by value because translate_unicode rewrites its argument; the caller keeps
    // the original to compare with.
    static std::u32string translated(std::u32string text) {
        EXPECT_EQ(translate_unicode(text), TranslationOutcome::Complete);
        return text;
    }
};

struct BridgeCase {
    const char* name;
    std::u32string text;        // carried characters all different
    std::u32string untraced;    // the translation without trace; empty: not checked
};

// U+4E00 divides by 3, so the first character is followed by " water ", the second by nothing and
// the third by "naar". That gives both lone characters and adjacent pairs, 300 different ones in
// all, more than a byte has values.
std::u32string many_carried() {
    std::u32string text;
    for (char32_t c = U'\u4E00'; c < U'\u4E00' + 300; ++c) {
        text += c;
        text += (c % 3 == 0) ? U" water " : (c % 3 == 1) ? U"" : U"naar";
    }
    return text;
}

const BridgeCase kCases[] = {
    {"Emoji", U"water \U0001F600 maar", U"wat\u00E2h \U0001F600 maah"},
    {"Cjk", U"\u4E2D\u6587 water \u65E5\u672C", U"\u4E2D\u6587 wat\u00E2h \u65E5\u672C"},
    {"CombiningMarks", U"cafe\u0301 wate\u0300r n\u0303aar water", U""},
    {"CurlyQuotesAndEuro", U"\u201Cwater\u201D \u20AC5 \u2018maar\u2019 \U0001F600 water",
     U"\u201Cwater\u201D \u20AC5 \u2018maar\u2019 \U0001F600 wat\u00E2h"},
    {"C1Controls", U"\u0081water\u008D \u0085 \u009D\u008F\u0090 maar", U""},
    {"Nul", U"a\0x water"s, U"a\0x wat\u00E2h"s},
    {"InTags", U"<b \U0001F600 title=\"\u4E2D\">water</b> <i \u65E5\n\u672C>", U""},
    {"InOptionDirective", U"#%+\U0001F600\nwater", U"#%+\U0001F600\nwat\u00E2h"},
    {"AfterAccentMarkers", U"'\U0001F600 ^\u4E2D `\u65E5 :\u672C ~\u6587", U""},
    {"AdjacentRun", U"\U0001F600\u4E2D\u65E5\u672C\u6587\U0001F389 water",
     U"\U0001F600\u4E2D\u65E5\u672C\u6587\U0001F389 wat\u00E2h"},
    {"AtBothEnds", U"\U0001F600 water \u4E2D", U"\U0001F600 wat\u00E2h \u4E2D"},
    {"NonCharactersAndByteOrderMark", U"\uFFFF water \U0010FFFF \uFEFF", U"\uFFFF wat\u00E2h \U0010FFFF \uFEFF"},
    {"ManyCarried", many_carried(), U""},
};

// No trace, each trace alone, then all three together. The newline ends each directive before the
// case's own text begins.
const char* const kTraceModes[] = {"", "#%+d\n", "#%+l\n", "#%+s\n", "#%+d\n#%+l\n#%+s\n"};

TEST_F(BridgeTest, UntracedTranslationKeepsCarriedCharactersInPlace) {
    for (const auto& c : kCases) {
        const auto out = translated(c.text);
        EXPECT_EQ(carried_of(out), carried_of(c.text)) << c.name;
        if (!c.untraced.empty()) {
            EXPECT_EQ(utf8(out), utf8(c.untraced)) << c.name;
        }
    }
}

TEST_F(BridgeTest, EveryCarriedCharacterSurvivesOnceInOrderUnderEveryTrace) {
    for (const char* mode : kTraceModes) {
        // Only the rule trace echoes a match, so only it may show one twice.
        const bool echoes = std::string(mode).find('d') != std::string::npos;
        for (const auto& c : kCases) {
            // Without this the directives of the previous mode would still be in force, and the
            // limit chosen by echoes would be wrong.
            switch_traces_off();
            const auto expected = carried_of(c.text);
            const auto out = carried_of(translated(decode_utf8(mode) + c.text));
            EXPECT_EQ(without_repeats(out), expected) << c.name << " with " << mode;
            // Merging neighbours hides how often a character was repeated: three in a row would
            // pass the check above. The count limits that to two with the rule trace and to one
            // without it.
            std::map<char32_t, int> seen;
            for (const char32_t ch : out) ++seen[ch];
            for (const auto& [ch, count] : seen) {
                EXPECT_LE(count, echoes ? 2 : 1) << c.name << " with " << mode << ": U+" << std::hex
                                                 << unsigned(ch);
            }
        }
    }
}

// With the rule trace each character appears in its echo and again as output, so two equal ones
// give four. The closing echo shows a space that the input does not hold and that is not in the
// output either.
TEST_F(BridgeTest, RuleTraceEchoOfARepeatedCharacter) {
    EXPECT_EQ(utf8(translated(U"#%+d\n\U0001F600\U0001F600")),
              utf8(U"[.(\U0001F600)]\U0001F600[.(\U0001F600)]\U0001F600[.( )]"));
    // The rule trace would otherwise add its echoes to the line trace expected next.
    switch_traces_off();
    EXPECT_EQ(utf8(translated(U"#%+l\n\U0001F600\U0001F600")), utf8(U" 2172\U0001F600 2172\U0001F600 2167"));
    switch_traces_off();
    EXPECT_EQ(utf8(translated(U"\U0001F600\U0001F600 \U0001F600")), utf8(U"\U0001F600\U0001F600 \U0001F600"));
}

TEST_F(BridgeTest, TraceSwitchedOnThroughTheBridgeStaysOn) {
    // Only the switch matters here; the second call has no directive in its text and must still
    // show the trace.
    translated(U"#%+l\n");
    EXPECT_EQ(utf8(translated(U"\u4E2D")), utf8(U" 2172\u4E2D 2167"));
}

TEST_F(BridgeTest, Utf8EntryTranslatesAndRejectsInvalidText) {
    // The newline at the end is not in the expected result.
    std::string text = "water \xF0\x9F\x98\x80\n";
    EXPECT_EQ(translate_utf8(text), TranslationOutcome::Complete);
    EXPECT_EQ(text, "wat\xC3\xA2h \xF0\x9F\x98\x80");

    // A lone E9 is a lead byte without its continuation bytes. The call must throw before it
    // touches the argument, which the last check compares with the original bytes.
    std::string invalid = "caf\xE9";
    EXPECT_THROW(translate_utf8(invalid), std::invalid_argument);
    EXPECT_EQ(invalid, "caf\xE9");
}

TEST_F(BridgeTest, ScannerLimitKeepsTheCarriedRest) {
    // A tag with no end on its line grows one match past the scanner's limit.
    const std::u32string text = U"\U0001F600 water <" + std::u32string(9000, U'x') + U"\u4E2D\u65E5 maar";
    auto out = text;
    // The run stops inside the long tag, yet the two carried characters behind the 9000 letters
    // must still come out. The beginning must already be translated, up to the opening bracket.
    EXPECT_EQ(translate_unicode(out), TranslationOutcome::ScannerLimit);
    EXPECT_EQ(carried_of(out), carried_of(text));
    EXPECT_TRUE(out.starts_with(U"\U0001F600 wat\u00E2h <"));
}

}  // namespace
