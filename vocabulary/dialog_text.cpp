// Trimming and the Windows-1252 edge of the dialogs' texts.
#include "dialog_text.h"

#include "translate.h"

namespace {

bool is_white_space(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool is_unusable(char32_t c) {
    // The view borrows the parameter itself, so one character is encoded without building a
    // string.
    return c == 0 || (c >= 0x80 && c <= 0x9F) || !encode_windows_1252(std::u32string_view(&c, 1));
}

}  // namespace

QString trim_white_space(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && is_white_space(text[first]))
        ++first;
    // Stopping at `first` leaves all-white text with an empty range; for " a " the loops end at 1
    // and 2, giving "a".
    while (end > first && is_white_space(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}

std::optional<char32_t> first_unusable_character(const QString& text) {
    // Whole code points are tested, so a surrogate pair counts as one character.
    for (const char32_t c : text.toStdU32String())
        if (is_unusable(c))
            return c;
    return std::nullopt;
}

std::optional<std::string> engine_bytes(const QString& text) {
    // This also refuses NUL and C1 controls, whatever the encoder makes of them.
    if (first_unusable_character(text))
        return std::nullopt;
    return encode_windows_1252(text.toStdU32String());
}

QString from_engine_bytes(const std::string& bytes) {
    return QString::fromStdU32String(decode_windows_1252(bytes));
}
