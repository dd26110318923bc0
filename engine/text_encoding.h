// The engine's own pieces of the two text encodings, for the codecs that
// work a character at a time (the streaming file translation and the
// Unicode bridge), and the facts they share about what the 8-bit engine can
// take: which bytes it cannot take as themselves, and the two stand-in bytes
// that carry every other character through it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The characters of the bytes 0x80 to 0x9F. The five bytes Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls
// of the same value, so that every byte survives a decode and encode.
inline constexpr std::array<char32_t, 32> kWindows1252HighControlRange = {
    U'\u20AC', U'\u0081', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\u008D', U'\u017D', U'\u008F',
    U'\u0090', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\u009D', U'\u017E', U'\u0178',
};

// The character of a Windows-1252 byte.
constexpr char32_t windows_1252_char(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? kWindows1252HighControlRange[b - 0x80] : char32_t{b};
}

constexpr bool is_utf8_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// decode_utf8_char out of line, for any sequence; decode_utf8_char hands it
// what it does not decode in line (three and four bytes, and whatever is
// invalid or cut off).
size_t decode_long_utf8_char(std::string_view bytes, size_t pos, char32_t& out);

// Decodes the UTF-8 sequence starting at bytes[pos]; returns its length, or
// 0 when it is not valid UTF-8 (or is cut off by the end of bytes). ASCII
// and the two-byte form (U+0080 to U+07FF, Latin-1's letters among them;
// from lead byte 0xC2 on it is never overlong) are decoded in line.
inline size_t decode_utf8_char(std::string_view bytes, size_t pos, char32_t& out) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead < 0xE0 && pos + 1 < bytes.size()) {
        const auto next = static_cast<unsigned char>(bytes[pos + 1]);
        if (!is_utf8_continuation(next)) return 0;
        out = static_cast<char32_t>(((lead & 0x1F) << 6) | (next & 0x3F));
        return 2;
    }
    return decode_long_utf8_char(bytes, pos, out);
}

// The length a UTF-8 sequence with this lead byte has, 0 for no lead byte.
constexpr size_t utf8_sequence_length(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

// The Windows-1252 byte of a character, if it has one.
std::optional<unsigned char> windows_1252_byte(char32_t c);

// The bytes the engine cannot take as themselves: NUL (it would end the
// text) and the five bytes Windows-1252 leaves undefined, two of which are
// the stand-ins. Only NUL is ASCII.
inline constexpr std::array<unsigned char, 6> kBytesEngineCannotTake = {0x00, 0x81, 0x8D, 0x8F, 0x90, 0x9D};

constexpr bool engine_cannot_take(unsigned char b) {
    for (const unsigned char refused : kBytesEngineCannotTake) {
        if (b == refused) return true;
    }
    return false;
}

// The two stand-in bytes, used in turn for consecutive carried characters.
inline constexpr unsigned char kStandIns[2] = {0x81, 0x8D};

constexpr bool is_stand_in(unsigned char b) { return b == kStandIns[0] || b == kStandIns[1]; }

// The engine byte of a character, 0 when it has to be carried: NUL, the C1
// controls (in Windows-1252 U+0081, U+008D, ... stand for the undefined
// bytes, which are carried) and every character without a byte.
inline unsigned char engine_byte(char32_t c) {
    if (c < 0x100) return (c != 0 && c < 0x80) || c >= 0xA0 ? static_cast<unsigned char>(c) : 0;
    return windows_1252_byte(c).value_or(0);
}
