// The matching engine the program runs: the walk of scanner_reference.cpp
// (read that first) with the shortcuts that make it cheap, each of which
// offers the actions exactly the candidates the reference walk offers, in
// the same order, or leaves out only those whose action would reject
// without any other effect:
// - loop runs: a run of a loop state ({LETTER}+) is scanned in one step
//   and remembered for the scans from inside it, and the walk passes over
//   it in one step;
// - length filters: a rule is not offered at the lengths its filter rules
//   out (and scanner_limit_rule adds to that from inside an action);
// - set rules: where the automaton of the other rules shows that only the
//   one-set rules can match, their candidates are offered without a scan,
//   and where the rule compiler found that for the byte itself, without
//   that automaton either, a run of such bytes at a time;
// - the span shortcut: the rule set's memo of whole words (SpanTake); a
//   known word is given again without a scan, and where the rule compiler
//   found that the scan from it ends after the next word, without a walk.
// The scan records the state after every character, as the reference walk
// does, but for loop runs. Nothing is allocated while matching.
#include "scanner.h"

#include <algorithm>
#include <climits>

#include "compiled_rules.h"
#include "scanner_parts.h"
#include "translation_state.h"

namespace {

// The automaton has just gone from loop state `state` back to itself at
// `entered_length`: the length at which its run ends, the last length in
// that state, found without recording the states. The run is remembered,
// so that a scan entering it again further on jumps to its end.
int loop_run_end(const CompiledRules& rules, int state, int entered_length) {
    auto& s = scanner();
    const int entered = s.match_start + entered_length;
    if (s.run_state == state && s.run_entry <= entered && entered <= s.run_end) return s.run_end - s.match_start;
    const std::int16_t* const row = rules.transitions + static_cast<size_t>(state) * static_cast<size_t>(rules.class_count);
    const auto* at = reinterpret_cast<const unsigned char*>(s.buffer) + entered + 1;
    while (row[rules.class_of[*at]] == kLoopBack) ++at;
    const int end = static_cast<int>(at - reinterpret_cast<const unsigned char*>(s.buffer));
    if (end < s.buffered) {
        s.run_state = state;
        s.run_entry = entered;
        s.run_end = end;
    }
    return end - s.match_start;
}

// Takes the loop state's run from `entered_length` to `end_length` as part
// of the current scan: the first run inside the buffered text is kept as
// the interval loop_from..loop_to, any other is written into the history.
// Returns where the history's last entry now is.
std::int16_t* take_loop_run(int state, int entered_length, int end_length) {
    auto& s = scanner();
    std::int16_t* const history = s.state_history;
    if (s.loop_from == INT_MAX && s.match_start + end_length < s.buffered) {
        s.loop_from = entered_length;
        s.loop_to = end_length;
        s.loop_state = state;
    } else {
        std::fill(history + entered_length + 1, history + end_length, static_cast<std::int16_t>(state));
    }
    history[end_length] = static_cast<std::int16_t>(state);
    return history + end_length;
}

// Runs the automaton from the current position until it has no transition
// for the next character; returns how many characters it took (their
// states are in state_history[1..n], but for a loop state's run, see
// take_loop_run), kEndOfInput or kBufferFull. The NUL end markers have no
// transition, so the end of the buffered text costs no test in the inner
// loop.
int scan_longest(const CompiledRules& rules, int condition) {
    auto& s = scanner();
    const std::uint8_t* const class_of = rules.class_of;
    const std::int16_t* const transitions = rules.transitions;
    const size_t class_count = static_cast<size_t>(rules.class_count);
    std::int16_t* const history = s.state_history;
    int state = rules.start_state[condition];
    history[0] = static_cast<std::int16_t>(state);
    s.loop_from = INT_MAX;
    s.loop_to = INT_MAX;
    int length = 0;
    for (;;) {
        // A refill moves the text, so the position is taken anew after one.
        const auto* const text = reinterpret_cast<const unsigned char*>(s.buffer + s.match_start);
        const auto* at = text + length;
        std::int16_t* recorded = history + length;
        const std::int16_t* row = transitions + static_cast<size_t>(state) * class_count;
        for (;;) {
            std::int16_t next;
            for (; (next = row[class_of[*at]]) >= 0; ++at) {
                *++recorded = next;
                row = transitions + static_cast<size_t>(next) * class_count;
            }
            if (next == kNoState) break;
            // A loop state goes back to itself.
            const std::int16_t loop_state = *recorded;
            const int entered = static_cast<int>(recorded - history);
            const int end = loop_run_end(rules, loop_state, entered);
            recorded = take_loop_run(loop_state, entered, end);
            at = text + end;
        }
        length = static_cast<int>(recorded - history);
        state = *recorded;
        if (const int stop = scan_stops_at(rules, length, state); stop != kReadOn) return stop;
    }
}

// The state the scan was in after `length` characters.
int state_after(int length) {
    const auto& s = scanner();
    return length >= s.loop_from && length <= s.loop_to ? s.loop_state : s.state_history[length];
}

// The shortest length in the same state as `length` in a loop state's run
// that holds it; `length` itself outside such a run.
int run_floor(int length) {
    const auto& s = scanner();
    return length >= s.loop_from && length <= s.loop_to ? s.loop_from : length;
}

// The length of the head of trailing-context rule `rule` in a whole match
// of `whole` characters: the nearest shorter length whose state carries
// the rule's head end. The compiler makes head and context non-empty, so
// there always is one.
int head_length(const CompiledRules& rules, int rule, int whole) {
    int length = whole - 1;
    while (length > 1 && !head_ends_in(rules, state_after(length), rule)) length = run_floor(length) - 1;
    return std::max(length, 1);
}

bool length_allowed(std::uint64_t lengths, int length) { return (lengths >> std::min(length, 63)) & 1u; }

// The bits of the lengths 1 to n in a limit's mask.
std::uint64_t lengths_up_to(int n) { return n >= 63 ? ~std::uint64_t{1} : (std::uint64_t{1} << (n + 1)) - 2; }

// The longest length below `below` and not below `floor` that `lengths`
// lets the limited rule be offered at (bit min(n, 63)); floor - 1 if none.
int highest_allowed_length(std::uint64_t lengths, int below, int floor) {
    if (below > 63) {
        if ((lengths >> 63) & 1u) return below - 1;
        below = 63;
    }
    const std::uint64_t allowed = lengths & ((std::uint64_t{1} << below) - 1);
    if (allowed == 0) return floor - 1;
    return std::max(63 - __builtin_clzll(allowed), floor - 1);
}

// The first time a rule with a length filter comes up at a position, its
// filter becomes the position's limit: the rule is offered only at the
// lengths at which its action may accept. Leaving out the others changes
// nothing, since there the action would reject without any other effect.
[[gnu::always_inline]] inline void limit_by_filter(const CompiledRules& rules, int rule) {
    const LengthFilter filter = rules.length_filters[rule];
    auto& s = scanner();
    if (filter == nullptr) return;
    s.limited_rule = rule;
    s.limited_lengths = filter(s.buffer + s.match_start);
}

enum class Offered { Accepted, Rejected, TooLarge };

// Offers `rule` at `length`, unless the position's limit rules the length
// out; an accepted match is consumed.
[[gnu::always_inline]] inline Offered offer(const CompiledRules& rules, int rule, int length) {
    if (length >= YYLMAX) return Offered::TooLarge;
    auto& s = scanner();
    if (rule != s.limited_rule) limit_by_filter(rules, rule);
    if (rule == s.limited_rule && !length_allowed(s.limited_lengths, length)) return Offered::Rejected;
    set_up_match(length);
    s.offered_rule = rule;
    if (rules.actions[rule]() != kActionAccepted) return Offered::Rejected;
    s.match_start += length;
    return Offered::Accepted;
}

// The bits of the lengths n and up (n > 0) in a limit's mask.
std::uint64_t lengths_from(int n) { return n >= 63 ? std::uint64_t{1} << 63 : ~((std::uint64_t{1} << n) - 1); }

// Where the scan ended in states a length-filtered rule owns, every
// candidate from there down to the first such state is that rule, offered
// at those lengths (at any shorter head length, for trailing context). When
// its filter lets it accept at none of them, the walk would offer it there
// only to reject it, with no other effect: it can start below them, with
// the rule's limit in place as the first offer would have left it. A scan
// of YYLMAX characters or more is left to the walk, whose first candidate
// then stops the scan. Returns the length the walk starts at.
int skip_owned_lengths(const CompiledRules& rules, int longest) {
    auto& s = scanner();
    const int owner = rules.owner_rule[state_after(longest)];
    if (owner == 0 || longest >= YYLMAX) return longest;
    int first = run_floor(longest);  // a loop run is one state
    while (first > 1 && rules.owner_rule[state_after(first - 1)] == owner) first = run_floor(first - 1);
    limit_by_filter(rules, owner);
    const std::uint64_t offered = rules.trailing_context[owner] ? ~std::uint64_t{0} : lengths_from(first);
    return (s.limited_lengths & offered) == 0 ? first - 1 : longest;
}

// Below `whole`, the lengths whose state offers the limited rule alone,
// without trailing context, at a length its limit rules out: the walk would
// offer nothing there, so it passes over them and goes on from the length
// returned. In a loop state's run every length is that state, so the run's
// ruled-out lengths are passed at once. Every length left is below YYLMAX:
// the limit was set at a longer one, by an offer (which stops the scan at
// YYLMAX) or before a walk of a scan shorter than that.
int pass_ruled_out_lengths(const CompiledRules& rules, int whole) {
    const auto& s = scanner();
    const int rule = s.limited_rule;
    if (rule == 0) return whole;
    int length = whole - 1;
    while (length > 0 && rules.lone_rule[state_after(length)] == rule) {
        if (length >= s.loop_from && length <= s.loop_to) {
            const int allowed = highest_allowed_length(s.limited_lengths, length + 1, s.loop_from);
            if (allowed >= s.loop_from) return allowed + 1;
            length = s.loop_from - 1;
        } else {
            if (length_allowed(s.limited_lengths, length)) break;
            --length;
        }
    }
    return length + 1;
}

// Offers the candidates of the scanned text in order until an action
// accepts one; returns SCAN_STOPPED after a fatal condition, else 0.
int take_match(const CompiledRules& rules, int longest) {
    auto& s = scanner();
    const std::int32_t* const candidate_begin = rules.candidate_begin;
    const std::int16_t* const candidate_rules = rules.candidate_rules;
    s.limited_rule = 0;
    longest = skip_owned_lengths(rules, longest);
    for (int whole = longest; whole > 0; --whole) {
        const int state = state_after(whole);
        const std::int16_t* const end = candidate_rules + candidate_begin[state + 1];
        for (const std::int16_t* candidate = candidate_rules + candidate_begin[state]; candidate != end; ++candidate) {
            const int rule = *candidate;
            const int length = rules.trailing_context[rule] ? head_length(rules, rule, whole) : whole;
            const Offered offered = offer(rules, rule, length);
            if (offered == Offered::Accepted) return 0;
            if (offered == Offered::TooLarge) return stop_scan(kTokenTooLarge);
        }
        whole = pass_ruled_out_lengths(rules, whole);
    }
    copy_unmatched_char();
    return 0;
}

// ---- Set rules without the automaton ------------------------------------
//
// Inside a word nearly every position is taken by a set rule (one that copies
// a single letter after the part-word lookup missed), and the full scan there
// costs a run of the automaton to the end of the word and a walk back over
// every length. Where the automaton of the other rules shows that no other
// rule can match, the candidates are exactly the set rules' own: a repeating
// rule at every length of its run, and at length one each set rule whose set
// holds the character. The scanner offers them in the walk's order (longest
// first, then by rule number) with the same limits, so no action can tell the
// difference.

// How many characters the automaton of the other rules may take before the
// shortcut leaves the position to the full scan: enough for the short
// patterns that start inside words, few enough that a long run of one (such
// as "ooo...") costs the shortcut little at each position.
constexpr int kOtherRulesLookahead = 12;

// True when no rule but the set rules can match at the current position: the
// automaton of the other rules stops inside the buffered text, within
// kOtherRulesLookahead characters, without a state where one matches whole.
// At the end markers more text might go on matching, so that is no answer;
// nor is a state that goes back to itself, so as not to take a word at a
// word start twice.
bool only_set_rules_match(const CompiledRules& rules, int condition) {
    const auto& s = scanner();
    const auto* const text = reinterpret_cast<const unsigned char*>(s.buffer);
    const unsigned class_count = static_cast<unsigned>(rules.other_class_count);
    int at = s.match_start;
    const int limit = std::min(s.buffered, at + kOtherRulesLookahead);
    unsigned state = rules.other_first_step[static_cast<unsigned>(condition) * 256 + text[at]];
    if (state >= kOtherOneCharOnly) return at < s.buffered;  // no transition
    if (state == kOtherEndsShortcut) return false;
    ++at;
    for (;;) {
        const unsigned next = rules.other_transitions[state * class_count + rules.other_class_of[text[at]]];
        if (next == kOtherNoTransition) return at < s.buffered;
        if (next == kOtherEndsShortcut || ++at >= limit) return false;
        state = next;
    }
}

// The length of the run of set rule `index`'s bytes from the current
// position; 0 when it reaches the end of the buffered text, where more text
// may go on with it. The run is remembered, so that the scans from the
// positions inside it find its end without reading it again.
int set_rule_run(const CompiledRules& rules, int index) {
    auto& s = scanner();
    const int start = s.match_start;
    if (s.set_run_rule != index || start < s.set_run_start || start >= s.set_run_end) {
        const auto* const text = reinterpret_cast<const unsigned char*>(s.buffer);
        const unsigned bit = 1u << index;
        int end = start;
        while ((rules.set_rules_of_byte[text[end]] & bit) != 0) ++end;  // a NUL end marker is in no set
        if (end >= s.buffered) return 0;
        s.set_run_rule = index;
        s.set_run_start = start;
        s.set_run_end = end;
    }
    return s.set_run_end - start;
}

// Takes the match at the current position without the automaton where only
// set rules can match and at most one of them repeats; false, having offered
// nothing, where it cannot tell (the full scan decides there). A repeating
// rule whose limit rules out every length of its run is not offered at all:
// the walk would offer it at no length.
bool take_set_rule_match(const CompiledRules& rules, int condition) {
    auto& s = scanner();
    const unsigned char first = static_cast<unsigned char>(s.buffer[s.match_start]);
    const unsigned matching = rules.set_rules_of_byte[first] & rules.set_rules_active[condition];
    const unsigned repeating = matching & rules.set_rules_repeating;
    if ((repeating & (repeating - 1)) != 0) return false;
    if (!only_set_rules_match(rules, condition)) return false;
    s.limited_rule = 0;
    unsigned offered_at_one = matching;
    if (repeating != 0) {
        const int index = __builtin_ctz(repeating);
        const int run = set_rule_run(rules, index);
        if (run == 0 || run >= YYLMAX) return false;  // past the buffered text; a token too large
        const int rule = rules.set_rule[index];
        limit_by_filter(rules, rule);
        if (s.limited_rule == rule && (s.limited_lengths & lengths_up_to(run)) == 0) {
            offered_at_one &= ~repeating;  // the limit rules it out at every length of its run
        } else {
            for (int length = run; length > 1; --length) {
                if (offer(rules, rule, length) == Offered::Accepted) return true;
                if (s.limited_rule == rule) length = highest_allowed_length(s.limited_lengths, length, 2) + 1;
            }
        }
    }
    for (unsigned left = offered_at_one; left != 0; left &= left - 1)
        if (offer(rules, rules.set_rule[__builtin_ctz(left)], 1) == Offered::Accepted) return true;
    copy_unmatched_char();
    return true;
}

// At a byte whose candidates are set rules at length one alone
// (kOtherOneCharOnly): offers them in rule order, as the walk would, and
// takes the character as lex's default rule does if every action rejects.
void offer_one_char_rules(const CompiledRules& rules, unsigned candidates) {
    auto& s = scanner();
    s.limited_rule = 0;
    for (unsigned left = candidates; left != 0; left &= left - 1) {
        const int rule = rules.set_rule[__builtin_ctz(left)];
        set_up_match(1);
        s.offered_rule = rule;
        if (rules.actions[rule]() == kActionAccepted) {
            s.match_start += 1;
            return;
        }
    }
    copy_unmatched_char();
}

// Outside a span, takes the characters from the current position on while
// each is such a byte in the condition the last action left; false, having
// done nothing, when the first is not. Runs of white space and punctuation
// between words pass here, without the scanner loop's other tests.
bool take_one_char_matches(const CompiledRules& rules, int condition) {
    auto& s = scanner();
    bool took = false;
    for (;;) {
        const auto byte = static_cast<unsigned char>(s.buffer[s.match_start]);
        if (rules.other_first_step[static_cast<unsigned>(condition) * 256 + byte] != kOtherOneCharOnly) return took;
        // Not NUL, the end marker: the byte is buffered.
        offer_one_char_rules(rules, rules.set_rules_of_byte[byte] & rules.set_rules_active[condition]);
        took = true;
        condition = current_condition(rules);
    }
}

// The full scan from the current position and the walk over its
// candidates: kScanGoesOn, or what run_scanner returns at the end of the
// input or after a fatal condition.
int scan_and_take_match(const CompiledRules& rules, int condition) {
    const int longest = scan_longest(rules, condition);
    if (const int outcome = scan_outcome(longest); outcome != kScanGoesOn) return outcome;
    return take_match(rules, longest) == SCAN_STOPPED ? SCAN_STOPPED : kScanGoesOn;
}

// True when the walk over the scan just made would take nothing longer
// than `span` characters whole: every candidate longer than that is of a
// rule whose length filter rules it out at the length it would be offered
// at, which is below YYLMAX (an offer there stops the scan). The rule
// compiler's later_rule of the state at `span` answers first where it can:
// no rule can match after it, or only one whose filter rules out every
// length.
bool candidates_stay_within(const CompiledRules& rules, int longest, int span) {
    const auto& s = scanner();
    const char* const text = s.buffer + s.match_start;
    if (longest <= span) return true;
    const int later = rules.later_rule[state_after(span)];
    if (later == 0) return true;
    if (later > 0 && rules.length_filters[later] != nullptr && longest < YYLMAX &&
        (rules.length_filters[later](text) & ~std::uint64_t{1}) == 0)
        return true;
    for (int whole = longest; whole > span; --whole) {
        const int state = state_after(whole);
        for (std::int32_t i = rules.candidate_begin[state]; i < rules.candidate_begin[state + 1]; ++i) {
            const int rule = rules.candidate_rules[i];
            const LengthFilter filter = rules.length_filters[rule];
            const int length = rules.trailing_context[rule] ? head_length(rules, rule, whole) : whole;
            if (filter == nullptr || length >= YYLMAX || length_allowed(filter(text), length)) return false;
        }
    }
    return true;
}

SpanQuestion span_question() {
    const auto& s = scanner();
    const int word_length = s.next_word_start == s.match_start ? s.next_word_end - s.match_start : 0;
    return {s.buffer + s.match_start, s.buffered - s.match_start, word_length};
}

// The answer of the full scan and candidates_stay_within for a span the
// shortcut knows, without the walk's set-up: true when a scan from the
// current position would stop inside the buffered text (so that it reads
// no more input) and offer nothing longer than `span` characters but rules
// whose filter rules them out there. At the end of the buffered text it
// answers false, and the full scan decides. The states go into the history
// as the scan would record them, without loop runs, for the heads of
// trailing-context candidates.
bool scan_would_stay_within(const CompiledRules& rules, int condition, int span) {
    auto& s = scanner();
    s.loop_from = s.loop_to = INT_MAX;  // every state recorded
    const auto* const text = reinterpret_cast<const unsigned char*>(s.buffer + s.match_start);
    const std::uint8_t* const class_of = rules.class_of;
    const std::int16_t* const transitions = rules.transitions;
    const size_t class_count = static_cast<size_t>(rules.class_count);
    std::int16_t* const history = s.state_history;
    std::int16_t* recorded = history;
    *recorded = rules.start_state[condition];
    const std::int16_t* row = transitions + static_cast<size_t>(*recorded) * class_count;
    const auto* at = text;
    for (;;) {
        std::int16_t next;
        for (; (next = row[class_of[*at]]) >= 0; ++at) {
            *++recorded = next;
            row = transitions + static_cast<size_t>(next) * class_count;
        }
        if (next == kNoState) break;
        const std::int16_t loop_state = *recorded;  // a loop state goes back to itself
        do *++recorded = loop_state;
        while (row[class_of[*++at]] == kLoopBack);
    }
    const int longest = static_cast<int>(recorded - history);
    if (s.match_start + longest >= s.buffered) return false;
    std::uint64_t lengths = 0;
    int filtered = 0;  // the rule whose filter gave `lengths`
    for (int whole = longest; whole > span; --whole) {
        const int state = history[whole];
        for (std::int32_t i = rules.candidate_begin[state]; i < rules.candidate_begin[state + 1]; ++i) {
            const int rule = rules.candidate_rules[i];
            const LengthFilter filter = rules.length_filters[rule];
            const int offered = rules.trailing_context[rule] ? head_length(rules, rule, whole) : whole;
            if (filter == nullptr || offered >= YYLMAX) return false;
            if (rule != filtered) {
                filtered = rule;
                lengths = filter(reinterpret_cast<const char*>(text));
            }
            if (length_allowed(lengths, offered)) return false;
        }
    }
    return true;
}

enum class Verdict { Holds, Fails, Unsure };

// After the span of `span` characters at `text`, which ends in `state`,
// the one rule `later` can match: whether the walk would offer it at a
// length that `allowed`, its filter's answer, lets it accept at. Lengths
// up to the span's are ruled out (the caller sees to that), so that a head
// of a trailing-context match only counts where it ends after the span;
// the scan stops inside the buffered text, below YYLMAX.
Verdict later_rule_offered(const CompiledRules& rules, const unsigned char* text, int span, int state, int later,
                           std::uint64_t allowed) {
    const std::uint8_t* const class_of = rules.class_of;
    const std::int16_t* const transitions = rules.transitions;
    const size_t class_count = static_cast<size_t>(rules.class_count);
    const bool trailing = rules.trailing_context[later];
    // The head's length as head_length finds it, as far as the filter can
    // tell: the last length after the span whose state carries its end, else
    // one no longer than the span.
    int head_end = span;
    for (int length = span;;) {
        const int next = transitions[static_cast<size_t>(state) * class_count + class_of[text[length]]];
        if (next == kNoState) return Verdict::Holds;
        if (next != kLoopBack) state = next;
        ++length;
        if (rules.candidate_begin[state] != rules.candidate_begin[state + 1] &&
            length_allowed(allowed, trailing ? head_end : length))
            return Verdict::Fails;
        if (trailing && head_ends_in(rules, state, later)) head_end = length;
    }
}

// Whether the scan from the span of `span` characters at the current
// position, which ends in state `note`, is known to stop inside the buffered
// text, below YYLMAX, without a walk: over the bytes after the span up to the
// next word (white space, say) it either stops, or reaches the word in a
// state from which it goes no further than the word and the byte after it,
// and those are buffered. Where it reaches the word, the scanner keeps where
// the word is for the question at its start. A word and the bytes before it
// are read here only by the checks of known spans that end where those
// bytes begin, and those begin at different positions within the shortcut's
// longest span, so reading them stays linear however long they are.
bool scan_stops_by_next_word(const CompiledRules& rules, int span, int note) {
    auto& s = scanner();
    const auto* const text = reinterpret_cast<const unsigned char*>(s.buffer + s.match_start);
    const auto* const buffered_end = reinterpret_cast<const unsigned char*>(s.buffer + s.buffered);
    const std::uint8_t* const word_bytes = rules.word_bytes;
    const auto* end = text + span;
    int state = note;
    while (!word_bytes[*end]) {
        if (end >= buffered_end) return false;  // the end markers: the scan would read on
        const int next = rules.transitions[static_cast<size_t>(state) * static_cast<size_t>(rules.class_count) + rules.class_of[*end]];
        if (next == kNoState) return end - text + 1 < YYLMAX;
        if (next >= 0) state = next;  // else a loop state goes back to itself
        ++end;
    }
    if ((rules.state_facts[state] & kStateEndsAfterWord) == 0) return false;
    const auto* const word = end;
    // Two bytes a step (each table entry is 0 or 1): the NUL end markers are
    // no word bytes, and the second may be read after the first.
    ++end;
    while ((word_bytes[end[0]] & word_bytes[end[1]]) != 0) end += 2;
    end += word_bytes[end[0]];
    if (end >= buffered_end || end - text + 1 >= YYLMAX) return false;
    // The word's own question need not find it again.
    s.next_word_start = static_cast<int>(word - reinterpret_cast<const unsigned char*>(s.buffer));
    s.next_word_end = static_cast<int>(end - reinterpret_cast<const unsigned char*>(s.buffer));
    return true;
}

// scan_would_stay_within's answer in the common cases, from the rule
// compiler's later_rule, without recording the scan or walking back over
// it: after the state at the span's end no rule can match, or only one
// whose length filter rules out every length here, or every length the
// walk would offer it at past the span (later_rule_offered). That state is the
// span's note when it has one (see span_note), else found by walking the
// span. Where the scan reaches the end of the buffered text it reads on
// as the scan would, and Fails where it stops there, as
// scan_would_stay_within does; in every other case it is Unsure, and
// scan_would_stay_within decides.
Verdict span_stays_alone(const CompiledRules& rules, int condition, int span, int note) {
    const auto& s = scanner();
    const std::uint8_t* const class_of = rules.class_of;
    const std::int16_t* const transitions = rules.transitions;
    const size_t class_count = static_cast<size_t>(rules.class_count);
    if (note == kNoState) return Verdict::Holds;  // the scan ends inside the span
    if (note >= 0 && scan_stops_by_next_word(rules, span, note)) {
        // The scan stops inside the buffered text, below YYLMAX, at the
        // latest after the next word and the byte after it: what is left to
        // ask is whether the one rule that can match past the span can
        // accept there at all.
        const int later = rules.later_rule[note];
        if (later == 0) return Verdict::Holds;
        const LengthFilter filter = later > 0 ? rules.length_filters[later] : nullptr;
        if (filter != nullptr && (filter(s.buffer + s.match_start) & ~std::uint64_t{1}) == 0) return Verdict::Holds;
    }
    for (;;) {
        // A refill moves the text, so the walk starts anew after one.
        const auto* const text = reinterpret_cast<const unsigned char*>(s.buffer + s.match_start);
        int state = note >= 0 ? note : rules.start_state[condition];
        const std::int16_t* row = transitions + static_cast<size_t>(state) * class_count;
        const auto* at = note >= 0 ? text + span : text;
        // The span's bytes are buffered: none of them is a NUL end marker.
        for (const auto* const span_end = text + span; at != span_end; ++at) {
            const int next = row[class_of[*at]];
            if (next >= 0) {
                state = next;
                row = transitions + static_cast<size_t>(next) * class_count;
            } else if (next == kNoState) {
                return Verdict::Holds;  // the scan ends inside the span
            }
        }
        const int later = rules.later_rule[state];
        const LengthFilter filter = later > 0 ? rules.length_filters[later] : nullptr;
        if (later < 0 || (later > 0 && filter == nullptr)) return Verdict::Unsure;
        for (;;) {
            std::int16_t next;
            while ((next = row[class_of[*at]]) >= 0) {
                row = transitions + static_cast<size_t>(next) * class_count;
                ++at;
            }
            if (next == kNoState) break;  // at the latest at the NUL end marker
            while (row[class_of[*++at]] == kLoopBack) {}
        }
        const int length = static_cast<int>(at - text);
        if (s.match_start + length >= s.buffered) {
            // At the end markers the scan reads on, or stops there as it
            // would further on; a full buffer is the full scan's to report.
            const int last_state = static_cast<int>(static_cast<size_t>(row - transitions) / class_count);
            const int stop = scan_stops_at(rules, length, last_state);
            if (stop == kReadOn) continue;
            if (stop < 0) return Verdict::Fails;
        }
        if (later == 0) return Verdict::Holds;
        if (length >= YYLMAX) return Verdict::Unsure;
        const std::uint64_t allowed = filter(s.buffer + s.match_start);
        if ((allowed & ~std::uint64_t{1}) == 0) return Verdict::Holds;
        if ((allowed & lengths_up_to(span)) != 0) return Verdict::Unsure;
        return later_rule_offered(rules, text, span, state, later, allowed);
    }
}

// Has the span shortcut give the known span of `length` characters at the
// current position again, and moves past it.
void give_span(const CompiledRules& rules, int length) {
    auto& s = scanner();
    const int condition_after = rules.span_give(span_question());
    s.match_start += length;
    s.start_condition = condition_after;
}

// At a position in the span shortcut's condition, outside a span: asks the
// shortcut, and where it names a span, scans as usual and either has the
// shortcut give the span again or takes it as a span of its own; else
// declines (false) without having done anything. Sets `outcome` as
// scan_and_take_match returns it.
bool take_at_span_start(const CompiledRules& rules, int condition, int& outcome) {
    auto& s = scanner();
    const SpanAnswer answer = rules.span_take(span_question(), {rules.word_bytes, rules.end_bytes});
    if (answer.offer == SpanOffer::Declined) return false;
    if (answer.offer == SpanOffer::Known) {
        const Verdict verdict = span_stays_alone(rules, condition, answer.length, answer.note);
        if (verdict == Verdict::Holds || (verdict == Verdict::Unsure && scan_would_stay_within(rules, condition, answer.length))) {
            give_span(rules, answer.length);
            return true;
        }
    }
    s.span_clean = true;  // until the scan takes the next chunk of input, which passes output on
    const int longest = scan_longest(rules, condition);
    outcome = scan_outcome(longest);
    if (outcome != kScanGoesOn) return true;
    if (candidates_stay_within(rules, longest, answer.length)) {
        if (answer.offer == SpanOffer::Known) {
            give_span(rules, answer.length);
            return true;
        }
        if (s.span_clean) {
            s.span_end = s.match_start + answer.length;
            s.span_note = longest >= answer.length ? state_after(answer.length) : kNoState;
        }
    }
    if (take_match(rules, longest) == SCAN_STOPPED) outcome = SCAN_STOPPED;
    return true;
}

// Inside a span: a match at the current position in `condition` leaves
// the span clean only where no match there can read past its last byte.
void check_span_match(const CompiledRules& rules, int condition) {
    auto& s = scanner();
    const auto last = static_cast<unsigned char>(s.buffer[s.span_end - 1]);
    const std::uint8_t needed = s.match_start < s.span_end - 1 ? kSpanSafeInside : kSpanSafeAtEnd;
    if ((rules.span_end_safe[condition * 256 + last] & needed) == 0) s.span_clean = false;
}

// The span in hand is over: the shortcut hears whether it stayed clean and
// ended exactly at its end, and the start condition it left.
void end_span(const CompiledRules& rules, bool clean) {
    auto& s = scanner();
    s.span_end = kNoSpan;
    rules.span_done(clean, s.start_condition, s.span_note);
}

}  // namespace

