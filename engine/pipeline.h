// The translation pipeline's own operations: the input source the scanner
// pulls from, the output sink every rule writes through, and the accent
// composition that runs over the finished output.
#pragma once

#include <cstddef>
#include <string>

#include "translate.h"

// Where the text of one translation comes from, a chunk at a time. A chunk
// stays valid until the next is asked for; an empty chunk is allowed.
class TextSource {
public:
    // The next chunk of the text; false at its end.
    virtual bool next_chunk(const char*& begin, const char*& end) = 0;

protected:
    ~TextSource() = default;
};

// Where the finished output of one translation goes, piece by piece.
class TextSink {
public:
    // False when the output cannot be taken; the translation then takes no
    // more input and ends as though the text ended there.
    virtual bool put(const char* bytes, size_t n) = 0;

protected:
    ~TextSink() = default;
};

// translate_text over a text handed in chunks (with the space appended after
// the last), the output handed on as it is finished: accents composed and
// trailing white space held back until something follows it. A scanner limit
// passes the untouched rest of the text on after the output so far. The
// result is the same, byte for byte, however the text is cut into chunks.
TranslationOutcome translate_chunks(TextSource& source, TextSink& sink);

// End of input, as input_next_char and peek_next_char report it.
constexpr int END_OF_INPUT = -1;

// The next character of the text being translated (1..255), or END_OF_INPUT.
// Both take the next chunk from the source when the one in hand is used up.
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
// The same over one piece of a longer output: a marker at the end of the
// piece waits in `pending_marker` for the first character of the next.
// Writes at most n bytes to `out` (which may be `in`); returns how many.
size_t compose_accents_piece(const char* in, size_t n, char* out, unsigned& pending_marker);

// Puts every piece of the engine's state back as the program starts: trace
// switches off, no user word source, empty tables, empty buffers.
void reset_translation_state();
