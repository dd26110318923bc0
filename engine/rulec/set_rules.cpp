// Tells set rules from the others, and builds the automaton the scanner's
// shortcut walks.
#include "set_rules.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The rule's byte set and whether it repeats, when its pattern is a set
// rule's.
std::optional<SetRule> as_set_rule(const CompiledPattern& pattern) {
    // The scanner takes a set rule's lengths from the run of bytes alone and works out no head
    // length, so trailing context rules a pattern out.
    if (pattern.pattern.trailing_context) return std::nullopt;
    const PatternNode& head = pattern.pattern.head;
    using Kind = PatternNode::Kind;
    if (head.kind == Kind::Set) return SetRule{pattern.rule, head.set, false, pattern.conditions};
    // Star may stand beside Plus because the scanner offers no match of length 0, the only one in
    // which they differ.
    const bool repeated = head.kind == Kind::Plus || head.kind == Kind::Star;
    if (repeated && head.children.front().kind == Kind::Set)
        return SetRule{pattern.rule, head.children.front().set, true, pattern.conditions};
    return std::nullopt;
}

}  // namespace

// Both lists keep the order of `patterns`. Set rules beyond the first kMaxSetRules join the other
// rules, so the automaton still covers them although the mask has no bit for them.
SetRuleSplit split_set_rules(const std::vector<CompiledPattern>& patterns) {
    SetRuleSplit split;
    for (const auto& pattern : patterns) {
        auto set_rule = as_set_rule(pattern);
        if (set_rule && split.set_rules.size() < kMaxSetRules) split.set_rules.push_back(std::move(*set_rule));
        else split.other_rules.push_back(pattern);
    }
    return split;
}

