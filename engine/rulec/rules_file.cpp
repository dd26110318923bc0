// Splits a rules file into its sections and its rules. Patterns are only
// cut out here; pattern.cpp reads them. Actions are either a brace-balanced
// block, which may span lines, or the rest of the rule's line.
#include "rules_file.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Reads the text in one forward pass: the definitions section fills the start conditions, the
// named definitions, the prologue and the span shortcut, and the rules section then resolves each
// rule against them. The order matters, because a rule's condition names are turned into numbers
// as soon as its line is read. The line reader keeps offset and line number in step, also across
// actions that run over several lines, so that faults and #line directives name the right line.
// The first fault ends the parse with a CompileError.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && (is_space(text.front()) || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (is_space(text.back()) || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// Trims first, so an indented // comment is skipped too. Callers test this before they look at
// line.front(), which needs a line that is not empty.
bool is_skipped_line(std::string_view line) {
    const auto content = trim(line);
    return content.empty() || content.starts_with("//");
}

bool is_identifier_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool is_function_name(std::string_view name) {
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(), is_identifier_char);
}

// Reads the file line by line, keeping count, with access to the text
// from any offset for actions that span lines.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }
    // The number of the line returned last.
    int line_number() const { return line_; }

    // The next line without its newline.
    std::string_view next_line() {
        // Without a final newline the last line ends at the end of the text, and pos_ then lands
        // one past it. That is why at_end() compares with >=, and why callers must ask it first:
        // substr throws when it starts beyond the end.
        const auto end = std::min(text_.find('\n', pos_), text_.size());
        const auto line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        line_ = next_line_;
        ++next_line_;
        return line;
    }

    // `line` must be a view that next_line() returned, or a part of one. The offset is a pointer
    // difference, which means nothing for a copy of the text.
    size_t offset_of(std::string_view line) const { return static_cast<size_t>(line.data() - text_.data()); }
    std::string_view from(size_t offset) const { return offset < text_.size() ? text_.substr(offset) : std::string_view(); }
    std::string_view rest() const { return from(pos_); }

    // Goes on reading at `offset`, the start of a later line.
    void skip_to(size_t offset) {
        offset = std::min(offset, text_.size());
        if (offset > pos_)
            next_line_ += static_cast<int>(std::count(text_.begin() + static_cast<long>(pos_),
                                                      text_.begin() + static_cast<long>(offset), '\n'));
        pos_ = offset;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 0;
    int next_line_ = 1;
};

// Blanks may follow the mark but not precede it: an indented %% is no section mark.
bool is_section_mark(std::string_view line) { return trim(line) == "%%" && line.starts_with("%%"); }

// Length of the brace-balanced block at the start of `text` (which begins
// with '{'), honouring string and character literals and comments; 0 when
// the block never closes.
size_t brace_block_length(std::string_view text) {
    // Braces outside literals and comments move the depth. In "{a{b}}" it goes 1, 2, 1, 0, and
    // reaching 0 at index 5 gives the length 6, closing brace included.
    int depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            // Stops at the matching quote or at the end of the line, so an unpaired quote hides no
            // more than the rest of its line. A backslash takes the next character with it, so \"
            // does not end the string.
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\') ++i;
        } else if (text.substr(i, 2) == "//") {
            // One short of the newline, as the ++i at the end of the loop moves on to it.
            i = std::min(text.find('\n', i), text.size()) - 1;
        } else if (text.substr(i, 2) == "/*") {
            const auto close = text.find("*/", i + 2);
            if (close == std::string_view::npos) return 0;
            i = close + 1;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
        ++i;
    }
    return 0;
}

class RulesFileParser {
public:
    // INITIAL takes index 0, so declared conditions are numbered from 1 in the order of their
    // names.
    explicit RulesFileParser(std::string_view text) : reader_(text) { file_.conditions.push_back("INITIAL"); }

    RulesFile parse() {
        parse_definitions_section();
        parse_rules_section();
        return std::move(file_);
    }

private:
    [[noreturn]] void fail(const std::string& reason) const { throw CompileError(reader_.line_number(), reason); }

    // The order of the tests counts: %{, %s, %span and %x must come before the general '%' test,
    // which rejects whatever is left. The %s test wants a blank after the s, so it does not catch
    // %span.
    void parse_definitions_section() {
        while (!reader_.at_end()) {
            const auto line = reader_.next_line();
            if (is_section_mark(line)) return;
            if (line.starts_with("%{")) read_prologue();
            else if (is_skipped_line(line)) continue;
            else if (line.starts_with("%s ") || line.starts_with("%s\t")) declare_conditions(line.substr(3));
            else if (line.starts_with("%span ") || line.starts_with("%span\t")) read_span_shortcut(line.substr(5));
            else if (line.starts_with("%x")) fail("exclusive start conditions (%x) are not supported");
            else if (line.starts_with("%")) fail("unknown directive '" + std::string(trim(line)) + "'");
            else if (is_space(line.front())) fail("indented line outside %{ %}");
            else add_definition(line);
        }
        fail("no %% before the rules");
    }

