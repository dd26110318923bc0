// Set rules: rules whose whole pattern is one byte set, taken once ("." or
// [abc]) or repeated ({LETTER}+, [^>]*), without trailing context. Where the
// other rules cannot match, the scanner offers these itself, without the
// automaton, so the rule set is split into them and the rest.
#pragma once

#include <vector>

#include "automaton.h"

struct SetRule {
    int rule = 0;
    ByteSet set;
    bool repeats = false;
    std::vector<int> conditions;
};

// The scanner keeps the set rules in one 16-bit mask (SetRuleMask).
constexpr int kMaxSetRules = 16;

struct SetRuleSplit {
    std::vector<SetRule> set_rules;  // by increasing rule number, at most kMaxSetRules
    std::vector<CompiledPattern> other_rules;
};

SetRuleSplit split_set_rules(const std::vector<CompiledPattern>& patterns);

// The automaton of the other rules as the scanner's shortcut walks it. A
// state where a rule matches whole, or that goes back to itself, ends the
// walk; its transitions are dropped, and so are the states that only they
// lead to. Transitions and start states as in Automaton.
struct ShortcutAutomaton {
    std::array<std::uint8_t, 256> class_of{};
    int class_count = 0;
    int state_count = 0;
    std::vector<std::int16_t> transitions;
    std::vector<std::int16_t> start_state;
    std::vector<bool> ends_walk;  // [state]
};

ShortcutAutomaton shortcut_automaton(const Automaton& other);
