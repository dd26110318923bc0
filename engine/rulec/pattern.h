// Patterns in lex notation: where a pattern ends on a rule line, and the
// parse of a pattern into a tree of byte sets joined by concatenation,
// alternation and repetition, split at its trailing-context slash.
#pragma once

#include <bitset>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using ByteSet = std::bitset<256>;

struct PatternNode {
    enum class Kind { Set, Empty, Concat, Alternation, Star, Plus, Optional };
    Kind kind = Kind::Empty;
    ByteSet set;                        // Kind::Set only
    std::vector<PatternNode> children;  // the operands of the others
};

struct RulePattern {
    PatternNode head;
    std::optional<PatternNode> trailing_context;
};

// The text of named definitions ({NAME}), by name.
using Definitions = std::map<std::string, std::string, std::less<>>;

// Why a pattern cannot be read.
struct PatternError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The length of the pattern at the start of a rule line: up to the first
// blank that is not inside quotes or a character set.
size_t pattern_extent(std::string_view line);

RulePattern parse_rule_pattern(std::string_view text, const Definitions& definitions);

bool matches_empty(const PatternNode& node);

// Every byte set the pattern uses, so that bytes it never tells apart can
// share a character class.
void collect_byte_sets(const PatternNode& node, std::vector<ByteSet>& sets);