    void read_prologue() {
        // The text starts on the line after %{. Further blocks are appended to the same prologue,
        // and the line is set again only while nothing has been collected.
        if (file_.prologue.empty()) file_.prologue_line = reader_.line_number() + 1;
        while (!reader_.at_end()) {
            const auto line = reader_.next_line();
            if (line.starts_with("%}")) return;
            file_.prologue.append(line).push_back('\n');
        }
        fail("%{ without %}");
    }

    void declare_conditions(std::string_view names) {
        size_t pos = 0;
        while (pos < names.size()) {
            while (pos < names.size() && is_space(names[pos])) ++pos;
            size_t end = pos;
            while (end < names.size() && !is_space(names[end])) ++end;
            if (end == pos) break;
            const std::string name(names.substr(pos, end - pos));
            // The search includes INITIAL, so declaring that name fails as well.
            if (std::find(file_.conditions.begin(), file_.conditions.end(), name) != file_.conditions.end())
                fail("start condition " + name + " declared twice");
            file_.conditions.push_back(name);
            pos = end;
        }
    }

    // "%span CONDITION TAKE GIVE DONE": a declared condition and three function names.
    void read_span_shortcut(std::string_view rest) {
        // A negative condition means that no %span line has been read.
        if (file_.span.condition >= 0) fail("two %span lines");
        std::vector<std::string> words;
        for (size_t pos = 0; pos < rest.size();) {
            while (pos < rest.size() && is_space(rest[pos])) ++pos;
            size_t end = pos;
            while (end < rest.size() && !is_space(rest[end])) ++end;
            if (end > pos) words.emplace_back(rest.substr(pos, end - pos));
            pos = end;
        }
        if (words.size() != 4 || !std::all_of(words.begin() + 1, words.end(), [](const std::string& w) { return is_function_name(w); }))
            fail("%span needs a start condition and the names of three functions");
        // Looks among the conditions declared so far, so the %s line must come before the %span
        // line.
        const auto found = std::find(file_.conditions.begin(), file_.conditions.end(), words[0]);
        if (found == file_.conditions.end()) fail("%span: unknown start condition '" + words[0] + "'");
        file_.span = {static_cast<int>(found - file_.conditions.begin()), words[1], words[2], words[3]};
    }

    // Cuts a line such as "DIGIT [0-9]+ // note" into the name DIGIT and the pattern [0-9]+; after
    // the pattern only blanks or a // comment may follow. The pattern is stored as text and not
    // parsed here.
    void add_definition(std::string_view line) {
        size_t end = 0;
        while (end < line.size() && is_identifier_char(line[end])) ++end;
        if (end == 0 || std::isdigit(static_cast<unsigned char>(line[0]))) fail("a definition must start with a name");
        const std::string name(line.substr(0, end));
        if (end < line.size() && !is_space(line[end])) fail("no blank between the name " + name + " and its pattern");
        const auto rest = trim(line.substr(end));
        const auto pattern = rest.substr(0, pattern_extent(rest));
        if (pattern.empty()) fail("definition " + name + " has no pattern");
        if (!is_skipped_line(rest.substr(pattern.size())))
            fail("text after the pattern of definition " + name + ": '" + std::string(trim(rest.substr(pattern.size()))) + "'");
        // emplace leaves an existing entry alone and reports false, which makes a second
        // definition of a name a fault instead of a silent replacement.
        if (!file_.definitions.emplace(name, std::string(pattern)).second) fail("definition " + name + " given twice");
    }

    void parse_rules_section() {
        while (!reader_.at_end()) {
            const auto line = reader_.next_line();
            if (is_section_mark(line)) {
                // A filter still waiting here would belong to no rule. The same test follows the
                // loop, because the closing %% is optional and the rules may run to the end of the
                // file.
                if (!pending_filter_.empty()) fail("%lengths without a rule after it");
                file_.epilogue_line = reader_.line_number() + 1;
                file_.epilogue = std::string(reader_.rest());
                return;
            }
            if (is_skipped_line(line)) continue;
            // Later lines of a block action never get here, as read_block_action moves the reader
            // past them.
            if (is_space(line.front())) fail("indented line in the rules section (only actions in braces may span lines)");
            if (line.starts_with("%lengths")) read_length_filter(line);
            else add_rule(line);
        }
        if (!pending_filter_.empty()) fail("%lengths without a rule after it");
    }

