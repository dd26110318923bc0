// Tells set rules from the others.
#include "set_rules.h"

#include <optional>

namespace {

// The rule's byte set and whether it repeats, when its pattern is a set
// rule's.
std::optional<SetRule> as_set_rule(const CompiledPattern& pattern) {
    if (pattern.pattern.trailing_context) return std::nullopt;
    const PatternNode& head = pattern.pattern.head;
    using Kind = PatternNode::Kind;
    if (head.kind == Kind::Set) return SetRule{pattern.rule, head.set, false, pattern.conditions};
    const bool repeated = head.kind == Kind::Plus || head.kind == Kind::Star;
    if (repeated && head.children.front().kind == Kind::Set)
        return SetRule{pattern.rule, head.children.front().set, true, pattern.conditions};
    return std::nullopt;
}

}  // namespace

SetRuleSplit split_set_rules(const std::vector<CompiledPattern>& patterns) {
    SetRuleSplit split;
    for (const auto& pattern : patterns) {
        auto set_rule = as_set_rule(pattern);
        if (set_rule && split.set_rules.size() < kMaxSetRules) split.set_rules.push_back(std::move(*set_rule));
        else split.other_rules.push_back(pattern);
    }
    return split;
}
