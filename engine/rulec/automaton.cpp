// Character classes, Thompson NFA, subset construction and Moore
// minimisation. A trailing-context rule gets a junction state between its
// head and its context; every DFA state whose NFA set holds that junction
// carries the rule's head-end entry, which is what the engine walks back to
// when it takes the rule's head apart from the context.
#include "automaton.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using ClassList = std::vector<int>;

// The alphabet the automaton runs on: bytes no pattern tells apart share one number, so tables
// need count columns instead of 256. Class numbers run from 0 to count - 1, and count is at most
// 256, so the highest number still fits a byte.
struct CharacterClasses {
    std::array<std::uint8_t, 256> class_of{};
    int count = 0;
};

// Bytes that belong to exactly the same pattern sets share a class; NUL, the
// scan buffer's end marker, is always class 0 on its own.
CharacterClasses compute_classes(const std::vector<CompiledPattern>& rules) {
    std::vector<ByteSet> sets;
    for (const auto& rule : rules) {
        collect_byte_sets(rule.pattern.head, sets);
        // Context sets must take part too: a set used only in a context could otherwise cut
        // through a class, and build_set would then accept the whole class for it.
        if (rule.pattern.trailing_context) collect_byte_sets(*rule.pattern.trailing_context, sets);
    }
    CharacterClasses classes;
    classes.count = 1;
    std::map<std::vector<bool>, int> class_by_membership;
    for (int byte = 1; byte < 256; ++byte) {
        std::vector<bool> membership(sets.size());
        for (size_t i = 0; i < sets.size(); ++i) membership[i] = sets[i].test(byte);
        const auto [found, added] = class_by_membership.emplace(std::move(membership), classes.count);
        if (added) ++classes.count;
        classes.class_of[byte] = static_cast<std::uint8_t>(found->second);
    }
    return classes;
}

// A state has either epsilon edges or one labelled edge, or is an end still to be linked. Rule
// numbers start at 1, so 0 in the last two fields means no rule.
struct NfaState {
    std::vector<int> epsilon;
    int label = -1;   // index into Nfa::labels; the one labelled edge goes to target
    int target = -1;
    int accepts_rule = 0;
    int head_end_rule = 0;
};

// Fragments refer to states by index, since states_ reallocates while it grows. The classes are
// held by reference and must outlive the object.
class Nfa {
public:
    explicit Nfa(const CharacterClasses& classes) : classes_(classes) {}

    // Returns the start state of the rule's fragment.
    int add_rule(const CompiledPattern& rule) {
        const Fragment head = build(rule.pattern.head);
        const int accept = add_state();
        states_[accept].accepts_rule = rule.rule;
        if (!rule.pattern.trailing_context) {
            link(head.end, accept);
            return head.start;
        }
        // The junction is passed without reading a byte, exactly where the head has matched and
        // the context may begin. Only the end of the context reaches the accepting state, so the
        // head alone is no match.
        const int junction = add_state();
        states_[junction].head_end_rule = rule.rule;
        const Fragment context = build(*rule.pattern.trailing_context);
        link(head.end, junction);
        link(junction, context.start);
        link(context.end, accept);
        return head.start;
    }

    // A condition without active rules still gets a root, one without edges, so the roots stay
    // indexed by condition.
    int add_root(const std::vector<int>& rule_starts) {
        const int root = add_state();
        for (const int start : rule_starts) link(root, start);
        return root;
    }

    const NfaState& state(int s) const { return states_[s]; }
    const ClassList& label(int l) const { return labels_[l]; }

