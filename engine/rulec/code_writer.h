// Writes the C++ source of a compiled rule set: the prologue, the tables,
// one function per rule action with a table of them by rule number (so the
// scanner calls an action through one indirect call), yylex and
// yylex_reference.
#pragma once

#include <string>
#include <vector>

#include "automaton.h"
#include "rules_file.h"
#include "set_rules.h"
#include "word_spans.h"

struct ScannerSource {
    const RulesFile& file;
    const Automaton& automaton;
    const SetRuleSplit& split;
    const ShortcutAutomaton& shortcut;  // of split.other_rules
    const std::vector<bool>& trailing_context;  // by rule number, [0] unused
    const WordSpanFacts& word_spans;
    std::string rules_path;   // for #line, so faults in actions point into the rules file
    std::string output_path;
};

std::string generate_scanner_source(const ScannerSource& source);
