// Builds the matching automaton of a rule set: character classes, a
// Thompson NFA of all rules, one DFA per start condition (sharing a single
// minimised state table) and each state's accepting list of whole-match
// entries (+rule) and trailing-context head-end entries (-rule).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "pattern.h"

struct CompiledPattern {
    int rule = 0;                 // rule number, from 1
    std::vector<int> conditions;  // start conditions the rule is active in
    RulePattern pattern;
};

struct Automaton {
    std::array<std::uint8_t, 256> class_of{};  // class 0 is NUL alone
    int class_count = 0;
    int state_count = 0;
    std::vector<std::int16_t> transitions;     // [state * class_count + class], -1 for none
    std::vector<std::uint8_t> has_transitions;  // [state]
    std::vector<std::int16_t> start_state;     // [condition]
    std::vector<std::int32_t> accept_begin;    // [state_count + 1]
    std::vector<std::int16_t> accept_entries;
};

// The automaton outgrows the engine's 16-bit state numbers.
struct AutomatonTooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Automaton build_automaton(const std::vector<CompiledPattern>& rules, int condition_count);
