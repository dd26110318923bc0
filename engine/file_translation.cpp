// Translation of a whole text file as it lies on disk: the encoding is
// decided by content (valid UTF-8, its byte-order mark set aside, else
// Windows-1252), the text goes through the Unicode bridge, and the result is
// written back in the input's own encoding with the input's own trailing
// white space, which the engine trims from its output.
#include <string>
#include <string_view>

#include "translate.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kTrailingWhiteSpace = " \t\n\v\f\r";

}  // namespace

TranslationOutcome translate_file_bytes(std::string& bytes) {
    const bool utf8 = is_valid_utf8(bytes);
    const std::string_view mark = utf8 && std::string_view(bytes).starts_with(kByteOrderMark) ? kByteOrderMark : "";
    const std::string_view body = std::string_view(bytes).substr(mark.size());
    // White space is ASCII, so its run at the end is the same in bytes as in
    // characters, whichever the encoding.
    const auto kept_end = body.find_last_not_of(kTrailingWhiteSpace) + 1;  // 0 when none
    const std::string trailing(body.substr(kept_end));

    auto text = utf8 ? decode_utf8(body) : decode_windows_1252(body);
    const auto outcome = translate_unicode(text);
    // Everything the bridge returns came from the input or from the
    // engine's Windows-1252 output, so the input's encoding can hold it.
    std::string result(mark);
    result += utf8 ? encode_utf8(text) : *encode_windows_1252(text);
    result += trailing;
    bytes = std::move(result);
    return outcome;
}
