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

// A rule set's shortcut over whole spans of text, given by a
// "%span CONDITION TAKE GIVE DONE" line: a memo of what the matches over a
// word and the byte after it gave before. At each position in CONDITION
// outside a span (never in the reference walk) where a word begins (a byte
// of word_bytes) the scanner first asks TAKE
// about the text there. TAKE declines, or names a span of n characters (a
// word and the byte after it) that it knows or would record. The scanner
// then runs its scan from there as usual, which reads on and refills as it
// always does, and takes the span only when no candidate of that scan that
// reaches past the span can be taken (a rule whose length filter rules it
// out there is none). A known span it lets GIVE emit again, then moves past
// it and sets the start condition GIVE returns. An unknown span it takes
// match by match, then calls DONE with the start condition it left, a note
// for TAKE to hand back with the span once known (a fact of the span's
// text, which the scanner then need not find again), and whether the span
// was clean: its matches ended exactly at its end, no
// next chunk of input was taken since TAKE was asked (which passes the
// output so far on), no action peeked past it, and every match
// after the first started where the rule compiler found that no match can
// read past the span's last byte (see WordSpanFacts). Only then does the
// span depend on nothing but its own text and the state TAKE keys it on.
// Both go by value, in registers: they are asked at nearly every word.
struct SpanQuestion {
    const char* text;  // from the current position; two NULs end the buffered text
    int buffered;      // how many characters are buffered from there
    // When not 0, the scanner has found that a word of this many bytes
    // begins here, and the byte after it is buffered.
    int word_length = 0;
};
struct SpanBytes {
    const std::uint8_t* word_bytes;  // [256] 1 for a byte of a word (the head of the rule that opens one)
    const std::uint8_t* end_bytes;   // [256] 1 for a byte that may end a word (that rule's trailing context)
};
enum class SpanOffer { Declined, Known, Unknown };
// SpanAnswer::note for a span without one.
constexpr int kNoSpanNote = -3;
struct SpanAnswer {
    SpanOffer offer = SpanOffer::Declined;
    int length = 0;
    int note = kNoSpanNote;  // for a known span, DONE's note when it was recorded
};
using SpanTake = SpanAnswer (*)(SpanQuestion question, SpanBytes bytes);
using SpanGive = int (*)(SpanQuestion question);
using SpanDone = void (*)(bool clean, int start_condition, int note);

// Bits of CompiledRules::state_facts: the state has a transition (else it
// is a dead end); the automaton, having read from the state a word (one or
// more word_bytes) and any byte after it, can go no further.
constexpr std::uint8_t kStateGoesOn = 1;
constexpr std::uint8_t kStateEndsAfterWord = 2;

// Bits of CompiledRules::span_end_safe: a match in that start condition
// that starts inside a word (after its first byte), or at the byte after
// it, never reads past that byte.
constexpr std::uint8_t kSpanSafeInside = 1;
constexpr std::uint8_t kSpanSafeAtEnd = 2;

// Set rules, bit i for set rule i; a rule set's further set rules are left
// to the automaton.
using SetRuleMask = std::uint16_t;

// No transition for this class.
constexpr std::int16_t kNoState = -1;
// In the row of a loop state (see lone_rule), the transition back to itself:
// the scan's inner loop stops on it as on kNoState, so that it need not
// look for loop states at every step.
constexpr std::int16_t kLoopBack = -2;

// In later_rule, for a state after which more than one rule can match.
constexpr std::int16_t kSeveralRules = -1;

struct CompiledRules {
    int rule_count;
    int condition_count;
    int class_count;
    int state_count;

    const std::uint8_t* class_of;       // [256] byte -> class
    const std::int16_t* transitions;    // [state_count * class_count], a state, kNoState or kLoopBack
    const std::uint8_t* state_facts;      // [state_count] kStateGoesOn | kStateEndsAfterWord
    const std::int16_t* start_state;    // [condition_count]

