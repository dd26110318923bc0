// Decoding and encoding whole text files, choosing the encoding by content.
#include "text_file.h"

#include "translate.h"

// One invalid sequence anywhere makes the whole file Windows-1252; pure ASCII and an empty file
// count as UTF-8. Decoding keeps the form beside the text, so encoding can restore it.
TextFileForm text_file_form(std::string_view bytes) {
    if (!is_valid_utf8(bytes)) return {FileEncoding::Windows1252, false};
    return {FileEncoding::Utf8, bytes.starts_with(kUtf8ByteOrderMark)};
}

TextFile decode_text_file(std::string_view bytes) {
    const TextFileForm form = text_file_form(bytes);
    bytes.remove_prefix(form.text_start());
    return {form.encoding, form.byte_order_mark,
            form.encoding == FileEncoding::Utf8 ? decode_utf8(bytes) : decode_windows_1252(bytes)};
}

std::optional<std::string> encode_text_file(const TextFile& file) {
    // Only this branch can return nullopt; the UTF-8 one throws on a code point it cannot encode.
    if (file.encoding == FileEncoding::Windows1252) return encode_windows_1252(file.text);
    std::string bytes = file.byte_order_mark ? std::string(kUtf8ByteOrderMark) : std::string();
    return bytes += encode_utf8(file.text);
}
