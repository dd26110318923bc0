// The two text encodings the engine meets: Windows-1252, its own 8-bit code
// page, and UTF-8, the encoding of Linux text. Strict UTF-8: overlong forms,
// surrogates and code points above U+10FFFF are invalid. Also what the
// engine refuses of a text: UTF-16 and UTF-32 by their byte-order mark, and
// the bytes it cannot take as themselves.
#include <algorithm>
#include <stdexcept>

#include "text_encoding.h"
#include "translate.h"

namespace {

// Converts whole texts between bytes and code points. Both UTF-8 readers step by the length
// decode_utf8_char returns, which comes from decode_long_utf8_char for whatever is not decoded in
// line; a length of 0 becomes false in is_valid_utf8 and an exception in decode_utf8. Decoding
// Windows-1252 cannot fail, but encoding it gives nullopt at the first character without a byte.
// No state is kept between calls.
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

// Needs pos < bytes.size(). The lead byte gives the length and the top bits, and each continuation
// byte adds six more: E2 82 AC goes 0x2, 0x82, 0x20AC. A return of 0 may leave a partial value in
// out.
size_t decode_long_utf8_char(std::string_view bytes, size_t pos, char32_t& out) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    size_t length;
    char32_t smallest;  // below it the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2, smallest = 0x80, out = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, smallest = 0x800, out = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, smallest = 0x10000, out = lead & 0x07;
    } else {
        return 0;
    }
    // Subtracting keeps the test free of overflow, and it must precede the loop, which reads up to
    // length - 1 bytes past pos.
    if (bytes.size() - pos < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[pos + i]);
        if (!is_utf8_continuation(b)) return 0;
        out = (out << 6) | (b & 0x3F);
    }
    // The bit patterns alone let these through: C0 80 gives 0, below 0x80; ED A0 80 gives the
    // surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (out < smallest || out > kLastCodePoint || is_surrogate(out)) return 0;
    return length;
}

std::optional<unsigned char> windows_1252_byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    // The index in the table is the offset from 0x80: U+20AC at 0 gives 0x80. U+0081 is found at 1
    // and gives 0x81, but U+0080 is not in the table and has no byte.
    for (size_t i = 0; i < kWindows1252HighControlRange.size(); ++i) {
        if (kWindows1252HighControlRange[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}


bool is_valid_utf8(std::string_view bytes) {
    char32_t ignored;
    for (size_t pos = 0; pos < bytes.size();) {
        const auto length = decode_utf8_char(bytes, pos, ignored);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::u32string decode_utf8(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size();) {
        char32_t c;
        const auto length = decode_utf8_char(bytes, pos, c);
        if (length == 0) throw std::invalid_argument("text is not valid UTF-8");
        text.push_back(c);
        pos += length;
    }
    return text;
}

std::string encode_utf8(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text) {
        // Tested before any byte is written, so the last branch below only sees values that fit
        // four bytes.
        if (c > kLastCodePoint || is_surrogate(c)) {
            throw std::invalid_argument("text holds a code point UTF-8 cannot encode");
        }
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 gives C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return bytes;
}

std::u32string decode_windows_1252(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (const char ch : bytes) text.push_back(windows_1252_char(static_cast<unsigned char>(ch)));
    return text;
}

std::optional<std::string> encode_windows_1252(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text) {
        const auto b = windows_1252_byte(c);
        if (!b) return std::nullopt;
        bytes.push_back(static_cast<char>(*b));
    }
    return bytes;
}

std::string wide_text_refusal(std::string_view start) {
    using namespace std::string_view_literals;
    std::string wide;
    // UTF-32 has to be tried first, since FF FE 00 00 also begins with UTF-16's FF FE. The sv
    // suffix keeps the NULs in the literals; a plain C string would end at the first.
    if (start.starts_with("\xFF\xFE\0\0"sv) || start.starts_with("\0\0\xFE\xFF"sv)) wide = "UTF-32";
    else if (start.starts_with("\xFF\xFE"sv) || start.starts_with("\xFE\xFF"sv)) wide = "UTF-16";
    if (wide.empty()) return {};
    return wide + " text; convert it to UTF-8 first (iconv -f " + wide + " -t UTF-8)";
}

bool engine_takes_bytes(std::string_view windows_1252) {
    return std::none_of(windows_1252.begin(), windows_1252.end(),
                        [](char b) { return engine_cannot_take(static_cast<unsigned char>(b)); });
}
