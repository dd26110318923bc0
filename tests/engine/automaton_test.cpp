// The compiler's automaton checked against std::regex on random texts: at
// every prefix, the state's whole-match entries must name exactly the
// active rules whose head and context match the prefix, its head-end
// entries exactly the trailing-context rules whose head matches it; and
// the automaton may stop only where no rule can match any longer prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "automaton.h"
#include "pattern.h"
#include "set_rules.h"
#include "word_spans.h"

namespace {

struct RuleCase {
    std::string lex;          // the rule's pattern in lex notation
    std::string whole_regex;  // ECMAScript equivalent of head and context
    std::string head_regex;   // of the head alone; empty without context
    std::vector<int> conditions;
};

const Definitions kDefinitions = {{"L", "[ab]"}, {"WS", "[ \\n]"}};

const std::vector<RuleCase> kRules = {
    {"{L}+{WS}+{L}+/\";\"", "[ab]+[ \\n]+[ab]+;", "[ab]+[ \\n]+[ab]+", {1}},
    {"{L}+", "[ab]+", "", {0, 1, 2}},
    {"a+/b+c", "a+b+c", "a+", {0, 1, 2}},
    {"(ab|c)+a?", "(ab|c)+a?", "", {0, 2}},
    {"\"ab\"*c", "(ab)*c", "", {0, 1, 2}},
    {"b/[ab]*;", "b[ab]*;", "b", {1, 2}},
    {"[^a\\n]\\377+", "[^a\\n]\xff+", "", {0, 1, 2}},
    {"c.c", "c[^\\n]c", "", {2}},
    // States that differ only several characters ahead.
    {"abab;|bbab;|c(ab)+\"\\n\"", "abab;|bbab;|c(ab)+\\n", "", {0, 1, 2}},
    {"[\\001-\\377]", "[\\s\\S]", "", {0, 1, 2}},
};
constexpr int kConditions = 3;

bool active(const RuleCase& rule, int condition) {
    return std::find(rule.conditions.begin(), rule.conditions.end(), condition) != rule.conditions.end();
}

std::vector<std::int16_t> expected_entries(const std::string& prefix, int condition,
                                           const std::vector<std::regex>& whole,
                                           const std::vector<std::regex>& head) {
    std::vector<std::int16_t> entries;
    for (size_t r = 0; r < kRules.size(); ++r) {
        if (!active(kRules[r], condition)) continue;
        const auto number = static_cast<std::int16_t>(r + 1);
        if (std::regex_match(prefix, whole[r])) entries.push_back(number);
        if (!kRules[r].head_regex.empty() && std::regex_match(prefix, head[r])) entries.push_back(static_cast<std::int16_t>(-number));
    }
    return entries;
}

std::vector<std::int16_t> entries_of(const Automaton& a, int state) {
    return {a.accept_entries.begin() + a.accept_begin[state], a.accept_entries.begin() + a.accept_begin[state + 1]};
}

TEST(Automaton, AgreesWithRegularExpressionsOnRandomTexts) {
    std::vector<CompiledPattern> patterns;
    std::vector<std::regex> whole, head;
    for (size_t r = 0; r < kRules.size(); ++r) {
        patterns.push_back({static_cast<int>(r + 1), kRules[r].conditions, parse_rule_pattern(kRules[r].lex, kDefinitions)});
        whole.emplace_back(kRules[r].whole_regex);
        head.emplace_back(kRules[r].head_regex.empty() ? "x^" : kRules[r].head_regex);
    }
    const Automaton a = build_automaton(patterns, kConditions);

    const std::string alphabet = "aabbc \n;\xff";
    std::mt19937 random(20240);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text;
        const int length = static_cast<int>(random() % 16);
        for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
        const int condition = trial % kConditions;

        int state = a.start_state[condition];
        for (size_t i = 0; i <= text.size(); ++i) {
            const std::string prefix = text.substr(0, i);
            if (state < 0) {
                // Stopped: no longer prefix may match anything.
                ASSERT_TRUE(expected_entries(prefix, condition, whole, head).empty())
                    << "stopped early on '" << prefix << "' in condition " << condition;
                continue;
            }
            ASSERT_EQ(entries_of(a, state), expected_entries(prefix, condition, whole, head))
                << "prefix '" << prefix << "' in condition " << condition;
            if (i < text.size())
                state = a.transitions[static_cast<size_t>(state * a.class_count + a.class_of[static_cast<unsigned char>(text[i])])];
        }
    }
}

