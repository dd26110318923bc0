// The translation pipeline's own operations: the input source the scanner
// pulls from, the output sink every rule writes through, and the accent
// composition that runs over the finished output.
#pragma once

#include <string>

// End of input, as input_next_char and peek_next_char report it.
constexpr int END_OF_INPUT = -1;

// The next character of the text being translated (1..255), or END_OF_INPUT.
int input_next_char();
// Takes the next characters of the text up to and including a line end, at
// most `limit` of them, into `into`; returns how many (0 at the end). The
// same characters input_next_char would give one by one.
int input_next_line(char* into, int limit);

// Appends one character to the output; a caret right after a stored caret
// is not stored.
void emit_char(int c);
void emit_prefix(const char* text, int n);
void emit_string(const char* text);

// Turns accent notation ("^a", "'e", ":u", "`e", "~n") into Latin-1 letters
// and drops markers that form no code.
void compose_accents(std::string& text);

// Puts every piece of the engine's state back as the program starts: trace
// switches off, no user word source, empty tables, empty buffers.
void reset_translation_state();
