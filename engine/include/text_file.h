// Text files as Linux holds them for us: UTF-8, with or without a byte-order
// mark, or Windows-1252 when the bytes are not valid UTF-8 (files from the
// old program). Used by the word file and the filter alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "translate.h"  // FileEncoding

// The byte-order mark a UTF-8 text file may begin with.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct TextFile {
    FileEncoding encoding = FileEncoding::Utf8;
    bool byte_order_mark = false;  // UTF-8 only; set aside, not part of text
    std::u32string text;
};

TextFile decode_text_file(std::string_view bytes);

// How decode_text_file reads the bytes, for a caller that decodes them into
// a text type of its own: the encoding, whether a byte-order mark is set
// aside, and how many bytes of the start that mark takes.
struct TextFileForm {
    FileEncoding encoding = FileEncoding::Utf8;
    bool byte_order_mark = false;
    size_t text_start() const { return byte_order_mark ? kUtf8ByteOrderMark.size() : 0; }
};
TextFileForm text_file_form(std::string_view bytes);

// The bytes of the file in its encoding. Fails only for Windows-1252, when
// the text holds a character that encoding has no byte for.
std::optional<std::string> encode_text_file(const TextFile& file);