int run_scanner(const CompiledRules& rules) {
    auto& s = scanner();
    for (;;) {
        refill_at_end_of_text();
        const int condition = current_condition(rules);
        if (s.span_end == kNoSpan && take_one_char_matches(rules, condition)) continue;
        int outcome = kScanGoesOn;
        // A span begins with a word.
        const bool at_span_start = condition == rules.span_condition && s.span_end == kNoSpan &&
                                   rules.word_bytes[static_cast<unsigned char>(s.buffer[s.match_start])];
        if (!at_span_start || !take_at_span_start(rules, condition, outcome)) {
            if (s.span_end != kNoSpan) check_span_match(rules, condition);
            if (!take_set_rule_match(rules, condition)) outcome = scan_and_take_match(rules, condition);
        }
        if (outcome != kScanGoesOn) {
            if (s.span_end != kNoSpan) end_span(rules, false);
            return outcome;
        }
        if (s.match_start >= s.span_end) end_span(rules, s.match_start == s.span_end && s.span_clean);
    }
}

void scanner_limit_rule(std::uint64_t lengths) {
    auto& s = scanner();
    // Every limit of the rule at this position holds, so they combine.
    if (s.limited_rule != s.offered_rule) s.limited_lengths = ~std::uint64_t{0};
    s.limited_rule = s.offered_rule;
    s.limited_lengths &= lengths;
}
