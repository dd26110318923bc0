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

// The scanner keeps the set rules in one 64-bit mask.
constexpr int kMaxSetRules = 64;

struct SetRuleSplit {
    std::vector<SetRule> set_rules;  // by increasing rule number, at most kMaxSetRules
    std::vector<CompiledPattern> other_rules;
};

SetRuleSplit split_set_rules(const std::vector<CompiledPattern>& patterns);
