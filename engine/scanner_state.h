// The matching engine's state: its buffer, the current match's position and
// the automaton's history, with the sizes they are built to. Data only; the
// operations are in scanner.h.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

// Start conditions.
enum StartCondition { INITIAL = 0, WORD_START = 1, IN_WORD = 2, IN_TAG = 3 };

// yytext holds a match of at most YYLMAX - 1 characters and its NUL.
constexpr int YYLMAX = 8192;

// yylex returns this instead of 0 when a fatal condition stopped the scan.
constexpr int SCAN_STOPPED = -2;

// The ScanBuffer holds at most this many characters of text, then two NUL
// end markers.
constexpr int SCAN_BUFFER_TEXT = 16384;
// A refill brings in one line, or this many characters of a longer one.
constexpr int SCAN_REFILL_MAX = 8192;
// Bytes after the end markers that a short match's fixed-size copy may read.
constexpr int SCAN_COPY_SLACK = 16;
// One automaton state per scanned character, and the start state.
constexpr int STATE_HISTORY_SIZE = SCAN_BUFFER_TEXT + 2;

// ScannerState::span_end outside a span: past every position.
constexpr int kNoSpan = INT_MAX;

// The scanner's state but for the current match (yytext and yyleng below).
struct ScannerState {
    int start_condition = INITIAL;

    // The ScanBuffer: text in [0, buffered), end markers right after it.
    // Everything before match_start has been consumed.
    char buffer[SCAN_BUFFER_TEXT + 2 + SCAN_COPY_SLACK] = {};
    int buffered = 0;
    int match_start = 0;
    int match_length = 0;  // what the current match consumes; peeks start after it
    // A refill found no more input while text was pending: the input has
    // ended, do not ask input_next_char again in this scan.
    bool input_ended = false;
    long unconsumed_after_stop = 0;
    std::string unconsumed_text;  // after a stop: the text from the failing match on
    const char* stop_message = nullptr;  // after a stop: why; cleared as each translation starts
    // Set by a rule's length filter or by its action through
    // scanner_limit_rule while the candidates of one position are offered;
    // rule 0 is no rule.
    int offered_rule = 0;  // the rule whose action runs
    int limited_rule = 0;
    std::uint64_t limited_lengths = 0;

    // The scan of the current match ran through a loop state's run: every
    // length from loop_from to loop_to is in loop_state and is not recorded
    // in state_history. loop_from is INT_MAX when it did not.
    int loop_from = 0;
    int loop_to = 0;
    int loop_state = 0;
    // A run of a loop state seen by an earlier scan: entered at buffer
    // position run_entry, it went on to run_end (a character the state does
    // not go back to itself on). Entered again anywhere in between, it ends
    // there too.
    int run_state = -1;
    int run_entry = 0;
    int run_end = 0;
    // The same for the repeated byte set of set rule set_run_rule (a bit
    // number of the set rule masks, -1 for none): the run that starts at
    // buffer position set_run_start ends at set_run_end.
    int set_run_rule = -1;
    int set_run_start = 0;
    int set_run_end = 0;
    // Where the span that the rule set's span shortcut asked the scanner to
    // take ends (see SpanTake); kNoSpan outside one.
    int span_end = kNoSpan;
    // Nothing has happened since the span began that makes it depend on more
    // than its own text, or passes its output on: no peek past it, no match
    // where one may read past it, no next chunk of input taken.
    bool span_clean = false;
    // The span's note for the shortcut (SpanDone): the automaton's state at
    // the span's end, or kNoState where the scan at its start ended inside it.
    int span_note = 0;
    // A word found after a known span, from buffer position next_word_start
    // to next_word_end (the first byte after it): the shortcut's question at
    // that position says so. next_word_start is -1 for none; positions move
    // with the text, so a move drops it.
    int next_word_start = -1;
    int next_word_end = 0;
    // The state reached after each character scanned for the current match.
    std::int16_t state_history[STATE_HISTORY_SIZE] = {};
};

// The current match, as rule actions and the emitting operations see it.
// Actions may shorten yytext in place; yyleng keeps the match's length.
// They stand on their own, as in lex, so that every action reaches them at
// a fixed address.
extern char yytext[YYLMAX];
extern int yyleng;