    // The candidates state s offers, the rules that match whole (head and
    // trailing context) there, in increasing rule number:
    // candidate_rules[candidate_begin[s] .. candidate_begin[s + 1]).
    const std::int32_t* candidate_begin;  // [state_count + 1]
    const std::int16_t* candidate_rules;

    const std::uint8_t* trailing_context;  // [rule_count + 1] by rule number

    // lone_rule[s]: the one rule state s offers, when it offers one without
    // trailing context, else 0. A loop state offers such a rule and goes back
    // to itself on some characters (kLoopBack): every length of a run of
    // them offers that rule alone.
    const std::int16_t* lone_rule;  // [state_count]

    // owner_rule[s]: the rule with a length filter that alone can match
    // whole from state s on (in s and every state after it), else 0.
    const std::int16_t* owner_rule;  // [state_count]

    // later_rule[s]: the rule that alone can match whole in the states after
    // s (one character on or more); 0 when none can, kSeveralRules when more
    // than one can.
    const std::int16_t* later_rule;  // [state_count]

    // actions[r] runs rule r's action; kActionRejected when it ends in REJECT.
    const RuleAction* actions;  // [rule_count + 1] by rule number
    const LengthFilter* length_filters;  // [rule_count + 1] by rule number, nullptr for none

    // By state, bit r set for each trailing-context rule r whose head can
    // end there; rules numbered 63 or more share bit 63, and those whose head
    // can end in state s are high_head_ends[high_head_begin[s] ..
    // high_head_begin[s + 1]). A rule set without such rules has both empty,
    // and they are never read.
    const std::uint64_t* head_end_mask;  // [state_count]
    const std::int32_t* high_head_begin;  // [state_count + 1]
    const std::int16_t* high_head_ends;

    // Set rules: rules whose whole pattern is one byte set, taken once or
    // repeated ("." or {LETTER}+), without trailing context; set rule i is
    // bit i of a SetRuleMask, numbered by increasing rule number.
    const std::int16_t* set_rule;           // [set rule count] its rule number
    const SetRuleMask* set_rules_of_byte;   // [256] those whose set holds the byte
    const SetRuleMask* set_rules_active;    // [condition_count] those active in the condition
    SetRuleMask set_rules_repeating;        // those that repeat
    // The automaton of every other rule, as the scanner's shortcut past the
    // automaton above walks it: where it stops without a match, only set
    // rules can match. The walk ends at a state where a rule matches whole
    // or that goes back to itself. A step is a byte: the next state or one
    // of the codes below. The first step from each condition's start is a
    // table by byte.
    int other_class_count;
    const std::uint8_t* other_class_of;     // [256]
    const std::uint8_t* other_transitions;  // [states * other_class_count]
    const std::uint8_t* other_first_step;   // [condition_count * 256]

    // The span shortcut: its condition (-1 for none), its three functions
    // and the facts the rule compiler found for it.
    int span_condition;
    SpanTake span_take;
    SpanGive span_give;
    SpanDone span_done;
    const std::uint8_t* word_bytes;     // [256]
    const std::uint8_t* end_bytes;      // [256]
    const std::uint8_t* span_end_safe;  // [condition_count * 256] by the span's last byte
};

// Codes of the shortcut's steps: no transition, and a state that ends the
// walk. The states are numbered below them. A first step may also be
// kOtherOneCharOnly: no transition, and more than that, the byte's
// candidates there are set rules alone, each at length one and without a
// length filter (no repeating set rule holds the byte), and no span begins
// with it. Never for NUL.
constexpr std::uint8_t kOtherNoTransition = 255;
constexpr std::uint8_t kOtherOneCharOnly = 254;
constexpr std::uint8_t kOtherEndsShortcut = 253;
constexpr int kOtherMaxStates = 253;

// Scans the whole input with these rules: the engine the program runs (the
// body of every yylex), and the reference walk it is held against (the
// body of yylex_reference).
int run_scanner(const CompiledRules& rules);
int run_reference_scanner(const CompiledRules& rules);
