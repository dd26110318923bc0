// TranslationState: every piece of the engine's program-wide state, in one
// place. Each member's rules live with the operations that own it (named in
// the comments); the lifetimes across translate_text calls are noted here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "scanner.h"
#include "stress.h"
#include "word_tables.h"

// A growable run of bytes of our own, so that storing one byte is a
// compare, a store and an increment; growing (doubling) is out of line, and
// nothing is ever cut. Operations in pipeline.cpp.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(std::string_view text);
    ~ByteBuffer();

    void push(char c) {
        if (size_ == capacity_) grow(size_ + 1);
        bytes_[size_++] = c;
    }
    void append(const char* text, size_t n);
    void reserve(size_t n);
    void clear() { size_ = 0; }

    char* data() { return bytes_; }
    size_t size() const { return size_; }
    std::string_view view() const { return {bytes_, size_}; }
    operator std::string() const { return std::string(view()); }
    friend bool operator==(const ByteBuffer& buffer, std::string_view text) { return buffer.view() == text; }

private:
    [[gnu::noinline]] void grow(size_t at_least);

    char* bytes_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The output of one translation. It grows as needed, so nothing is ever cut;
// translate_text reserves twice the text's length up front.
struct OutputBuffer {
    ByteBuffer chars;
};

struct TranslationState {
    // Pipeline (pipeline.cpp). The input range is set by every call.
    const char* input_begin = nullptr;
    const char* input_cursor = nullptr;
    const char* input_end = nullptr;
    OutputBuffer output;           // created and released by every call
    unsigned char last_stored_char = 0;  // survives every call; never reset

    // Matching engine (scanner.cpp): buffer, match, start condition (the
    // current match's text, yytext and yyleng, stands apart in scanner.h).
    // The buffer is created by the first scan and emptied at the end of each.
    ScannerState scanner;
    int last_match_char = 0;       // survives calls; written by rule actions

    // Word tables (word_tables.cpp): emptied and rebuilt by every call.
    WordTable full_words;
    WordTable part_words;
    WordTable double_words;

    // Syllable stress model (stress.cpp): survives calls; reset only by
    // start_word when a whole-word lookup misses.
    StressRing stress_ring;
    int syllable_stressed = 0;
    int syllable_count = 0;
    bool in_vowel_group = false;
    int last_letter_kind = -1;
    int prev_letter_kind = -1;

    // Trace mode (trace.cpp): off at start, switched only by directives in
    // a translated text, never reset between calls.
    int trace_rules = 0;
    int trace_lines = 0;
    int trace_syllables = 0;
};

extern TranslationState translation_state;
