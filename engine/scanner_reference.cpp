// The reference walk: lex's semantics over a compiled rule set and nothing
// more, as a newcomer reads them. At each position it runs the start
// condition's automaton as far as it goes, recording the state after every
// character, then walks that history back to offer the candidates: the
// longest whole match first (head and trailing context), then by rule
// number. A trailing-context rule consumes only its head, found by walking
// back to the nearest state that carries the rule's head end. A REJECT
// goes on with the next candidate; the first action that accepts consumes
// its match. A match of YYLMAX characters or more stops the scan, and so
// does a scan that fills the buffer. The program runs scanner_fast.cpp,
// which must offer the same; tests and fuzzers hold it against this walk.
#include "scanner.h"

#include "compiled_rules.h"
#include "scanner_parts.h"

namespace {

// Runs the automaton from the current position until it has no transition
// for the next character, recording every state; returns how many
// characters it took, kEndOfInput or kBufferFull. At the end of the
// buffered text it reads on, if the automaton could go on.
int scan_all_states(const CompiledRules& rules, int condition) {
    auto& s = scanner();
    std::int16_t* const history = s.state_history;
    int state = rules.start_state[condition];
    history[0] = static_cast<std::int16_t>(state);
    int length = 0;
    for (;;) {
        const auto byte = static_cast<unsigned char>(s.buffer[s.match_start + length]);
        const std::int16_t next = rules.transitions[state * rules.class_count + rules.class_of[byte]];
        if (next != kNoState) {
            state = next == kLoopBack ? state : next;  // a loop state's way back to itself
            history[++length] = static_cast<std::int16_t>(state);
            continue;
        }
        if (const int stop = scan_stops_at(rules, length, state); stop != kReadOn) return stop;
    }
}

// The head of trailing-context rule `rule` in a whole match of `whole`
// characters: the nearest shorter length whose state carries its head end.
int head_of(const CompiledRules& rules, int rule, int whole) {
    int length = whole - 1;
    while (length > 1 && !head_ends_in(rules, scanner().state_history[length], rule)) --length;
    return length;
}

// Offers the candidates in order until an action accepts one; returns
// SCAN_STOPPED after a match too large, else 0.
int take_first_accepted(const CompiledRules& rules, int longest) {
    auto& s = scanner();
    for (int whole = longest; whole > 0; --whole) {
        const int state = s.state_history[whole];
        for (std::int32_t i = rules.candidate_begin[state]; i < rules.candidate_begin[state + 1]; ++i) {
            const int rule = rules.candidate_rules[i];
            const int length = rules.trailing_context[rule] ? head_of(rules, rule, whole) : whole;
            if (length >= YYLMAX) return stop_scan(kTokenTooLarge);
            set_up_match(length);
            s.offered_rule = rule;
            if (rules.actions[rule]() == kActionAccepted) {
                s.match_start += length;
                return 0;
            }
        }
    }
    copy_unmatched_char();
    return 0;
}

}  // namespace

int run_reference_scanner(const CompiledRules& rules) {
    for (;;) {
        const int condition = current_condition(rules);
        const int longest = scan_all_states(rules, condition);
        if (const int outcome = scan_outcome(longest); outcome != kScanGoesOn) return outcome;
        if (take_first_accepted(rules, longest) == SCAN_STOPPED) return SCAN_STOPPED;
    }
}
