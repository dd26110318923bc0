// What the scanner test's rule set reports to the test: every candidate the
// engine offers to an action, and whether the test lets the action take it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiled_rules.h"

struct Offer {
    int rule;
    std::string text;  // yytext as the action saw it
    int condition;     // the start condition when the action ran
    int peeked;        // peek_next_char() in the action, when peeking is on
    long read_ahead;   // characters taken from input_next_char so far
    bool accepted;
};

struct ScannerProbe {
    std::vector<Offer> offers;
    std::function<bool(int rule)> accepts = [](int) { return true; };
    bool peek_in_every_action = false;
    // Rule 1's, rule 2's and rule 15's length filters (bit min(n, 63) for
    // length n); the test's accepts must reject the rule at the lengths they
    // rule out.
    std::uint64_t two_word_lengths = ~std::uint64_t{0};
    std::uint64_t run_lengths = ~std::uint64_t{0};
    std::uint64_t digit_lengths = ~std::uint64_t{0};
    // The span shortcut in WORD_START: what it answers, by the text from the
    // position it is asked at (declining unless the test says otherwise),
    // what it gives again for a known span (the start condition it leaves),
    // the character it was asked at each time, and how each span ended.
    std::function<SpanAnswer(std::string_view text)> span_take = [](std::string_view) { return SpanAnswer{}; };
    std::function<int(std::string_view text)> span_give = [](std::string_view) { return 1; };
    std::string span_asked;
    std::vector<bool> span_clean;
};

extern ScannerProbe probe;

// The span shortcut's three functions, as the rule set names them.
SpanAnswer probe_span_take(SpanQuestion question, SpanBytes bytes);
int probe_span_give(SpanQuestion question);
void probe_span_done(bool clean, int start_condition, int note);

// Called first by every action: records the candidate and answers whether
// the action may take it (otherwise it rejects).
bool offer(int rule);
