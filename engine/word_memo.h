// The word memo: at a word start, the accent rules' matches over a word and
// the delimiter after it, given again from what the same word and delimiter
// gave before, without scanning them. The scanner asks it as the rule set's
// span shortcut in WORD_START (see SpanTake in compiled_rules.h).
//
// Why a word gives the same every time. Take a word start: a run of
// letters in WORD_START, then a delimiter that rule 55 alone matches (not
// & ' - < ^, which begin other rules or rule 14's second part), with
// tracing off and no caret stored last (emit_char drops a caret after one).
// - The first candidate offered there is rule 12 on the whole run: its
//   whole match (with the delimiter) is longer than any other rule's that
//   starts there, but for rule 11, which the memo asks the scan's own filter
//   about (and whose match must not be so long that offering it stops the
//   scan), and rule 16, whose "den" the memo leaves alone; among those of
//   the same length it has the lowest number.
// - Rule 12's lookup either hits, emitting the replacement in the word's
//   case (which reads at most the letters, whether the last character
//   matched was a capital, and that the delimiter is none) and walking the
//   syllables over the letters, or misses and sets the syllable state up
//   anew from the letters alone (start_word) before anything reads it.
// - Every later match inside the word reads only the letters, that the
//   delimiter is one (every delimiter alike: no rule names one of them
//   after letters but rules 11, 14 and 16) and that state; rule 55 then
//   copies the delimiter.
// So the output and the state after the span depend only on the key, but
// for the syllables after a hit, which are those before it walked over the
// letters; the memo keeps which of the two happened by whether start_word
// was called. The word tables stay as they were for as long as an entry
// lives. The memo reads ahead as far as the scan from the word start would
// and brings in more text where that scan would, so no refill, and no stop
// for a full buffer, comes earlier or later for it.
#pragma once

// The span shortcut: kSpanDeclined, kSpanTaken after giving a word again
// or copying a run of delimiters that rule 55 alone takes, or the length of
// a span for the scanner to take and the memo to record.
int take_word_span();
// The recorded span has been taken; kept when it ended exactly there.
void word_span_done(bool exact);