namespace {

// A state that leads back to itself counts as an end because the walk could stay in it for a long
// run; the scanner leaves such a position to the full scan.
bool ends_walk(const Automaton& a, int state) {
    for (std::int32_t i = a.accept_begin[state]; i < a.accept_begin[state + 1]; ++i)
        if (a.accept_entries[static_cast<size_t>(i)] > 0) return true;
    for (int c = 0; c < a.class_count; ++c)
        if (a.transitions[static_cast<size_t>(state * a.class_count + c)] == state) return true;
    return false;
}

// The states the walk can reach from the start states, numbered in the
// order it finds them (so each is taken up as the next number); an end of
// the walk keeps no transitions.
ShortcutAutomaton walked_part(const Automaton& other) {
    ShortcutAutomaton shortcut;
    shortcut.class_of = other.class_of;
    shortcut.class_count = other.class_count;
    std::vector<int> number(static_cast<size_t>(other.state_count), -1);
    std::vector<int> found;
    // Numbers a state when it is first seen and queues it in `found`; later calls return the same
    // number, so cycles among the states cannot keep the search going.
    const auto reach = [&](int state) {
        if (number[static_cast<size_t>(state)] < 0) {
            number[static_cast<size_t>(state)] = static_cast<int>(found.size());
            found.push_back(state);
        }
        return static_cast<std::int16_t>(number[static_cast<size_t>(state)]);
    };
    for (const int start : other.start_state) shortcut.start_state.push_back(reach(start));
    // `found` grows during the loop, hence the index and the size read anew each time. States are
    // taken in the order of their numbers, so state k's row lands at k * class_count.
    for (size_t taken = 0; taken < found.size(); ++taken) {
        const int state = found[taken];
        const bool ends = ends_walk(other, state);
        shortcut.ends_walk.push_back(ends);
        for (int c = 0; c < other.class_count; ++c) {
            const int next = other.transitions[static_cast<size_t>(state * other.class_count + c)];
            // `ends` is tested first, so reach is never called for what lies behind an end of the
            // walk.
            shortcut.transitions.push_back(ends || next < 0 ? std::int16_t{-1} : reach(next));
        }
    }
    shortcut.state_count = static_cast<int>(found.size());
    return shortcut;
}

// Merges the states no walk can tell apart: the same end of the walk, and
// transitions into merged states on every class. All ends of the walk, which
// have no transitions, become one state.
ShortcutAutomaton merged_states(const ShortcutAutomaton& a) {
    const auto transition = [&](int state, int c) { return a.transitions[static_cast<size_t>(state * a.class_count + c)]; };
    std::vector<int> block(static_cast<size_t>(a.state_count));
    // Starts from two blocks, ends of the walk and the rest; the rounds below can only split them
    // further.
    for (int state = 0; state < a.state_count; ++state) block[static_cast<size_t>(state)] = a.ends_walk[static_cast<size_t>(state)] ? 1 : 0;
    for (int count = 0;;) {
        std::map<std::vector<int>, int> by_signature;
        std::vector<int> refined(block.size());
        for (int state = 0; state < a.state_count; ++state) {
            // The state's own block comes first, so states once parted stay apart. If state 0
            // leads to states 1 and 2 and both are ends, these two share the signature 1, -1, -1,
            // ... and fall into one block.
            std::vector<int> signature{block[static_cast<size_t>(state)]};
            for (int c = 0; c < a.class_count; ++c) {
                const int next = transition(state, c);
                signature.push_back(next < 0 ? -1 : block[static_cast<size_t>(next)]);
            }
            // A known signature returns the number it already has, a new one takes the next, so
            // blocks are numbered from 0 without gaps.
            refined[static_cast<size_t>(state)] = by_signature.emplace(std::move(signature), static_cast<int>(by_signature.size())).first->second;
        }
        block = std::move(refined);
        // As many blocks as in the round before means that nothing was split, so the partition is
        // final.
        if (static_cast<int>(by_signature.size()) == count) break;
        count = static_cast<int>(by_signature.size());
    }
    ShortcutAutomaton merged;
    merged.class_of = a.class_of;
    merged.class_count = a.class_count;
    merged.state_count = *std::max_element(block.begin(), block.end()) + 1;
    merged.transitions.assign(static_cast<size_t>(merged.state_count * a.class_count), -1);
    merged.ends_walk.assign(static_cast<size_t>(merged.state_count), false);
    // The states of a block had equal signatures, so they write the same row and end mark; the
    // order does not matter.
    for (int state = 0; state < a.state_count; ++state) {
        const int b = block[static_cast<size_t>(state)];
        merged.ends_walk[static_cast<size_t>(b)] = a.ends_walk[static_cast<size_t>(state)];
        for (int c = 0; c < a.class_count; ++c) {
            const int next = transition(state, c);
            if (next >= 0) merged.transitions[static_cast<size_t>(b * a.class_count + c)] = static_cast<std::int16_t>(block[static_cast<size_t>(next)]);
        }
    }
    for (const int start : a.start_state) merged.start_state.push_back(static_cast<std::int16_t>(block[static_cast<size_t>(start)]));
    return merged;
}

// Merges the character classes no state tells apart. Class 0, NUL alone,
// stays as it is.
ShortcutAutomaton merged_classes(const ShortcutAutomaton& a) {
    std::map<std::vector<std::int16_t>, int> by_column;
    std::vector<int> new_class(static_cast<size_t>(a.class_count));
    for (int c = 0; c < a.class_count; ++c) {
        // The leading 1 marks class 0 alone, so no class with equally few transitions can join it.
        // Being entered first, it also keeps number 0.
        std::vector<std::int16_t> column{static_cast<std::int16_t>(c == 0)};
        for (int state = 0; state < a.state_count; ++state) column.push_back(a.transitions[static_cast<size_t>(state * a.class_count + c)]);
        // With rows -1, 1, 1 and -1, -1, -1, classes 1 and 2 both have the column 0, 1, -1 and
        // become class 1; two classes remain of three.
        new_class[static_cast<size_t>(c)] = by_column.emplace(std::move(column), static_cast<int>(by_column.size())).first->second;
    }
    ShortcutAutomaton merged = a;
    merged.class_count = static_cast<int>(by_column.size());
    for (auto& c : merged.class_of) c = static_cast<std::uint8_t>(new_class[c]);
    // The rows are narrower now, so the copied table cannot be kept and is laid out afresh.
    merged.transitions.assign(static_cast<size_t>(a.state_count * merged.class_count), -1);
    for (int state = 0; state < a.state_count; ++state)
        for (int c = 0; c < a.class_count; ++c)
            merged.transitions[static_cast<size_t>(state * merged.class_count + new_class[static_cast<size_t>(c)])] =
                a.transitions[static_cast<size_t>(state * a.class_count + c)];
    return merged;
}

}  // namespace

// The order matters: dropping and merging states makes more columns equal, so classes come last.
// Merging classes removes only duplicate columns and cannot make two states alike, so one pass is
// enough.
ShortcutAutomaton shortcut_automaton(const Automaton& other) { return merged_classes(merged_states(walked_part(other))); }
