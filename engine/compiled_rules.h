// The tables a compiled rule set hands to the matching engine, and the
// engine entry that runs them. Only the code that rarideve_rulec generates
// and scanner.cpp include this header.
//
// The automaton works on character classes: bytes that no pattern tells
// apart share a class. Class 0 holds only NUL, the end marker of the scan
// buffer, and has no transition anywhere. All start conditions share one
// state table; each condition has its own start state.
#pragma once

#include <cstdint>

// A rule action's outcome.
constexpr int kActionAccepted = 0;
constexpr int kActionRejected = 1;

// A rule's action, as the rule compiler generates it.
using RuleAction = int (*)();

// A rule's length filter: from the text at the start of a match (in the
// scan buffer, whose end markers and slack leave at least sixteen bytes
// readable there), bit min(n, 63) set for
// every length n at which the rule's action may accept. The action must
// reject at every other length and change nothing when it does; the scanner
// then does not offer the rule there, which no one can tell. Given by a
// "%lengths FUNCTION" line before the rule.
using LengthFilter = std::uint64_t (*)(const char* text);

// No transition for this class.
constexpr std::int16_t kNoState = -1;

struct CompiledRules {
    int rule_count;
    int condition_count;
    int class_count;
    int state_count;

    const std::uint8_t* class_of;       // [256] byte -> class
    const std::int16_t* transitions;    // [state_count * class_count]
    const std::uint8_t* has_transitions;  // [state_count] 0 for a dead end
    const std::int16_t* start_state;    // [condition_count]

    // Accepting list of state s: accept_entries[accept_begin[s] ..
    // accept_begin[s + 1]), in increasing rule number. Entry r > 0: rule r
    // matches whole (head and trailing context) here. Entry -r: the head of
    // trailing-context rule r can end here.
    const std::int32_t* accept_begin;   // [state_count + 1]
    const std::int16_t* accept_entries;
    // The same lists with only the whole-match entries (r > 0), which are
    // the candidates a state offers: candidate_rules[candidate_begin[s] ..
    // candidate_begin[s + 1]).
    const std::int32_t* candidate_begin;  // [state_count + 1]
    const std::int16_t* candidate_rules;

    const std::uint8_t* trailing_context;  // [rule_count + 1] by rule number

    // loop_rule[s]: the one rule state s offers when s only ever goes back
    // to itself, else 0; from such a state every longer match offers that
    // rule alone.
    const std::int16_t* loop_rule;  // [state_count]

    // actions[r] runs rule r's action; kActionRejected when it ends in REJECT.
    const RuleAction* actions;  // [rule_count + 1] by rule number
    const LengthFilter* length_filters;  // [rule_count + 1] by rule number, nullptr for none

    // By state, bit r set for each trailing-context rule r whose head can
    // end there (entry -r); rules numbered 63 or more share bit 63.
    const std::uint64_t* head_end_mask;  // [state_count]

    // Set rules: rules whose whole pattern is one byte set, taken once or
    // repeated ("." or {LETTER}+), without trailing context; set rule i is
    // bit i of a mask, numbered by increasing rule number.
    const std::int16_t* set_rule;            // [set rule count] its rule number
    const std::uint64_t* set_rules_of_byte;  // [256] those whose set holds the byte
    const std::uint64_t* set_rules_active;   // [condition_count] those active in the condition
    std::uint64_t set_rules_repeating;       // those that repeat
    // The automaton of every other rule, in the same layout as the one
    // above: where it has no match, only set rules can match. The scanner's
    // shortcut past the automaton above ends at a state where a rule matches
    // whole or that goes back to itself.
    int other_class_count;
    const std::uint8_t* other_class_of;      // [256]
    const std::int16_t* other_transitions;   // [states * other_class_count]
    const std::uint8_t* other_ends_shortcut;  // [states]
    // Its first two steps from each condition's start:
    // [(condition * other_class_count + first class) * other_class_count +
    // second class], a state or one of the codes below.
    const std::int16_t* other_two_steps;
};

// Codes of other_two_steps.
constexpr std::int16_t kOtherDiesAtFirst = -1;
constexpr std::int16_t kOtherDiesAtSecond = -2;
constexpr std::int16_t kOtherEndsShortcut = -3;

// Scans the whole input with these rules (the body of every yylex).
int run_scanner(const CompiledRules& rules);
