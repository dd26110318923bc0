// Generates the scanner's C++ source. Prologue and actions keep #line
// directives that point into the rules file; the generated parts point back
// into the generated file.
#include "code_writer.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "compiled_rules.h"

namespace {

std::string quoted_path(const std::string& path) {
    std::string out = "\"";
    for (const char c : path) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

class SourceWriter {
public:
    explicit SourceWriter(std::string output_path) : output_path_(quoted_path(output_path)) {}

    void text(std::string_view s) {
        out_.append(s);
        lines_ += static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    }

    void line(std::string_view s) {
        text(s);
        text("\n");
    }

    // Copies text of the rules file, attributed to the line it came from.
    void from_rules_file(std::string_view code, int line_number, const std::string& rules_path) {
        line("#line " + std::to_string(line_number) + " " + quoted_path(rules_path));
        text(code);
        if (!code.empty() && code.back() != '\n') text("\n");
        // The directive names the line that follows it.
        line("#line " + std::to_string(lines_ + 2) + " " + output_path_);
    }

    template <typename Number>
    void array(std::string_view declaration, const std::vector<Number>& values) {
        line(std::string(declaration) + " = {");
        if (values.empty()) line("    0,");  // an array needs one element; never read
        for (size_t i = 0; i < values.size(); i += 16) {
            std::string row = "   ";
            for (size_t j = i; j < std::min(values.size(), i + 16); ++j) row += " " + literal(values[j]) + ",";
            line(row);
        }
        line("};");
    }

    std::string take() { return std::move(out_); }

private:
    template <typename Number>
    static std::string literal(Number value) {
        // A 64-bit mask with its top bit set is no valid signed literal.
        if constexpr (std::is_same_v<Number, std::uint64_t>) return std::to_string(value) + "u";
        else return std::to_string(value);
    }

    std::string out_;
    int lines_ = 0;
    std::string output_path_;
};

void write_condition_checks(SourceWriter& w, const RulesFile& file) {
    // The engine and the actions use the start condition numbers of
    // scanner.h; the rules file must declare the names in that order.
    for (size_t i = 1; i < file.conditions.size(); ++i) {
        const auto& name = file.conditions[i];
        w.line("static_assert(" + name + " == " + std::to_string(i) + ", \"start condition " + name +
               " must be declared as number " + std::to_string(i) + " in scanner.h\");");
    }
}

using RuleLists = std::pair<std::vector<std::int32_t>, std::vector<std::int16_t>>;

// Lists by state of the rules `wanted` picks from the entries of each
// state's accepting list (the rule, or 0 to leave the entry out): list s is
// rules[begin[s] .. begin[s + 1]).
template <typename Picks>
RuleLists lists_by_state(const Automaton& a, Picks wanted) {
    RuleLists lists;
    auto& [begin, rules] = lists;
    for (int state = 0; state < a.state_count; ++state) {
        begin.push_back(static_cast<std::int32_t>(rules.size()));
        for (std::int32_t i = a.accept_begin[state]; i < a.accept_begin[state + 1]; ++i)
            if (const int rule = wanted(a.accept_entries[static_cast<size_t>(i)]); rule > 0) rules.push_back(static_cast<std::int16_t>(rule));
    }
    begin.push_back(static_cast<std::int32_t>(rules.size()));
    return lists;
}

// The whole-match entries of each state's accepting list, without the head
// ends, so that offering candidates never steps over an entry it skips.
RuleLists whole_match_lists(const Automaton& a) {
    return lists_by_state(a, [](int entry) { return entry; });
}

// For each state that offers exactly one rule, without trailing context:
// that rule; 0 for every other state.
std::vector<std::int16_t> lone_rules(const Automaton& a, const RuleLists& candidates, const std::vector<bool>& trailing_context) {
    std::vector<std::int16_t> lone_rule(static_cast<size_t>(a.state_count), 0);
    const auto& [candidate_begin, candidate_rules] = candidates;
    for (int state = 0; state < a.state_count; ++state) {
        if (candidate_begin[state + 1] - candidate_begin[state] != 1) continue;
        const int rule = candidate_rules[static_cast<size_t>(candidate_begin[state])];
        if (!trailing_context[static_cast<size_t>(rule)]) lone_rule[static_cast<size_t>(state)] = static_cast<std::int16_t>(rule);
    }
    return lone_rule;
}

// A loop state goes back to itself on some characters and offers one rule
// alone, without trailing context: a run such as {LETTER}+ or the [Oo]+ of
// a longer pattern. While the run lasts every length offers that rule
// alone, and the run goes on exactly as far as those characters do, so the
// scanner takes it in one step and the walk passes over it in one step.
// After the run the state may go on to others (where the longer pattern
// continues) or nowhere.
bool is_loop_state(const Automaton& a, const std::vector<std::int16_t>& lone_rule, int state) {
    if (lone_rule[static_cast<size_t>(state)] == 0) return false;
    for (int c = 0; c < a.class_count; ++c)
        if (a.transitions[static_cast<size_t>(state * a.class_count + c)] == state) return true;
    return false;
}

// What rules_matching_from knows of a state after it learns `more` of one.
int joined_rules(int known, int more) { return known == 0 || known == more ? more : more == 0 ? known : kSeveralRules; }

// For each state, the rules that can match whole there or in any state it
// leads to: 0 for none, the rule when there is one, else kSeveralRules.
std::vector<int> rules_matching_from(const Automaton& a, const RuleLists& candidates) {
    std::vector<int> only(static_cast<size_t>(a.state_count), 0);
    const auto& [candidate_begin, candidate_rules] = candidates;
    for (int state = 0; state < a.state_count; ++state)
        for (std::int32_t i = candidate_begin[state]; i < candidate_begin[state + 1]; ++i)
            only[static_cast<size_t>(state)] = joined_rules(only[static_cast<size_t>(state)], candidate_rules[static_cast<size_t>(i)]);
    for (bool changed = true; changed;) {
        changed = false;
        for (int state = 0; state < a.state_count; ++state) {
            int& known = only[static_cast<size_t>(state)];
            for (int c = 0; c < a.class_count; ++c) {
                const int next = a.transitions[static_cast<size_t>(state * a.class_count + c)];
                if (next < 0) continue;
                const int joined = joined_rules(known, only[static_cast<size_t>(next)]);
                changed |= joined != known;
                known = joined;
            }
        }
    }
    return only;
}

// For each state from which one rule alone can still match whole (there or
// in any state it leads to), when that rule has a length filter: the rule;
// 0 for every other state. Every state after such a state belongs to the
// same rule, so from the first of them on a scan can offer only that rule.
std::vector<std::int16_t> owner_rules(const Automaton& a, const std::vector<int>& matching_from, const RulesFile& file) {
    std::vector<bool> filtered(file.rules.size() + 1);
    for (const auto& rule : file.rules) filtered[static_cast<size_t>(rule.number)] = !rule.length_filter.empty();
    std::vector<std::int16_t> owner(static_cast<size_t>(a.state_count), 0);
    for (int state = 0; state < a.state_count; ++state)
        if (const int rule = matching_from[static_cast<size_t>(state)]; rule > 0 && filtered[static_cast<size_t>(rule)])
            owner[static_cast<size_t>(state)] = static_cast<std::int16_t>(rule);
    return owner;
}

// For each state, the rules that can match whole in the states after it
// (one character on or more), as rules_matching_from tells them.
std::vector<std::int16_t> later_rules(const Automaton& a, const std::vector<int>& matching_from) {
    std::vector<std::int16_t> later(static_cast<size_t>(a.state_count), 0);
    for (int state = 0; state < a.state_count; ++state) {
        int known = 0;
        for (int c = 0; c < a.class_count; ++c)
            if (const int next = a.transitions[static_cast<size_t>(state * a.class_count + c)]; next >= 0)
                known = joined_rules(known, matching_from[static_cast<size_t>(next)]);
        later[static_cast<size_t>(state)] = static_cast<std::int16_t>(known);
    }
    return later;
}

// Per state, bit r for each rule r among the entries of its accepting list
// that `wanted` picks (rules numbered 63 or more share bit 63), so the
// scanner can tell with one test whether a state carries a rule.
template <typename Picks>
std::vector<std::uint64_t> rule_masks(const Automaton& a, Picks wanted) {
    std::vector<std::uint64_t> masks(static_cast<size_t>(a.state_count), 0);
    for (int state = 0; state < a.state_count; ++state) {
        for (std::int32_t i = a.accept_begin[state]; i < a.accept_begin[state + 1]; ++i) {
            const int rule = wanted(a.accept_entries[static_cast<size_t>(i)]);
            if (rule > 0) masks[static_cast<size_t>(state)] |= std::uint64_t{1} << std::min(rule, 63);
        }
    }
    return masks;
}

// The head ends of trailing-context rules numbered 63 or more, which share
// bit 63 of the head-end masks, as lists by state; both empty when there is
// no such rule.
RuleLists high_head_ends(const Automaton& a) {
    RuleLists lists = lists_by_state(a, [](int entry) { return -entry >= 63 ? -entry : 0; });
    if (lists.second.empty()) lists.first.clear();
    return lists;
}

// The transitions, with each loop state's transitions to itself as kLoopBack.
std::vector<std::int16_t> coded_transitions(const Automaton& a, const std::vector<std::int16_t>& lone_rule) {
    std::vector<std::int16_t> coded = a.transitions;
    for (int state = 0; state < a.state_count; ++state) {
        if (!is_loop_state(a, lone_rule, state)) continue;
        for (int c = 0; c < a.class_count; ++c) {
            auto& next = coded[static_cast<size_t>(state * a.class_count + c)];
            if (next == state) next = kLoopBack;
        }
    }
    return coded;
}

void write_tables(SourceWriter& w, const ScannerSource& source) {
    const Automaton& a = source.automaton;
    const RuleLists candidates = whole_match_lists(a);
    const std::vector<std::int16_t> lone_rule = lone_rules(a, candidates, source.trailing_context);
    w.array("constexpr std::uint8_t kClassOf[256]", std::vector<int>(a.class_of.begin(), a.class_of.end()));
    w.array("constexpr std::int16_t kTransitions[]", coded_transitions(a, lone_rule));
    std::vector<int> state_facts;
    for (int state = 0; state < a.state_count; ++state) {
        const auto s = static_cast<size_t>(state);
        state_facts.push_back((a.has_transitions[s] ? kStateGoesOn : 0) | (source.word_spans.ends_after_word[s] ? kStateEndsAfterWord : 0));
    }
    w.array("constexpr std::uint8_t kStateFacts[]", state_facts);
    w.array("constexpr std::int16_t kStartState[]", a.start_state);
    w.array("constexpr std::int32_t kCandidateBegin[]", candidates.first);
    w.array("constexpr std::int16_t kCandidateRules[]", candidates.second);
    std::vector<int> trailing;
    for (const bool t : source.trailing_context) trailing.push_back(t ? 1 : 0);
    w.array("constexpr std::uint8_t kTrailingContext[]", trailing);
    w.array("constexpr std::int16_t kLoneRule[]", lone_rule);
    const std::vector<int> matching_from = rules_matching_from(a, candidates);
    w.array("constexpr std::int16_t kOwnerRule[]", owner_rules(a, matching_from, source.file));
    w.array("constexpr std::int16_t kLaterRule[]", later_rules(a, matching_from));
    w.array("constexpr std::uint64_t kHeadEndMask[]", rule_masks(a, [](int entry) { return -entry; }));
    const auto [high_begin, high_rules] = high_head_ends(a);
    w.array("constexpr std::int32_t kHighHeadBegin[]", high_begin);
    w.array("constexpr std::int16_t kHighHeadEnds[]", high_rules);
    w.line("");
}

// The shortcut's automaton as the scanner steps it: each transition, and
// each first step from a start state by byte, a state number or a code of
// compiled_rules.h, the ends of the walk as kOtherEndsShortcut. A walk with
// more states than the codes leave room for would not fit a byte; then
// every start ends it, and the scanner never takes the shortcut.
struct CodedShortcut {
    std::vector<std::uint8_t> transitions;
    std::vector<std::uint8_t> first_step;  // [condition * 256 + byte]
};

CodedShortcut coded_shortcut(const ShortcutAutomaton& o) {
    std::vector<int> number;  // -1 for an end of the walk
    int count = 0;
    for (int state = 0; state < o.state_count; ++state) number.push_back(o.ends_walk[static_cast<size_t>(state)] ? -1 : count++);
    const auto coded = [&](int state) {
        if (state < 0) return kOtherNoTransition;
        return number[static_cast<size_t>(state)] < 0 ? kOtherEndsShortcut : static_cast<std::uint8_t>(number[static_cast<size_t>(state)]);
    };
    CodedShortcut c;
    if (count > kOtherMaxStates) {
        c.first_step.assign(o.start_state.size() * 256, kOtherEndsShortcut);
        return c;
    }
    for (int state = 0; state < o.state_count; ++state) {
        if (o.ends_walk[static_cast<size_t>(state)]) continue;
        for (int cls = 0; cls < o.class_count; ++cls) c.transitions.push_back(coded(o.transitions[static_cast<size_t>(state * o.class_count + cls)]));
    }
    for (const int start : o.start_state)
        for (int byte = 0; byte < 256; ++byte)
            c.first_step.push_back(coded(o.transitions[static_cast<size_t>(start * o.class_count + o.class_of[static_cast<size_t>(byte)])]));
    return c;
}

// Marks the first steps without a transition whose byte's candidates are
// one-character set rules alone (kOtherOneCharOnly): no repeating set rule
// holds the byte, none of those rules has a length filter, and the byte
// begins no span there.
void mark_one_char_steps(CodedShortcut& steps, const ScannerSource& source, const std::vector<unsigned>& of_byte,
                         const std::vector<unsigned>& active, unsigned repeating) {
    const auto& set_rules = source.split.set_rules;
    unsigned filtered = 0;
    for (size_t i = 0; i < set_rules.size(); ++i)
        for (const auto& rule : source.file.rules)
            if (rule.number == set_rules[i].rule && !rule.length_filter.empty()) filtered |= 1u << i;
    for (size_t condition = 0; condition < active.size(); ++condition) {
        for (size_t byte = 1; byte < 256; ++byte) {
            const unsigned matching = of_byte[byte] & active[condition];
            const bool span_begins = static_cast<int>(condition) == source.file.span.condition && source.word_spans.word_bytes[byte];
            std::uint8_t& step = steps.first_step[condition * 256 + byte];
            if (step == kOtherNoTransition && (matching & (repeating | filtered)) == 0 && !span_begins) step = kOtherOneCharOnly;
        }
    }
}

// The set rules, and the automaton of the other rules, which shows the
// scanner where only set rules can match.
void write_set_rule_tables(SourceWriter& w, const ScannerSource& source) {
    const auto& set_rules = source.split.set_rules;
    std::vector<std::int16_t> rule_numbers;
    static_assert(kMaxSetRules <= 8 * sizeof(SetRuleMask));
    unsigned repeating = 0;
    std::vector<unsigned> of_byte(256, 0);
    std::vector<unsigned> active(source.automaton.start_state.size(), 0);
    for (size_t i = 0; i < set_rules.size(); ++i) {
        const unsigned bit = 1u << i;
        rule_numbers.push_back(static_cast<std::int16_t>(set_rules[i].rule));
        if (set_rules[i].repeats) repeating |= bit;
        for (int byte = 1; byte < 256; ++byte)
            if (set_rules[i].set.test(static_cast<size_t>(byte))) of_byte[static_cast<size_t>(byte)] |= bit;
        for (const int condition : set_rules[i].conditions) active[static_cast<size_t>(condition)] |= bit;
    }
    w.array("constexpr std::int16_t kSetRule[]", rule_numbers);
    w.array("constexpr SetRuleMask kSetRulesOfByte[256]", of_byte);
    w.array("constexpr SetRuleMask kSetRulesActive[]", active);
    w.line("constexpr SetRuleMask kSetRulesRepeating = " + std::to_string(repeating) + ";");
    const ShortcutAutomaton& o = source.shortcut;
    CodedShortcut coded_steps = coded_shortcut(o);
    mark_one_char_steps(coded_steps, source, of_byte, active, repeating);
    w.array("constexpr std::uint8_t kOtherClassOf[256]", std::vector<int>(o.class_of.begin(), o.class_of.end()));
    w.array("constexpr std::uint8_t kOtherTransitions[]", std::vector<int>(coded_steps.transitions.begin(), coded_steps.transitions.end()));
    w.array("constexpr std::uint8_t kOtherFirstStep[]", std::vector<int>(coded_steps.first_step.begin(), coded_steps.first_step.end()));
    w.line("");
}

// What the span shortcut relies on, as the compiler found it.
void write_word_span_tables(SourceWriter& w, const ScannerSource& source) {
    const auto& facts = source.word_spans;
    w.array("constexpr std::uint8_t kWordBytes[256]", std::vector<int>(facts.word_bytes.begin(), facts.word_bytes.end()));
    w.array("constexpr std::uint8_t kEndBytes[256]", std::vector<int>(facts.end_bytes.begin(), facts.end_bytes.end()));
    w.array("constexpr std::uint8_t kSpanEndSafe[]", std::vector<int>(facts.end_safe.begin(), facts.end_safe.end()));
    w.line("");
}

std::string action_name(int rule) { return "rule_action_" + std::to_string(rule); }

// One function per action, so the engine calls an action directly.
void write_actions(SourceWriter& w, const ScannerSource& source) {
    w.line("#define REJECT return kActionRejected");
    w.line("");
    for (const auto& rule : source.file.rules) {
        w.line("int " + action_name(rule.number) + "() {");
        w.line("    {");
        w.from_rules_file(rule.action, rule.action_line, source.rules_path);
        w.line("    }");
        w.line("    return kActionAccepted;");
        w.line("}");
        w.line("");
    }
    w.line("#undef REJECT");
    w.line("");
    int highest = 0;
    for (const auto& rule : source.file.rules) highest = std::max(highest, rule.number);
    std::vector<std::string> by_number(static_cast<size_t>(highest) + 1, "nullptr");
    for (const auto& rule : source.file.rules) by_number[static_cast<size_t>(rule.number)] = action_name(rule.number);
    w.line("constexpr RuleAction kActions[] = {");
    for (const auto& name : by_number) w.line("    " + name + ",");
    w.line("};");
    w.line("");
}

// The length filters by rule number, nullptr for a rule without one.
void write_length_filters(SourceWriter& w, const ScannerSource& source) {
    int highest = 0;
    for (const auto& rule : source.file.rules) highest = std::max(highest, rule.number);
    std::vector<std::string> by_number(static_cast<size_t>(highest) + 1, "nullptr");
    for (const auto& rule : source.file.rules)
        if (!rule.length_filter.empty()) by_number[static_cast<size_t>(rule.number)] = rule.length_filter;
    w.line("constexpr LengthFilter kLengthFilters[] = {");
    for (const auto& name : by_number) w.line("    " + name + ",");
    w.line("};");
    w.line("");
}

void write_rule_set(SourceWriter& w, const ScannerSource& source) {
    const Automaton& a = source.automaton;
    w.line("constexpr CompiledRules kRules = {");
    w.line("    " + std::to_string(source.file.rules.size()) + ",  // rules");
    w.line("    " + std::to_string(a.start_state.size()) + ",  // start conditions");
    w.line("    " + std::to_string(a.class_count) + ",  // character classes");
    w.line("    " + std::to_string(a.state_count) + ",  // states");
    w.line("    kClassOf, kTransitions, kStateFacts, kStartState,");
    w.line("    kCandidateBegin, kCandidateRules, kTrailingContext, kLoneRule, kOwnerRule, kLaterRule, kActions,");
    w.line("    kLengthFilters, kHeadEndMask, kHighHeadBegin, kHighHeadEnds,");
    w.line("    kSetRule, kSetRulesOfByte, kSetRulesActive, kSetRulesRepeating,");
    w.line("    " + std::to_string(source.shortcut.class_count) + ",  // character classes of the other rules");
    w.line("    kOtherClassOf, kOtherTransitions, kOtherFirstStep,");
    const auto& span = source.file.span;
    if (span.condition < 0) w.line("    -1, nullptr, nullptr, nullptr,  // no span shortcut");
    else w.line("    " + std::to_string(span.condition) + ", " + span.take + ", " + span.give + ", " + span.done + ",  // the span shortcut");
    w.line("    kWordBytes, kEndBytes, kSpanEndSafe,");
    w.line("};");
}

}  // namespace

std::string generate_scanner_source(const ScannerSource& source) {
    SourceWriter w(source.output_path);
    w.line("// Generated by rarideve_rulec from " + source.rules_path + ". Edit the rules file, not this.");
    w.line("#include <cstdint>");
    w.line("");
    w.line("#include \"compiled_rules.h\"");
    w.line("#include \"scanner.h\"");
    w.line("");
    if (!source.file.prologue.empty())
        w.from_rules_file(source.file.prologue, source.file.prologue_line, source.rules_path);
    write_condition_checks(w, source.file);
    w.line("");
    w.line("namespace {");
    w.line("");
    write_tables(w, source);
    write_set_rule_tables(w, source);
    write_word_span_tables(w, source);
    write_actions(w, source);
    write_length_filters(w, source);
    write_rule_set(w, source);
    w.line("");
    w.line("}  // namespace");
    w.line("");
    w.line("int yylex() { return run_scanner(kRules); }");
    w.line("int yylex_reference() { return run_reference_scanner(kRules); }");
    if (!source.file.epilogue.empty())
        w.from_rules_file(source.file.epilogue, source.file.epilogue_line, source.rules_path);
    return w.take();
}
