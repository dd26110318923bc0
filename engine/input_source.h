// The text of one translation as the scanner takes it: a chunk at a time
// from a TextSource, then the one appended space.
#pragma once

#include <cstddef>

// Where the text of one translation comes from, a chunk at a time. A chunk
// stays valid until the next is asked for; an empty chunk is allowed.
class TextSource {
public:
    // The next chunk of the text; false at its end.
    virtual bool next_chunk(const char*& begin, const char*& end) = 0;

protected:
    ~TextSource() = default;
};

// End of input, as input_next_char and peek_next_char report it.
constexpr int END_OF_INPUT = -1;

// Makes `source` the text of the translation that starts; nullptr ends it.
void start_input(TextSource* source);

// Moves the input on to the source's next chunk (after the last, the
// appended space); false at the end of the input. What has been emitted is
// passed on first, so output keeps pace with input.
bool next_input_chunk();

// The next character of the text being translated (1..255), or END_OF_INPUT.
// Both take the next chunk from the source when the one in hand is used up.
int input_next_char();
// Takes the next characters of the text up to and including a line end, at
// most `limit` of them, into `into`; returns how many (0 at the end). The
// same characters input_next_char would give one by one.
int input_next_line(char* into, int limit);
