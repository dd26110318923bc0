// The output side of a translation: the emitting operations every rule
// writes through (with the caret rule), the composition of accent notation
// into Latin-1 letters, and the stage that hands finished output to the
// TextSink with trailing white space held back (a long run held by the sink).
#pragma once

#include <cstddef>
#include <string>

#include "translate.h"
#include "translation_state.h"

// Held white space kept in memory, for output that is kept in memory anyway.
class HeldInMemory final : public HeldWhiteSpace {
public:
    bool hold(const char* bytes, size_t n) override;
    bool release(const Put& put) override;
    void drop() override;

private:
    std::string bytes_;
};

// Where the finished output of one translation goes, piece by piece.
class TextSink {
public:
    // False when the output cannot be taken; the translation then takes no
    // more input and ends as though the text ended there.
    virtual bool put(const char* bytes, size_t n) = 0;
    // Where white space that may turn out to end the output waits, beyond
    // the short run the output stage keeps itself: released, it goes out
    // through put before what follows it; at the end it is dropped. Memory
    // unless the sink keeps it elsewhere.
    virtual HeldWhiteSpace& held() { return in_memory_; }

protected:
    ~TextSink() = default;

private:
    HeldInMemory in_memory_;
};

// Appends one character to the output; a caret right after a stored caret
// is not stored. Inline: nearly every rule emits through it.
inline void emit_char(int c) {
    auto& s = translation_state;
    if (c == '^' && s.last_stored_char == '^') return;
    s.output.chars.push(static_cast<char>(c));
    s.last_stored_char = static_cast<unsigned char>(c);
}

// emit_prefix of more than one character.
void emit_several(const char* text, int n);

inline void emit_prefix(const char* text, int n) {
    if (n == 1) emit_char(static_cast<unsigned char>(text[0]));  // the usual copy of one character
    else if (n > 1) emit_several(text, n);
}

void emit_string(const char* text);

// Turns accent notation ("^a", "'e", ":u", "`e", "~n") into Latin-1 letters
// and drops markers that form no code.
void compose_accents(std::string& text);
// The same over one piece of a longer output: a marker at the end of the
// piece waits in `pending_marker` for the first character of the next.
// Writes at most n bytes to `out` (which may be `in`); returns how many.
size_t compose_accents_piece(const char* in, size_t n, char* out, unsigned& pending_marker);

// Makes `sink` the destination of the translation that starts, with an
// empty output stage.
void start_output(TextSink& sink);
// Composes what has been emitted and passes it on; everything emitted so
// far is final, since rule actions only ever append.
void drain_output();
// Passes finished output on; white space at its end waits, since the end of
// the whole output is trimmed.
void pass_untrimmed(const char* bytes, size_t n);
// Drops what is still held back (the trimmed end) and the sink; true when
// the sink took everything it was handed.
bool finish_output();
