// What a rule set's span shortcut may rely on, found from the rules: which
// bytes make up a word (the head of the rule that opens one), which may
// follow it (that rule's trailing context), and for each start condition and
// byte after a word whether a match that starts inside the word, or at that
// byte, can read past the byte; and the states from which the automaton,
// having read a word and the byte after it, can go no further.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton.h"

struct WordSpanFacts {
    std::vector<std::uint8_t> word_bytes;  // [256] 1 for a byte of a word; all 0 when no rule opens a word
    std::vector<std::uint8_t> end_bytes;   // [256] 1 for a byte that may end one
    std::vector<std::uint8_t> end_safe;    // [condition * 256 + byte] kSpanSafeInside | kSpanSafeAtEnd (compiled_rules.h)
    std::vector<std::uint8_t> ends_after_word;  // [state] 1 where a scan that reads a word and a byte after it stops
};

// The rule that opens a word is the lowest-numbered rule active in
// `span_condition` whose head is one byte set repeated and whose trailing
// context is one byte set ({LETTER}+/{DELIM}).
WordSpanFacts word_span_facts(const std::vector<CompiledPattern>& rules, const Automaton& automaton, int span_condition);