    // "%lengths FUNCTION": the next rule's length filter.
    void read_length_filter(std::string_view line) {
        if (!pending_filter_.empty()) fail("two %lengths lines for one rule");
        const auto name = trim(line.substr(std::string_view("%lengths").size()));
        if (!is_function_name(name)) fail("%lengths needs the name of a function");
        pending_filter_ = std::string(name);
    }

    void add_rule(std::string_view line) {
        RuleSource rule;
        // Numbers run from 1 without gaps, so a table indexed by rule number needs one element
        // more than there are rules.
        rule.number = static_cast<int>(file_.rules.size()) + 1;
        rule.line = reader_.line_number();
        // Taking the name also clears it, so a filter applies to one rule only.
        rule.length_filter = std::exchange(pending_filter_, {});
        const auto rule_prefix = "rule " + std::to_string(rule.number) + ": ";

        size_t pos = 0;
        // In "<A,B>x+ return 1;" the '>' is at 4, so the list is "A,B", the pattern starts at 5
        // with extent 2, and the action starts at 8.
        if (line.front() == '<') {
            const auto close = line.find('>');
            if (close == std::string_view::npos) fail(rule_prefix + "'<' without '>'");
            rule.conditions = condition_numbers(line.substr(1, close - 1), rule_prefix);
            pos = close + 1;
        } else {
            // A rule without a condition list is active in every condition, just as with <*>.
            for (int c = 0; c < static_cast<int>(file_.conditions.size()); ++c) rule.conditions.push_back(c);
        }

        const auto extent = pattern_extent(line.substr(pos));
        if (extent == 0) fail(rule_prefix + "missing pattern");
        rule.pattern = std::string(line.substr(pos, extent));
        pos += extent;
        while (pos < line.size() && is_space(line[pos])) ++pos;
        if (pos == line.size()) {
            // An unterminated string or set swallows the action: say so.
            try {
                // Parsed only for the error it may throw; the result is dropped.
                parse_rule_pattern(rule.pattern, file_.definitions);
            } catch (const PatternError& error) {
                fail(rule_prefix + error.what());
            }
            fail(rule_prefix + "missing action");
        }

        // Both forms of action begin on the rule's own line, even when a block ends further down.
        rule.action_line = rule.line;
        if (line[pos] == '{') {
            read_block_action(line, pos, rule, rule_prefix);
        } else {
            rule.action = std::string(trim(line.substr(pos)));
            if (rule.action == "|") fail(rule_prefix + "the '|' action is not supported");
        }
        file_.rules.push_back(std::move(rule));
    }

    void read_block_action(std::string_view line, size_t pos, RuleSource& rule, const std::string& rule_prefix) {
        const auto block_start = reader_.offset_of(line) + pos;
        // `line` stops at its newline, so the block is measured in the whole remaining text.
        const auto from_brace = reader_.from(block_start);
        const auto length = brace_block_length(from_brace);
        if (length == 0) fail(rule_prefix + "action block never closes");
        rule.action = std::string(from_brace.substr(0, length));

        const auto after = from_brace.substr(length);
        const auto tail = after.substr(0, std::min(after.find('\n'), after.size()));
        if (!is_skipped_line(tail)) fail(rule_prefix + "text after the action block: '" + std::string(trim(tail)) + "'");
        // The 1 steps over the newline after the tail. For a block that closes on its first line
        // this is where the reader already stands; at the end of the text skip_to limits the
        // offset.
        reader_.skip_to(block_start + length + tail.size() + 1);
    }

    std::vector<int> condition_numbers(std::string_view list, const std::string& rule_prefix) const {
        std::vector<int> numbers;
        if (trim(list) == "*") {
            for (int c = 0; c < static_cast<int>(file_.conditions.size()); ++c) numbers.push_back(c);
            return numbers;
        }
        size_t pos = 0;
        // With <= an empty list or a trailing comma still yields an empty name, which is then
        // rejected as unknown. After the last name pos is list.size() + 1 and the loop ends.
        while (pos <= list.size()) {
            const auto comma = std::min(list.find(',', pos), list.size());
            const auto name = trim(list.substr(pos, comma - pos));
            const auto found = std::find(file_.conditions.begin(), file_.conditions.end(), name);
            if (found == file_.conditions.end())
                fail(rule_prefix + "unknown start condition '" + std::string(name) + "'");
            numbers.push_back(static_cast<int>(found - file_.conditions.begin()));
            pos = comma + 1;
        }
        // Sorted and without duplicates: with A as 1 and B as 2, <B,A,B> gives 2, 1, 2 and then 1,
        // 2.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    }

    LineReader reader_;
    RulesFile file_;
    std::string pending_filter_;  // from a %lengths line, for the next rule
};

}  // namespace

// The parser works on views into `text` and copies what it keeps into strings, so `text` has to
// last only for this call.
RulesFile parse_rules_file(std::string_view text) { return RulesFileParser(text).parse(); }
