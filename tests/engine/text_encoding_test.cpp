// The engine's codecs: Windows-1252 with its own table for 0x80-0x9F, and
// strict UTF-8.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "translate.h"

namespace {

// All 256 bytes go through as one string, so the size check pins one character to each byte, NUL
// and the control bytes included. Encoding must then undo the decoding exactly.
TEST(Windows1252Test, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const auto text = decode_windows_1252(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(encode_windows_1252(text), all);
}

// Outside 0x80 to 0x9F the rows keep the byte's own number, as 0xE2 becomes U+00E2. Inside it 0x80
// becomes U+20AC, while 0x81, 0x8D, 0x8F, 0x90 and 0x9D still keep theirs.
TEST(Windows1252Test, MapsTheHighControlRangeByItsOwnTable) {
    const struct {
        unsigned char byte;
        char32_t character;
    } cases[] = {
        {0x00, U'\0'},      {0x41, U'A'},       {0x7F, U'\u007F'},  {0x80, U'\u20AC'}, {0x81, U'\u0081'},
        {0x8A, U'\u0160'},  {0x8D, U'\u008D'},  {0x8F, U'\u008F'},  {0x90, U'\u0090'}, {0x91, U'\u2018'},
        {0x93, U'\u201C'},  {0x9D, U'\u009D'},  {0x9F, U'\u0178'},  {0xA0, U'\u00A0'}, {0xE2, U'\u00E2'},
        {0xFF, U'\u00FF'},
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(decode_windows_1252(byte), std::u32string(1, c.character)) << int(c.byte);
        EXPECT_EQ(encode_windows_1252(std::u32string(1, c.character)), byte) << int(c.byte);
    }
}

// U+0080 fails although a byte 0x80 exists, because that byte stands for U+20AC. One such
// character after "ab" makes the whole result nullopt, so no encoded beginning comes back.
TEST(Windows1252Test, EncodingFailsForCharactersWithoutAByte) {
    for (const char32_t c : {U'\u0080', U'\u0083', U'\u0100', U'\u2028', U'\u4E2D', U'\U0001F600'}) {
        EXPECT_EQ(encode_windows_1252(std::u32string(U"ab") + c), std::nullopt) << unsigned(c);
    }
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string text;  // for valid cases
};

// The explicit length 3 in the Nul row keeps the b; without it the literal would end at its zero.
const Utf8Case kValid[] = {
    {"Empty", "", U""},
    {"Ascii", "water\n", U"water\n"},
    {"Nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    {"TwoBytes", "\xC3\xA9", U"\u00E9"},
    {"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
    {"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"SmallestOfEachLength", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", U"\u0080\u0800\U00010000"},
    {"AroundTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"ByteOrderMarkKept", "\xEF\xBB\xBFx", U"\uFEFFx"},
};

// The overlong rows spell a number in more bytes than it needs: C1 BF would give 0x7F, which fits
// in one byte. F4 90 80 80 would give 0x110000, one past the last code point.
const Utf8Case kInvalid[] = {
    {"OverlongNul", "\xC0\x80", U""},
    {"OverlongTwoBytes", "\xC1\xBF", U""},
    {"OverlongThreeBytes", "\xE0\x9F\xBF", U""},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", U""},
    {"Surrogate", "\xED\xA0\x80", U""},
    {"AboveLastCodePoint", "\xF4\x90\x80\x80", U""},
    {"LeadF5", "\xF5\x80\x80\x80", U""},
    {"LeadFF", "\xFF", U""},
    {"LoneContinuation", "a\x80", U""},
    {"Truncated", "\xE2\x82", U""},
    {"NonContinuation", "\xC3\x41", U""},
    {"Windows1252Text", "caf\xE9", U""},
};

TEST(Utf8Test, ValidTextDecodesAndEncodesBack) {
    for (const auto& c : kValid) {
        EXPECT_TRUE(is_valid_utf8(c.bytes)) << c.name;
        EXPECT_EQ(decode_utf8(c.bytes), c.text) << c.name;
        EXPECT_EQ(encode_utf8(c.text), c.bytes) << c.name;
    }
}

TEST(Utf8Test, InvalidTextIsRejected) {
    for (const auto& c : kInvalid) {
        EXPECT_FALSE(is_valid_utf8(c.bytes)) << c.name;
        // With text on both sides, the Truncated row meets a space where its third byte belongs,
        // not the end of the input.
        EXPECT_FALSE(is_valid_utf8("ok " + c.bytes + " ok")) << c.name;
        EXPECT_THROW(decode_utf8(c.bytes), std::invalid_argument) << c.name;
    }
}

TEST(Utf8Test, EncodingRefusesWhatUtf8CannotHold) {
    // These are both ends of the surrogate range and the first number past U+10FFFF. The refusal
    // is an exception here, where encode_windows_1252 returns nullopt.
    for (const char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        EXPECT_THROW(encode_utf8(std::u32string(1, c)), std::invalid_argument) << unsigned(c);
    }
}

}  // namespace