TEST(Automaton, NulIsAClassOfItsOwnWithoutTransitions) {
    std::vector<CompiledPattern> patterns{{1, {0}, parse_rule_pattern("[\\001-\\377]+", kDefinitions)}};
    const Automaton a = build_automaton(patterns, 1);
    EXPECT_EQ(a.class_of[0], 0);
    for (int b = 1; b < 256; ++b) EXPECT_NE(a.class_of[b], 0);
    for (int s = 0; s < a.state_count; ++s) EXPECT_EQ(a.transitions[static_cast<size_t>(s * a.class_count)], -1);
}

// The scanner offers set rules itself, as one byte set taken once or
// repeated; anything else must stay with the automaton of the other rules.
TEST(Automaton, SetRulesAreOneByteSetOnceOrRepeated) {
    const struct {
        const char* lex;
        bool set_rule;
        bool repeats;
    } cases[] = {
        {"{L}+", true, true},   {"[^a\\n]*", true, true}, {".", true, false},    {"\\377", true, false},
        {"a+/b", false, false}, {"ab", false, false},     {"(a|b)+", false, false}, {"a?", false, false},
        {"(a)+", true, true},   {"{L}+{L}", false, false},
    };
    std::vector<CompiledPattern> patterns;
    for (const auto& c : cases)
        patterns.push_back({static_cast<int>(patterns.size() + 1), {0, 2}, parse_rule_pattern(c.lex, kDefinitions)});
    const SetRuleSplit split = split_set_rules(patterns);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int rule = static_cast<int>(i + 1);
        const auto found = std::find_if(split.set_rules.begin(), split.set_rules.end(), [&](const SetRule& r) { return r.rule == rule; });
        const bool in_others = std::any_of(split.other_rules.begin(), split.other_rules.end(), [&](const CompiledPattern& p) { return p.rule == rule; });
        ASSERT_EQ(found != split.set_rules.end(), cases[i].set_rule) << cases[i].lex;
        EXPECT_NE(in_others, cases[i].set_rule) << cases[i].lex;
        if (cases[i].set_rule) {
            EXPECT_EQ(found->repeats, cases[i].repeats) << cases[i].lex;
            EXPECT_EQ(found->conditions, (std::vector<int>{0, 2})) << cases[i].lex;
        }
    }
    EXPECT_EQ(split.set_rules[0].set, parse_rule_pattern("[ab]", kDefinitions).head.set);
}

// From a state that ends after a word, the automaton reading any word and
// any byte after it must be left with no transition at all; a context that
// reads on past the next word (rule 3 after "b ") keeps its state out.
TEST(WordSpanFacts, StatesThatEndAfterAWordStopThereOnEveryText) {
    const std::pair<const char*, std::vector<int>> rules[] = {
        {"{L}+/[ ;]", {1}}, {"{L}+{WS}+{L}+/\";\"", {1}}, {"b/{WS}{L}+{WS}c", {1}}, {"[\\001-\\377]", {0, 1}}};
    std::vector<CompiledPattern> patterns;
    for (const auto& [lex, conditions] : rules)
        patterns.push_back({static_cast<int>(patterns.size() + 1), conditions, parse_rule_pattern(lex, kDefinitions)});
    const Automaton a = build_automaton(patterns, 2);
    const WordSpanFacts facts = word_span_facts(patterns, a, 1);
    const auto step = [&](int state, char c) {
        return state < 0 ? -1 : a.transitions[static_cast<size_t>(state * a.class_count + a.class_of[static_cast<unsigned char>(c)])];
    };
    const auto after = [&](const std::string& text) {
        int state = a.start_state[1];
        for (const char c : text) state = step(state, c);
        return state;
    };
    EXPECT_EQ(facts.ends_after_word[static_cast<size_t>(after("a "))], 1);
    EXPECT_EQ(facts.ends_after_word[static_cast<size_t>(after("b "))], 0);

    const std::string others = " \n;c\xff";
    std::mt19937 random(2633);
    for (int state = 0; state < a.state_count; ++state) {
        if (!facts.ends_after_word[static_cast<size_t>(state)]) continue;
        for (int trial = 0; trial < 200; ++trial) {
            std::string word(1 + random() % 6, 'a');
            for (char& c : word) c = "ab"[random() % 2];
            const char end = others[random() % others.size()];
            int reached = state;
            for (const char c : word + end) reached = step(reached, c);
            if (reached < 0) continue;
            ASSERT_EQ(a.has_transitions[static_cast<size_t>(reached)], 0) << "state " << state << ", '" << word << end << "'";
        }
    }
}

}  // namespace
