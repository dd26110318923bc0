// The two text encodings the engine meets: Windows-1252, its own 8-bit code
// page, and UTF-8, the encoding of Linux text. Strict UTF-8: overlong forms,
// surrogates and code points above U+10FFFF are invalid.
#include <array>
#include <stdexcept>

#include "text_encoding.h"
#include "translate.h"

namespace {

// The characters of the bytes 0x80 to 0x9F. The five bytes Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls
// of the same value, so that every byte survives a decode and encode.
constexpr std::array<char32_t, 32> kHighControlRange = {
    U'\u20AC', U'\u0081', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\u008D', U'\u017D', U'\u008F',
    U'\u0090', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\u009D', U'\u017E', U'\u0178',
};

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

size_t decode_utf8_char(std::string_view bytes, size_t pos, char32_t& out) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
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
    if (bytes.size() - pos < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[pos + i]);
        if (!is_continuation(b)) return 0;
        out = (out << 6) | (b & 0x3F);
    }
    if (out < smallest || out > kLastCodePoint || is_surrogate(out)) return 0;
    return length;
}

std::optional<unsigned char> windows_1252_byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] == c) return static_cast<unsigned char>(0x80 + i);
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
        if (c > kLastCodePoint || is_surrogate(c)) {
            throw std::invalid_argument("text holds a code point UTF-8 cannot encode");
        }
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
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
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text.push_back(b >= 0x80 && b < 0xA0 ? kHighControlRange[b - 0x80] : char32_t{b});
    }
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
