// Writes the C++ source of a compiled rule set: the prologue, the tables,
// one function per rule action with a table of them by rule number (so the
// scanner calls an action through one indirect call), and yylex.
#pragma once

#include <string>
#include <vector>

#include "automaton.h"
#include "rules_file.h"

// A rule that the automaton leaves out and the scanner offers itself: its
// pattern is one byte set repeated, so it matches every prefix of the run of
// those bytes at a position, and it has a length filter that picks the few
// lengths worth offering.
struct RunRule {
    int rule = 0;  // 0: the rule set has none
    ByteSet bytes;
    std::vector<int> conditions;
};

struct ScannerSource {
    const RulesFile& file;
    const Automaton& automaton;  // every rule: the plain walk's
    const Automaton& without_run_rule;  // the same as automaton when there is no run rule
    const RunRule& run_rule;
    const std::vector<bool>& trailing_context;  // by rule number, [0] unused
    std::string rules_path;   // for #line, so faults in actions point into the rules file
    std::string output_path;
};

std::string generate_scanner_source(const ScannerSource& source);
