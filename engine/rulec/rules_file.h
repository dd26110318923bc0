// The sections of a rules file in lex notation: the %{ %} prologue, the
// %s start conditions, the named definitions, the numbered rules with their
// conditions, pattern text, action and length filter, and whatever follows
// the second %%.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pattern.h"

struct RuleSource {
    int number = 0;               // position in the rules section, from 1
    int line = 0;                 // where the rule starts
    std::vector<int> conditions;  // start condition numbers, increasing
    std::string pattern;
    std::string action;           // C++ statements
    int action_line = 0;
    // From a "%lengths FUNCTION" line right before the rule: the function
    // that tells, from the text at a match's start, the only lengths at which
    // the action can accept (see LengthFilter in compiled_rules.h).
    std::string length_filter;
};

// From a "%span CONDITION TAKE GIVE DONE" line: the rule set's span shortcut
// (see SpanTake in compiled_rules.h).
struct SpanShortcutSource {
    int condition = -1;  // -1 for none
    std::string take;
    std::string give;
    std::string done;
};

struct RulesFile {
    std::string prologue;
    int prologue_line = 0;
    std::vector<std::string> conditions;  // [0] is INITIAL, then the %s names
    Definitions definitions;
    SpanShortcutSource span;
    std::vector<RuleSource> rules;
    std::string epilogue;
    int epilogue_line = 0;
};

// A fault in the rules file, with the line it was found on.
struct CompileError : std::runtime_error {
    CompileError(int line, const std::string& reason) : std::runtime_error(reason), line(line) {}
    int line;
};

RulesFile parse_rules_file(std::string_view text);
