// translate_text and the operations through which the scanner reaches the
// text: the input source, the output sink with its caret rule, and the
// composition of accent notation into Latin-1 letters.
#include "pipeline.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "translate.h"
#include "translation_state.h"

TranslationState translation_state;

namespace {

std::function<void()> user_word_loader;

constexpr std::string_view kAccentMarkers = "':^`~";
constexpr std::string_view kAccentLetters = "AEIOUNaeioun";

// Latin-1 code of marker x letter (letters in kAccentLetters order), 0 when
// the pair is no code. Forty-six codes.
constexpr unsigned char kAccentCodes[5][12] = {
    {193, 201, 205, 211, 218, 0, 225, 233, 237, 243, 250, 0},    // ' acute
    {196, 203, 207, 214, 220, 0, 228, 235, 239, 246, 252, 0},    // : diaeresis
    {194, 202, 206, 212, 219, 0, 226, 234, 238, 244, 251, 0},    // ^ circumflex
    {192, 200, 204, 210, 217, 0, 224, 232, 236, 242, 249, 0},    // ` grave
    {195, 0, 0, 213, 0, 209, 227, 0, 0, 245, 0, 241},            // ~ tilde
};

// The code a marker and the character after it form, or 0.
unsigned char accent_code(char marker, char letter) {
    const auto m = kAccentMarkers.find(marker);
    const auto l = kAccentLetters.find(letter);
    if (m == std::string_view::npos || l == std::string_view::npos) return 0;
    return kAccentCodes[m][l];
}

bool is_trailing_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void trim_trailing_white_space(std::string& text) {
    auto end = text.size();
    while (end > 0 && is_trailing_space(text[end - 1])) --end;
    text.resize(end);
}

}  // namespace

void set_user_word_loader(std::function<void()> loader) { user_word_loader = std::move(loader); }

TranslationOutcome translate_text(std::string& text) {
    auto& s = translation_state;
    text.resize(std::strlen(text.c_str()));  // the engine's text ends at its first NUL
    text.push_back(' ');

    clear_word_tables();
    load_builtin_words();
    s.output.chars.clear();
    s.output.chars.reserve(2 * text.size());
    if (user_word_loader) user_word_loader();

    s.input_begin = text.data();
    s.input_cursor = text.data();
    s.input_end = text.data() + text.size();

    begin_word_start();
    const bool stopped = yylex() == SCAN_STOPPED;

    std::string result = std::move(s.output.chars);
    s.output.chars = std::string();
    compose_accents(result);
    if (stopped) {
        // The failing match and everything after it come back untouched.
        const auto taken = static_cast<long>(s.input_cursor - s.input_begin);
        const auto rest_start = static_cast<size_t>(taken - scanner_unconsumed_count());
        result.append(text, rest_start, text.size() - 1 - rest_start);
    }
    s.input_begin = s.input_cursor = s.input_end = nullptr;

    trim_trailing_white_space(result);
    text = std::move(result);
    return stopped ? TranslationOutcome::ScannerLimit : TranslationOutcome::Complete;
}

int input_next_char() {
    auto& s = translation_state;
    if (s.input_cursor == nullptr || s.input_cursor == s.input_end) return END_OF_INPUT;
    return static_cast<unsigned char>(*s.input_cursor++);
}

void emit_char(int c) {
    auto& s = translation_state;
    if (c == '^' && s.last_stored_char == '^') return;
    s.output.chars.push_back(static_cast<char>(c));
    s.last_stored_char = static_cast<unsigned char>(c);
}

void emit_prefix(const char* text, int n) {
    for (int i = 0; i < n; ++i) emit_char(static_cast<unsigned char>(text[i]));
}

void emit_string(const char* text) {
    if (text == nullptr) return;
    while (*text != '\0') emit_char(static_cast<unsigned char>(*text++));
}

void compose_accents(std::string& text) {
    std::string composed;
    composed.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (kAccentMarkers.find(c) == std::string_view::npos) {
            composed.push_back(c);
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (const auto code = accent_code(c, next)) {
            composed.push_back(static_cast<char>(code));
            ++i;
        }
        // A marker that forms no code is dropped; the next one is examined anew.
    }
    text = std::move(composed);
}

int end_of_input_answer() { return 1; }
