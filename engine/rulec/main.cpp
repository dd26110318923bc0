// rarideve_rulec [--without-span] RULES_FILE OUTPUT_CPP: compiles a rules
// file in lex notation into the C++ tables and actions that the matching
// engine runs; --without-span leaves out the span shortcut of a %span line.
// Any fault stops it with "FILE:LINE: error: rule N: reason" and exit
// status 1; the output file is then left as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "automaton.h"
#include "code_writer.h"
#include "rules_file.h"
#include "word_spans.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Writes beside the target and renames, so a failed run never leaves a
// half-written source for the build to pick up.
void write_file(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.flush();
        if (!out) throw std::runtime_error(temporary + ": cannot write");
    }
    std::filesystem::rename(temporary, path);
}

std::vector<CompiledPattern> compile_patterns(const RulesFile& file) {
    std::vector<CompiledPattern> patterns;
    for (const auto& rule : file.rules) {
        const auto fail = [&](const std::string& reason) {
            throw CompileError(rule.line, "rule " + std::to_string(rule.number) + ": " + reason);
        };
        CompiledPattern compiled{rule.number, rule.conditions, {}};
        try {
            compiled.pattern = parse_rule_pattern(rule.pattern, file.definitions);
        } catch (const PatternError& error) {
            fail(error.what());
        }
        if (compiled.pattern.trailing_context) {
            // The engine finds the head by walking back from the whole match
            // to the nearest head end; both parts must take characters.
            if (matches_empty(compiled.pattern.head)) fail("the text before '/' can match the empty text");
            if (matches_empty(*compiled.pattern.trailing_context)) fail("the trailing context can match the empty text");
        }
        patterns.push_back(std::move(compiled));
    }
    return patterns;
}

}  // namespace

int main(int argc, char** argv) {
    const bool without_span = argc > 1 && std::string_view(argv[1]) == "--without-span";
    if (argc != 3 + without_span) {
        std::cerr << "usage: rarideve_rulec [--without-span] RULES_FILE OUTPUT_CPP\n";
        return 2;
    }
    const std::string rules_path = argv[1 + without_span];
    const std::string output_path = argv[2 + without_span];
    try {
        RulesFile file = parse_rules_file(read_file(rules_path));
        if (without_span) file.span = {};
        const auto patterns = compile_patterns(file);
        if (file.rules.size() > 32767) throw CompileError(file.rules.back().line, "more than 32767 rules");
        std::vector<bool> trailing_context(file.rules.size() + 1);
        for (const auto& p : patterns) trailing_context[static_cast<size_t>(p.rule)] = p.pattern.trailing_context.has_value();
        const int condition_count = static_cast<int>(file.conditions.size());
        const Automaton automaton = build_automaton(patterns, condition_count);
        const SetRuleSplit split = split_set_rules(patterns);
        const ShortcutAutomaton shortcut = shortcut_automaton(build_automaton(split.other_rules, condition_count));
        const WordSpanFacts word_spans = word_span_facts(patterns, automaton, file.span.condition);
        write_file(output_path, generate_scanner_source({file, automaton, split, shortcut, trailing_context, word_spans,
                                                         rules_path, output_path}));
    } catch (const CompileError& error) {
        std::cerr << rules_path << ":" << error.line << ": error: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << rules_path << ": error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
