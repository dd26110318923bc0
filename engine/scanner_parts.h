// What the two walks over a rule set share (scanner.cpp): the ScanBuffer,
// the current match and the fatal conditions. Only the scanner's own files
// include this header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "compiled_rules.h"
#include "output_stage.h"
#include "scanner_state.h"
#include "translation_state.h"

extern const char kTokenTooLarge[];
extern const char kBufferOverflow[];

// What a scan reports instead of a length.
constexpr int kEndOfInput = -1;
constexpr int kBufferFull = -2;
// scan_outcome's answer when the scan goes on.
constexpr int kScanGoesOn = 1;

inline ScannerState& scanner() { return translation_state.scanner; }

// Empties the buffer, ready for the next scan.
void empty_scan_buffer(ScannerState& s);
// Moves the text from the first character of the current match to the
// front of the buffer; what lay before it has been consumed. Positions the
// engine's shortcuts keep are dropped or moved with it.
void keep_pending_text(ScannerState& s);

// Where a scan of `length` characters from the current position, now in
// `state`, has no transition for the next character: kReadOn when that
// character is an end marker, the automaton could go on and the buffer has
// been refilled; else what the scan reports (the length, kEndOfInput or
// kBufferFull).
constexpr int kReadOn = -3;
int scan_stops_at(const CompiledRules& rules, int length, int state);

// At the end of the buffered text, while the input goes on: the refill
// that every scan from here makes before its first step, made before the
// shortcuts look at the next character. A line's first word then meets
// them as every other word does.
void refill_at_end_of_text();

// Reports a fatal condition and keeps the text from the failing match on
// for scanner_unconsumed_text; returns SCAN_STOPPED.
int stop_scan(const char* message);

// After a scan from the current position that returned `longest`:
// kScanGoesOn when there is something to match, else what yylex returns
// (0 at the end of the input, which empties the buffer, or SCAN_STOPPED
// when the buffer is full).
int scan_outcome(int longest);

// Makes the `length` characters from the current position the current
// match (yytext, yyleng).
inline void set_up_match(int length) {
    static_assert(SCAN_COPY_SLACK < YYLMAX);
    auto& s = scanner();
    // Most candidates are short; a copy of fixed size is far cheaper than
    // one of the exact length, and what it copies past the match is cut off.
    const char* const match = s.buffer + s.match_start;
    if (length <= SCAN_COPY_SLACK) std::memcpy(yytext, match, SCAN_COPY_SLACK);
    else std::memcpy(yytext, match, static_cast<size_t>(length));
    yytext[length] = '\0';
    yyleng = length;
    s.match_length = length;
}

// No rule takes this character: it is copied, as lex's default rule does.
inline void copy_unmatched_char() {
    set_up_match(1);
    emit_prefix(yytext, 1);
    scanner().match_start += 1;
}

// Whether state `state` carries the head end of trailing-context rule `rule`.
inline bool head_ends_in(const CompiledRules& rules, int state, int rule) {
    if (rule < 63) return (rules.head_end_mask[state] >> rule) & 1u;
    const auto* begin = rules.high_head_ends + rules.high_head_begin[state];
    const auto* end = rules.high_head_ends + rules.high_head_begin[state + 1];
    return std::find(begin, end, rule) != end;
}

// The current start condition, INITIAL for one the rule set does not have.
inline int current_condition(const CompiledRules& rules) {
    // One unsigned compare: a negative condition is above every count.
    const int condition = scanner().start_condition;
    return static_cast<unsigned>(condition) < static_cast<unsigned>(rules.condition_count) ? condition : INITIAL;
}
