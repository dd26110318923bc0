// The engine's own pieces of the two text encodings, for the codecs that
// work a character at a time (the streaming file translation).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Decodes the UTF-8 sequence starting at bytes[pos]; returns its length, or
// 0 when it is not valid UTF-8 (or is cut off by the end of bytes).
size_t decode_utf8_char(std::string_view bytes, size_t pos, char32_t& out);

// The length a UTF-8 sequence with this lead byte has, 0 for no lead byte.
constexpr size_t utf8_sequence_length(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

// The Windows-1252 byte of a character, if it has one.
std::optional<unsigned char> windows_1252_byte(char32_t c);