    // All states reachable from the seeds without reading a byte, the seeds included. The seen
    // flags end epsilon cycles, such as a starred empty pattern makes, and tolerate repeated
    // seeds.
    std::vector<int> closure(std::vector<int> seeds) const {
        std::vector<bool> seen(states_.size());
        std::vector<int> result;
        while (!seeds.empty()) {
            const int s = seeds.back();
            seeds.pop_back();
            if (seen[s]) continue;
            seen[s] = true;
            result.push_back(s);
            for (const int next : states_[s].epsilon) seeds.push_back(next);
        }
        // Sorted because build_dfa uses the vector as a map key: the same set found in another
        // order must count as the same DFA state.
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    struct Fragment {
        int start;
        int end;
    };

    int add_state() {
        states_.emplace_back();
        return static_cast<int>(states_.size()) - 1;
    }

    void link(int from, int to) { states_[from].epsilon.push_back(to); }

    // Builds fresh states for the node, so a pattern used twice shares nothing. No edge leaves the
    // returned end, except in what the caller links later, so fragments can be joined by a single
    // epsilon edge.
    Fragment build(const PatternNode& node) {
        using Kind = PatternNode::Kind;
        switch (node.kind) {
            case Kind::Set: return build_set(node.set);
            case Kind::Empty: {
                const int s = add_state();
                return {s, s};
            }
            case Kind::Concat: {
                // A concatenation needs at least one child, as front() is read unchecked. The end
                // moves along with each child while the start stays that of the first.
                Fragment whole = build(node.children.front());
                for (size_t i = 1; i < node.children.size(); ++i) {
                    const Fragment next = build(node.children[i]);
                    link(whole.end, next.start);
                    whole.end = next.end;
                }
                return whole;
            }
            case Kind::Alternation: {
                const Fragment whole{add_state(), add_state()};
                for (const auto& child : node.children) {
                    const Fragment choice = build(child);
                    link(whole.start, choice.start);
                    link(choice.end, whole.end);
                }
                return whole;
            }
            // New outer states keep the loop inside the fragment. The edge past the inner part
            // allows zero matches and is left out for Plus; the edge back allows repeats and is
            // left out for Optional; Star has both.
            case Kind::Star: case Kind::Plus: case Kind::Optional: {
                const Fragment inner = build(node.children.front());
                const Fragment whole{add_state(), add_state()};
                link(whole.start, inner.start);
                link(inner.end, whole.end);
                if (node.kind != Kind::Plus) link(whole.start, whole.end);
                if (node.kind != Kind::Optional) link(inner.end, inner.start);
                return whole;
            }
        }
        std::abort();  // every kind is handled above
    }

    // Testing single bytes is enough to select whole classes, because this set took part in
    // compute_classes and a class lies fully inside or outside it. Class 0 is left out, so no
    // pattern matches NUL, even when its set contains it.
    Fragment build_set(const ByteSet& set) {
        std::vector<bool> in_label(static_cast<size_t>(classes_.count));
        for (int byte = 1; byte < 256; ++byte)
            if (set.test(byte)) in_label[classes_.class_of[byte]] = true;
        ClassList label;
        for (int c = 1; c < classes_.count; ++c)
            if (in_label[c]) label.push_back(c);
        const Fragment edge{add_state(), add_state()};
        states_[edge.start].label = static_cast<int>(labels_.size());
        states_[edge.start].target = edge.end;
        labels_.push_back(std::move(label));
        return edge;
    }

    const CharacterClasses& classes_;
    std::vector<NfaState> states_;
    std::vector<ClassList> labels_;
};

// The subset construction's result before minimisation.
struct Dfa {
    int class_count = 0;
    // State d stands for the NFA states in nfa_sets[d]; transitions and accepting are filled in
    // the same order.
    std::vector<std::vector<int>> nfa_sets;
    std::vector<int> transitions;  // [state * class_count + class], -1 for none
    std::vector<int> start_state;
    std::vector<std::vector<std::int16_t>> accepting;
};

// A positive entry says the whole rule matches here, a negative one that its head may end here.
// Rule 7 with trailing context can give 7, -7 in one state when its context can be empty.
std::vector<std::int16_t> accepting_list(const Nfa& nfa, const std::vector<int>& set) {
    std::vector<std::int16_t> entries;
    for (const int s : set) {
        if (nfa.state(s).accepts_rule != 0) entries.push_back(static_cast<std::int16_t>(nfa.state(s).accepts_rule));
        if (nfa.state(s).head_end_rule != 0) entries.push_back(static_cast<std::int16_t>(-nfa.state(s).head_end_rule));
    }
    // Increasing rule number; a rule's whole-match entry before its head end.
    std::sort(entries.begin(), entries.end(), [](std::int16_t a, std::int16_t b) {
        const int rule_a = std::abs(a), rule_b = std::abs(b);
        return rule_a != rule_b ? rule_a < rule_b : a > b;
    });
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

// nfa_sets doubles as the work list: interning an unknown set appends it, and the loop runs until
// no row has produced a new one. The start states are interned first, so all conditions share one
// table.
Dfa build_dfa(const Nfa& nfa, const std::vector<int>& roots, int class_count) {
    Dfa dfa;
    dfa.class_count = class_count;
    std::map<std::vector<int>, int> state_of_set;
    auto intern = [&](std::vector<int> set) {
        const auto [found, added] = state_of_set.emplace(set, static_cast<int>(dfa.nfa_sets.size()));
        if (added) dfa.nfa_sets.push_back(std::move(set));
        return found->second;
    };
    for (const int root : roots) dfa.start_state.push_back(intern(nfa.closure({root})));

    std::vector<std::vector<int>> targets(static_cast<size_t>(class_count));
    for (size_t d = 0; d < dfa.nfa_sets.size(); ++d) {
        for (auto& t : targets) t.clear();
        for (const int s : dfa.nfa_sets[d]) {
            const NfaState& state = nfa.state(s);
            if (state.label < 0) continue;
            // Targets of all NFA states are pooled per class, which is how the DFA follows every
            // rule at once. Class 0 occurs in no label, so its column is always -1.
            for (const int c : nfa.label(state.label)) targets[c].push_back(state.target);
        }
        for (int c = 0; c < class_count; ++c) {
            // intern may grow nfa_sets; index, never hold references into it.
            dfa.transitions.push_back(targets[c].empty() ? -1 : intern(nfa.closure(targets[c])));
        }
        dfa.accepting.push_back(accepting_list(nfa, dfa.nfa_sets[d]));
    }
    return dfa;
}

// Moore partition refinement: states with the same accepting list whose
// transitions lead to equivalent states are merged. Returns the block of
// every state, blocks numbered in order of their first state.
std::vector<int> equivalent_states(const Dfa& dfa) {
    const int state_count = static_cast<int>(dfa.accepting.size());
    std::vector<int> block(static_cast<size_t>(state_count));
    int block_count = 0;
    {
        std::map<std::vector<std::int16_t>, int> by_list;
        for (int s = 0; s < state_count; ++s) {
            const auto [found, added] = by_list.emplace(dfa.accepting[s], block_count);
            if (added) ++block_count;
            block[s] = found->second;
        }
    }
    for (;;) {
        std::map<std::vector<int>, int> by_signature;
        std::vector<int> refined(block.size());
        for (int s = 0; s < state_count; ++s) {
            // The signature begins with the state's present block, so a round can split blocks but
            // never join them. That is why an unchanged count proves an unchanged partition and
            // ends the loop.
            std::vector<int> signature{block[s]};
            for (int c = 0; c < dfa.class_count; ++c) {
                const int t = dfa.transitions[static_cast<size_t>(s * dfa.class_count + c)];
                signature.push_back(t < 0 ? -1 : block[t]);
            }
            const auto [found, added] = by_signature.emplace(std::move(signature), static_cast<int>(by_signature.size()));
            refined[s] = found->second;
        }
        const int refined_count = static_cast<int>(by_signature.size());
        block = std::move(refined);
        if (refined_count == block_count) return block;
        block_count = refined_count;
    }
}

Automaton minimised(const Dfa& dfa, const CharacterClasses& classes) {
    const auto block = equivalent_states(dfa);
    // Blocks are numbered without gaps, so the highest number plus one is their count.
    const int block_count = block.empty() ? 0 : *std::max_element(block.begin(), block.end()) + 1;
    // State numbers are stored in 16 signed bits with -1 taken for no transition; at the limit the
    // highest state is 32766. The check comes before the narrowing casts below, which would
    // otherwise alter numbers.
    if (block_count > 32767)
        throw AutomatonTooLarge("the automaton has " + std::to_string(block_count) + " states, more than 32767");

    Automaton automaton;
    automaton.class_of = classes.class_of;
    automaton.class_count = classes.count;
    automaton.state_count = block_count;
    automaton.transitions.assign(static_cast<size_t>(block_count * classes.count), -1);
    automaton.has_transitions.assign(static_cast<size_t>(block_count), 0);
    // One member can speak for its block, since all members have the same accepting list and lead
    // to the same blocks. The first one is taken.
    std::vector<int> representative(static_cast<size_t>(block_count), -1);
    for (int s = 0; s < static_cast<int>(block.size()); ++s)
        if (representative[block[s]] < 0) representative[block[s]] = s;

    for (int b = 0; b < block_count; ++b) {
        const int s = representative[b];
        for (int c = 0; c < classes.count; ++c) {
            const int t = dfa.transitions[static_cast<size_t>(s * classes.count + c)];
            if (t < 0) continue;
            automaton.transitions[static_cast<size_t>(b * classes.count + c)] = static_cast<std::int16_t>(block[t]);
            automaton.has_transitions[b] = 1;
        }
        // Each state's list starts where the previous one ended. Lists {3}, {} and {2, -2} give
        // the begins 0, 1, 1 and, with the closing entry after the loop, 3, so an empty list needs
        // no special case.
        automaton.accept_begin.push_back(static_cast<std::int32_t>(automaton.accept_entries.size()));
        const auto& list = dfa.accepting[s];
        automaton.accept_entries.insert(automaton.accept_entries.end(), list.begin(), list.end());
    }
    automaton.accept_begin.push_back(static_cast<std::int32_t>(automaton.accept_entries.size()));
    for (const int start : dfa.start_state) automaton.start_state.push_back(static_cast<std::int16_t>(block[start]));
    return automaton;
}

}  // namespace

// Classes come first, as the NFA labels are written in class numbers. Each rule's fragment is
// built once and linked from the root of every condition it is active in; a condition number
// outside 0 to condition_count - 1 matches no root and has no effect.
Automaton build_automaton(const std::vector<CompiledPattern>& rules, int condition_count) {
    const CharacterClasses classes = compute_classes(rules);
    Nfa nfa(classes);
    std::vector<int> rule_start;
    for (const auto& rule : rules) rule_start.push_back(nfa.add_rule(rule));

    std::vector<int> roots;
    for (int condition = 0; condition < condition_count; ++condition) {
        std::vector<int> active;
        for (size_t i = 0; i < rules.size(); ++i)
            if (std::find(rules[i].conditions.begin(), rules[i].conditions.end(), condition) != rules[i].conditions.end())
                active.push_back(rule_start[i]);
        roots.push_back(nfa.add_root(active));
    }
    return minimised(build_dfa(nfa, roots, classes.count), classes);
}
