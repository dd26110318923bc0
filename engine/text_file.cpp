// Decoding and encoding whole text files, choosing the encoding by content.
#include "text_file.h"

#include "translate.h"

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}

TextFile decode_text_file(std::string_view bytes) {
    TextFile file;
    if (!is_valid_utf8(bytes)) {
        file.encoding = FileEncoding::Windows1252;
        file.text = decode_windows_1252(bytes);
        return file;
    }
    file.byte_order_mark = bytes.starts_with(kByteOrderMark);
    if (file.byte_order_mark) bytes.remove_prefix(kByteOrderMark.size());
    file.text = decode_utf8(bytes);
    return file;
}

std::optional<std::string> encode_text_file(const TextFile& file) {
    if (file.encoding == FileEncoding::Windows1252) return encode_windows_1252(file.text);
    std::string bytes = file.byte_order_mark ? std::string(kByteOrderMark) : std::string();
    return bytes += encode_utf8(file.text);
}
