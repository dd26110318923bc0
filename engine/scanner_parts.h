// What the two walks over a rule set share (scanner.cpp): the ScanBuffer,
// the current match and the fatal conditions. Only the scanner's own files
// include this header.
#pragma once

#include <cstdint>

#include "compiled_rules.h"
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

enum class Refill { Read, NothingMore, Overflow };
// Brings in the next line (or SCAN_REFILL_MAX characters of a longer one)
// after the pending text.
Refill refill_scan_buffer(ScannerState& s);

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
void set_up_match(int length);
// No rule takes this character: it is copied, as lex's default rule does.
void copy_unmatched_char();

// Whether state `state` carries the head end of trailing-context rule `rule`.
bool head_ends_in(const CompiledRules& rules, int state, int rule);

// The current start condition, INITIAL for one the rule set does not have.
int current_condition(const CompiledRules& rules);
