// The word span facts: the opening rule is read off the patterns, the rest
// off the automaton's transitions on character classes.
#include "word_spans.h"

#include <algorithm>
#include <optional>

#include "compiled_rules.h"

namespace {

// The byte set a node stands for when it is one set (possibly in a group).
std::optional<ByteSet> one_set(const PatternNode& node) {
    if (node.kind == PatternNode::Kind::Set) return node.set;
    if (node.kind == PatternNode::Kind::Concat && node.children.size() == 1) return one_set(node.children.front());
    return std::nullopt;
}

std::optional<ByteSet> repeated_set(const PatternNode& node) {
    if (node.kind == PatternNode::Kind::Plus) return one_set(node.children.front());
    if (node.kind == PatternNode::Kind::Concat && node.children.size() == 1) return repeated_set(node.children.front());
    return std::nullopt;
}

// Whether the automaton can go on from `state` after reading `cls`.
bool reads_past(const Automaton& a, int state, int cls) {
    const int next = a.transitions[static_cast<size_t>(state * a.class_count + cls)];
    return next >= 0 && a.has_transitions[static_cast<size_t>(next)];
}

// The states a scan from `start` reaches after one or more word bytes.
std::vector<int> states_inside_words(const Automaton& a, int start, const std::vector<bool>& word_class) {
    std::vector<bool> seen(static_cast<size_t>(a.state_count));
    std::vector<int> found, pending{start};
    while (!pending.empty()) {
        const int state = pending.back();
        pending.pop_back();
        for (int cls = 1; cls < a.class_count; ++cls) {
            if (!word_class[static_cast<size_t>(cls)]) continue;
            const int next = a.transitions[static_cast<size_t>(state * a.class_count + cls)];
            if (next < 0 || seen[static_cast<size_t>(next)]) continue;
            seen[static_cast<size_t>(next)] = true;
            found.push_back(next);
            pending.push_back(next);
        }
    }
    return found;
}

// By state: 1 where, after one or more word bytes and any other byte, the
// automaton can go no further (kStateEndsAfterWord). A word class holds
// word bytes alone: the word bytes are a pattern's set, which the classes
// keep apart. With no word bytes, no state.
std::vector<std::uint8_t> states_ending_after_word(const Automaton& a, const std::vector<bool>& word_class) {
    std::vector<std::uint8_t> ends(static_cast<size_t>(a.state_count), 0);
    if (std::none_of(word_class.begin(), word_class.end(), [](bool word) { return word; })) return ends;
    for (int state = 0; state < a.state_count; ++state) {
        const std::vector<int> inside = states_inside_words(a, state, word_class);
        ends[static_cast<size_t>(state)] = std::none_of(inside.begin(), inside.end(), [&](int in_word) {
            for (int cls = 1; cls < a.class_count; ++cls)
                if (!word_class[static_cast<size_t>(cls)] && reads_past(a, in_word, cls)) return true;
            return false;
        });
    }
    return ends;
}

}  // namespace

WordSpanFacts word_span_facts(const std::vector<CompiledPattern>& rules, const Automaton& a, int span_condition) {
    WordSpanFacts facts;
    facts.word_bytes.assign(256, 0);
    facts.end_bytes.assign(256, 0);
    facts.end_safe.assign(a.start_state.size() * 256, 0);
    facts.ends_after_word.assign(static_cast<size_t>(a.state_count), 0);
    if (span_condition < 0) return facts;
    for (const auto& rule : rules) {
        const auto& c = rule.conditions;
        if (std::find(c.begin(), c.end(), span_condition) == c.end() || !rule.pattern.trailing_context) continue;
        const auto word = repeated_set(rule.pattern.head);
        const auto end = one_set(*rule.pattern.trailing_context);
        if (!word || !end) continue;
        for (int byte = 1; byte < 256; ++byte) {
            facts.word_bytes[static_cast<size_t>(byte)] = word->test(static_cast<size_t>(byte));
            facts.end_bytes[static_cast<size_t>(byte)] = end->test(static_cast<size_t>(byte)) && !word->test(static_cast<size_t>(byte));
        }
        break;
    }
    std::vector<bool> word_class(static_cast<size_t>(a.class_count));
    for (int byte = 1; byte < 256; ++byte)
        if (facts.word_bytes[static_cast<size_t>(byte)]) word_class[a.class_of[static_cast<size_t>(byte)]] = true;
    facts.ends_after_word = states_ending_after_word(a, word_class);
    for (size_t condition = 0; condition < a.start_state.size(); ++condition) {
        const int start = a.start_state[condition];
        const std::vector<int> inside = states_inside_words(a, start, word_class);
        for (int byte = 1; byte < 256; ++byte) {
            const int cls = a.class_of[static_cast<size_t>(byte)];
            std::uint8_t safe = 0;
            if (std::none_of(inside.begin(), inside.end(), [&](int state) { return reads_past(a, state, cls); })) safe |= kSpanSafeInside;
            if (!reads_past(a, start, cls)) safe |= kSpanSafeAtEnd;
            facts.end_safe[condition * 256 + static_cast<size_t>(byte)] = safe;
        }
    }
    return facts;
}
