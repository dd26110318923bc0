// translate_text and the operations through which the scanner reaches the
// text: the input source, the output sink with its caret rule and its byte
// buffer, and the composition of accent notation into Latin-1 letters.
#include "pipeline.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "translate.h"
#include "translation_state.h"

TranslationState translation_state;

namespace {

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

// Byte -> its position in the given characters plus one, 0 for the others,
// so composition looks a character up instead of searching for it.
constexpr std::array<unsigned char, 256> position_table(std::string_view chars) {
    std::array<unsigned char, 256> table{};
    for (size_t i = 0; i < chars.size(); ++i) table[static_cast<unsigned char>(chars[i])] = static_cast<unsigned char>(i + 1);
    return table;
}

constexpr auto kMarkerPosition = position_table(kAccentMarkers);
constexpr auto kLetterPosition = position_table(kAccentLetters);

// The code the marker at position `marker` (plus one) and the character
// after it form, or 0.
unsigned char accent_code(unsigned marker, char letter) {
    const unsigned l = kLetterPosition[static_cast<unsigned char>(letter)];
    return l == 0 ? 0 : kAccentCodes[marker - 1][l - 1];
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

TranslationOutcome translate_text(std::string& text) {
    auto& s = translation_state;
    text.resize(std::strlen(text.c_str()));  // the engine's text ends at its first NUL
    text.push_back(' ');

    refresh_word_tables();
    s.output.chars.clear();
    s.output.chars.reserve(2 * text.size());

    s.input_begin = text.data();
    s.input_cursor = text.data();
    s.input_end = text.data() + text.size();

    begin_word_start();
    const bool stopped = yylex() == SCAN_STOPPED;

    std::string result(s.output.chars.view());
    s.output.chars = ByteBuffer();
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

int input_next_line(char* into, int limit) {
    auto& s = translation_state;
    if (s.input_cursor == nullptr || limit <= 0) return 0;
    auto count = std::min(static_cast<size_t>(limit), static_cast<size_t>(s.input_end - s.input_cursor));
    if (const void* line_end = std::memchr(s.input_cursor, '\n', count))
        count = static_cast<size_t>(static_cast<const char*>(line_end) - s.input_cursor) + 1;
    std::memcpy(into, s.input_cursor, count);
    s.input_cursor += count;
    return static_cast<int>(count);
}

void emit_char(int c) {
    auto& s = translation_state;
    if (c == '^' && s.last_stored_char == '^') return;
    s.output.chars.push(static_cast<char>(c));
    s.last_stored_char = static_cast<unsigned char>(c);
}

namespace {

// emit_prefix of more than one character. Only a caret can be left out, so
// text without one is stored at once.
[[gnu::noinline]] void emit_several(const char* text, int n) {
    if (std::memchr(text, '^', static_cast<size_t>(n)) == nullptr) {
        auto& s = translation_state;
        s.output.chars.append(text, static_cast<size_t>(n));
        s.last_stored_char = static_cast<unsigned char>(text[n - 1]);
        return;
    }
    for (int i = 0; i < n; ++i) emit_char(static_cast<unsigned char>(text[i]));
}

}  // namespace

void emit_prefix(const char* text, int n) {
    if (n == 1) emit_char(static_cast<unsigned char>(text[0]));  // the usual copy of one character
    else if (n > 1) emit_several(text, n);
}

void emit_string(const char* text) {
    if (text == nullptr) return;
    while (*text != '\0') emit_char(static_cast<unsigned char>(*text++));
}

void compose_accents(std::string& text) {
    // The composed text is never longer, so it is written over the original.
    const size_t size = text.size();
    char* const chars = text.data();
    size_t kept = 0;
    for (size_t i = 0; i < size; ++i) {
        const char c = chars[i];
        const unsigned marker = kMarkerPosition[static_cast<unsigned char>(c)];
        if (marker == 0) {
            chars[kept++] = c;
            continue;
        }
        const char next = i + 1 < size ? chars[i + 1] : '\0';
        if (const auto code = accent_code(marker, next)) {
            chars[kept++] = static_cast<char>(code);
            ++i;
        }
        // A marker that forms no code is dropped; the next one is examined anew.
    }
    text.resize(kept);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        std::free(bytes_);
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

ByteBuffer& ByteBuffer::operator=(std::string_view text) {
    clear();
    append(text.data(), text.size());
    return *this;
}

ByteBuffer::~ByteBuffer() { std::free(bytes_); }

void ByteBuffer::append(const char* text, size_t n) {
    if (n == 0) return;
    if (capacity_ - size_ < n) grow(size_ + n);
    std::memcpy(bytes_ + size_, text, n);
    size_ += n;
}

void ByteBuffer::reserve(size_t n) {
    if (n <= capacity_) return;
    void* const bytes = std::realloc(bytes_, n);
    if (bytes == nullptr) throw std::bad_alloc();
    bytes_ = static_cast<char*>(bytes);
    capacity_ = n;
}

void ByteBuffer::grow(size_t at_least) { reserve(std::max({at_least, 2 * capacity_, size_t{64}})); }

int end_of_input_answer() { return 1; }
