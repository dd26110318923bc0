// The word memo: at a word start, the accent rules' matches over a word and
// the byte after it, given again from what the same word and byte gave
// before. The scanner asks it as the rule set's span shortcut in WORD_START
// (see SpanTake in compiled_rules.h) and decides, from what the rule
// compiler found and from its own scan at the word start, whether a span
// depends on its text alone; the memo neither reads ahead nor moves the
// scanner.
//
// What the memo keys a span on, beyond its text, is what the actions read
// of the state before it: whether the last character matched was a capital
// (case_mode_of), and the syllable state, which a failed whole-word lookup
// sets up anew from the letters (start_word) and a hit walks on over them;
// the memo keeps which of the two happened by whether start_word was
// called. It leaves alone what it cannot key: tracing on (the trace text
// reads more), and a caret stored last (emit_char drops a caret after one).
// The word tables stay as they were for as long as an entry lives.
#pragma once

#include "compiled_rules.h"

// The span shortcut's three functions (SpanTake, SpanGive, SpanDone).
SpanAnswer take_word_span(SpanQuestion question, SpanBytes bytes);
int give_word_span(SpanQuestion question);
void word_span_done(bool clean, int start_condition, int note);
