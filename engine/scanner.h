// The matching engine: runs a compiled rule set over the text of one
// translation with lex semantics (longest whole match, then rule number,
// REJECT, trailing context). It knows rules only by number.
#pragma once

// Start conditions.
enum StartCondition { INITIAL = 0, WORD_START = 1, IN_WORD = 2, IN_TAG = 3 };

// yytext holds a match of at most YYLMAX - 1 characters and its NUL.
constexpr int YYLMAX = 8192;

// yylex returns this instead of 0 when a fatal condition stopped the scan.
constexpr int SCAN_STOPPED = -2;

struct ScannerState {
    char yytext[YYLMAX] = {};
    int yyleng = 0;
    int start_condition = INITIAL;
};

// The current match, as rule actions and the emitting operations see it.
// Actions may shorten yytext in place; yyleng keeps the match's length.
extern char* const yytext;
extern int& yyleng;

// Sets the start condition to WORD_START; called right before every scan.
void begin_word_start();

// Switches the start condition from inside a rule action.
void scanner_begin(int start_condition);
#define BEGIN(condition) scanner_begin(condition)

// emit_prefix of the whole current match.
void copy_match();

// The character after the current match (for a trailing-context rule, the
// first character of its context) without consuming it; END_OF_INPUT at the
// end of the text.
int peek_next_char();

// Scans the whole input with the program's rule set. Returns 0 at the end
// of the input, SCAN_STOPPED after a fatal condition (reported on stderr).
int yylex();

// After SCAN_STOPPED: how many of the characters already taken from
// input_next_char the scan did not consume, counting from the first
// character of the failing match. The scanner is clean for the next scan.
long scanner_unconsumed_count();
