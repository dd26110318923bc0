// Case-preserving emission: replacements are stored in lower case and come
// out with the capitalisation of the piece of source text they replace. Also
// the comparison of lower-case keys with source text.
#pragma once

#include <array>
#include <cstdint>

// The numbers are part of the interface: an upper-case test (1 or 0) may be
// passed directly as a mode.
enum CaseMode { CASE_LOWER = 0, CASE_CAPITAL = 1, CASE_UPPER = 2 };

// Character classes of the POSIX locale on byte values: only 'A'-'Z' and
// 'a'-'z' are letters; bytes 128-255 are never case-mapped.
constexpr bool is_ascii_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_ascii_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_ascii_letter(int c) { return is_ascii_upper(c) || is_ascii_lower(c); }
constexpr int to_ascii_upper(int c) { return is_ascii_lower(c) ? c - 'a' + 'A' : c; }
constexpr int to_ascii_lower(int c) { return is_ascii_upper(c) ? c - 'A' + 'a' : c; }
// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool is_white_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Byte -> the byte lowered, or a mark above every byte for white space and
// for NUL, so that the loops that compare and hash keys tell the usual
// character from the rare ones with one compare.
constexpr unsigned kWhiteSpaceMark = 0x100;
constexpr unsigned kEndMark = 0x101;
constexpr std::array<std::uint16_t, 256> kFoldedByte = [] {
    std::array<std::uint16_t, 256> bytes{};
    for (int c = 0; c < 256; ++c)
        bytes[c] = static_cast<std::uint16_t>(c == '\0' ? kEndMark : is_white_space(c) ? kWhiteSpaceMark : to_ascii_lower(c));
    return bytes;
}();

// Byte -> 0 to 25 for a letter of either case ('a' and 'A' are 0), -1 for
// any other byte.
constexpr std::array<signed char, 256> kLetterNumber = [] {
    std::array<signed char, 256> numbers{};
    for (int c = 0; c < 256; ++c) numbers[c] = static_cast<signed char>(is_ascii_letter(c) ? to_ascii_lower(c) - 'a' : -1);
    return numbers;
}();

// The capitalisation of a match (always the current match, yytext). A
// one-letter capital is decided by its neighbours: last_match_char, then
// the character after the match.
CaseMode case_mode_of(const char* text);

// Emits c in the mode; CASE_CAPITAL falls to CASE_LOWER after the first
// letter, so a leading apostrophe or accent mark does not use up the capital.
void emit_cased_char(int c, CaseMode& mode);
void emit_cased(const char* text, CaseMode mode);

// Emits a lower-case replacement in the case mode of the current match.
void emit_replacement(const char* text);

// Drops the last character of yytext in place and emits the rest in its own
// case mode.
void emit_match_but_last();

// True when text begins with the lower-case pattern, text lowered.
bool match_prefix_ci(const char* text, const char* pattern);

// Emits yytext with every occurrence of the lower-case pattern replaced.
void replace_in_match(const char* pattern, const char* replacement);

// True when text begins with key, the text lowered and its white space
// skipped. An empty key matches every text.
bool keys_equal(const char* key, const char* text);
