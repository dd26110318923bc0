// Recursive-descent parser for lex patterns: quoted strings, escapes,
// character sets with ranges and complement, {NAME}, '.', '*', '+', '?',
// parentheses, '|' and one '/' for trailing context. Bytes are 1..255: the
// text never holds a NUL, so no pattern may ask for one.
#include "pattern.h"

#include <algorithm>
#include <cctype>

namespace {

// '\r' counts as blank, so on a line with CRLF ending the pattern stops before the line end.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Shared by '.' and complemented sets, so neither of them can bring byte 0 back in.
ByteSet all_text_bytes() {
    ByteSet set;
    set.set();
    set.reset(0);
    return set;
}

PatternNode set_node(const ByteSet& set) {
    PatternNode node;
    node.kind = PatternNode::Kind::Set;
    node.set = set;
    return node;
}

PatternNode compound(PatternNode::Kind kind, std::vector<PatternNode> children) {
    PatternNode node;
    node.kind = kind;
    node.children = std::move(children);
    return node;
}

// For error messages. The casts keep bytes above 127 from reaching isprint or to_string as
// negative values; a tab comes out as "byte 9".
std::string quoted(char c) {
    if (std::isprint(static_cast<unsigned char>(c))) return std::string("'") + c + "'";
    return "byte " + std::to_string(static_cast<unsigned char>(c));
}

// Each level calls the next tighter one: alternation, concatenation, repetition, atom; groups lead
// back to alternation. A level stops at the first byte it cannot use and leaves pos_ there, and
// its caller decides whether that byte is legal. The text, the definitions and the expanding list
// are held by view or reference, so they must outlive the parser.
class PatternParser {
public:
    PatternParser(std::string_view text, const Definitions& definitions,
                  std::vector<std::string>& expanding)
        : text_(text), definitions_(definitions), expanding_(expanding) {}

    // parse_alternation stops at a '/' outside strings and sets, so the head ends there by itself:
    // "ab/c" gives head Concat(a, b) and trailing context c. Only a '^' at the very start is
    // refused here.
    RulePattern parse_rule() {
        if (at_end()) throw PatternError("empty pattern");
        if (peek() == '^') throw PatternError("beginning-of-line anchors ('^') are not supported");
        RulePattern pattern;
        pattern.head = parse_alternation();
        if (!at_end() && peek() == '/') {
            ++pos_;
            if (at_end()) throw PatternError("nothing after the trailing-context '/'");
            pattern.trailing_context = parse_alternation();
            if (!at_end() && peek() == '/') throw PatternError("more than one trailing-context '/'");
        }
        expect_end();
        return pattern;
    }

    // Used for the text behind a {NAME}. It must consume the whole definition, as parse_rule does
    // with a rule.
    PatternNode parse_definition() {
        if (at_end()) throw PatternError("empty pattern");
        PatternNode node = parse_alternation();
        if (!at_end() && peek() == '/') throw PatternError("trailing context ('/') inside a definition");
        expect_end();
        return node;
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }
    // Neither peek nor take checks the bounds; callers must have ruled out at_end() first.
    char peek() const { return text_[pos_]; }
    char take() { return text_[pos_++]; }

    // Runs after the outermost alternation. A ')' still standing here was opened by no group,
    // since parse_group consumes its own.
    void expect_end() {
        if (at_end()) return;
        if (peek() == ')') throw PatternError("unbalanced ')'");
        if (peek() == '$' && pos_ + 1 == text_.size())
            throw PatternError("end-of-line anchors ('$') are not supported");
        throw PatternError("unexpected " + quoted(peek()));
    }

    // '|' binds loosest: "ab|c" becomes Alternation(Concat(a, b), c). A lone choice is returned
    // unwrapped, so no compound node of this kind has a single child.
    PatternNode parse_alternation() {
        std::vector<PatternNode> choices{parse_concatenation()};
        while (!at_end() && peek() == '|') {
            ++pos_;
            choices.push_back(parse_concatenation());
        }
        if (choices.size() == 1) return std::move(choices.front());
        return compound(PatternNode::Kind::Alternation, std::move(choices));
    }

    PatternNode parse_concatenation() {
        std::vector<PatternNode> parts;
        while (!at_end() && peek() != '|' && peek() != ')' && peek() != '/') {
            if (peek() == '$' && pos_ + 1 == text_.size()) break;  // reported by expect_end
            parts.push_back(parse_repetition());
        }
        // Catches "a||b", "|a" and a '/' with no head, because in each the loop ends before it
        // takes a part.
        if (parts.empty()) throw PatternError("empty alternative");
        if (parts.size() == 1) return std::move(parts.front());
        return compound(PatternNode::Kind::Concat, std::move(parts));
    }

    PatternNode parse_repetition() {
        PatternNode node = parse_atom();
        // Operators bind to the one atom before them, so "ab*" is Concat(a, Star(b)). Several in a
        // row nest outwards: "a+?" is Optional(Plus(a)).
        while (!at_end()) {
            const char c = peek();
            PatternNode::Kind kind;
            if (c == '*') kind = PatternNode::Kind::Star;
            else if (c == '+') kind = PatternNode::Kind::Plus;
            else if (c == '?') kind = PatternNode::Kind::Optional;
            else if (c == '{' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))
                throw PatternError("repetition counts ('{n,m}') are not supported");
            else break;
            ++pos_;
            node = compound(kind, {std::move(node)});
        }
        return node;
    }

    // parse_concatenation has already checked that a byte is there and that it is not '|', ')' or
    // '/'. Bytes without a case, such as a '$' before the last position, stand for themselves.
    PatternNode parse_atom() {
        const char c = take();
        switch (c) {
            case '"': return parse_string();
            case '[': return set_node(parse_set());
            case '.': {
                ByteSet any = all_text_bytes();
                any.reset('\n');
                return set_node(any);
            }
            case '(': return parse_group();
            case '{': return parse_name();
            case '\\': return single_byte(parse_escape());
            case '*': case '+': case '?':
                throw PatternError(quoted(c) + " with nothing to repeat");
            default: return single_byte(c);
        }
    }

    static PatternNode single_byte(char c) {
        ByteSet set;
        set.set(static_cast<unsigned char>(c));
        return set_node(set);
    }

    PatternNode parse_group() {
        if (!at_end() && peek() == ')') throw PatternError("empty parentheses");
        PatternNode inner = parse_alternation();
        if (at_end()) throw PatternError("unbalanced '('");
        if (peek() == '/') throw PatternError("trailing context ('/') inside parentheses");
        ++pos_;  // ')'
        return inner;
    }

    // Operators lose their meaning inside quotes, but escapes still work. The string comes back as
    // one node, so a repetition after it covers all of it: "ab" in quotes followed by '+' matches
    // abab.
    PatternNode parse_string() {
        std::vector<PatternNode> bytes;
        for (;;) {
            if (at_end()) throw PatternError("unterminated string");
            const char c = take();
            if (c == '"') break;
            bytes.push_back(single_byte(c == '\\' ? parse_escape() : c));
        }
        if (bytes.empty()) return PatternNode{};
        if (bytes.size() == 1) return std::move(bytes.front());
        return compound(PatternNode::Kind::Concat, std::move(bytes));
    }

    ByteSet parse_set() {
        ByteSet set;
        const bool complement = !at_end() && peek() == '^';
        if (complement) ++pos_;
        // Stays true past a '^', so a ']' right after '[' or '[^' is a member. pattern_extent
        // follows the same rule, and the two must agree on where a set ends.
        bool first = true;
        for (;;) {
            if (at_end()) throw PatternError("unterminated character set");
            if (peek() == ']' && !first) break;
            if (text_.substr(pos_, 2) == "[:") reject_class_expression();
            first = false;
            const unsigned char low = set_member();
            unsigned char high = low;
            // A '-' makes a range only if something other than ']' follows; in "[a-]" it is a
            // plain member.
            if (pos_ + 1 < text_.size() && peek() == '-' && text_[pos_ + 1] != ']') {
                ++pos_;
                high = set_member();
                if (high < low) throw PatternError("reversed range in character set");
            }
            // The counter is an int because high may be 255; an unsigned char would wrap to 0 and
            // the loop would never end.
            for (int b = low; b <= high; ++b) set.set(b);
        }
        ++pos_;  // ']'
        // The complement turns bit 0 on, and the mask takes it out again.
        if (complement) set = ~set & all_text_bytes();
        return set;
    }

    // Returns quietly unless letters stand between "[:" and ":]", so "[[:]" is still the set of
    // '[' and ':'.
    void reject_class_expression() const {
        const auto close = text_.find(":]", pos_ + 2);
        if (close == std::string_view::npos) return;
        const auto name = text_.substr(pos_ + 2, close - pos_ - 2);
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            throw PatternError("character class expressions ('[:" + std::string(name) + ":]') are not supported");
    }

    unsigned char set_member() {
        const char c = take();
        return static_cast<unsigned char>(c == '\\' ? parse_escape() : c);
    }

    // After a backslash.
    char parse_escape() {
        if (at_end()) throw PatternError("backslash at the end of the pattern");
        const char c = take();
        int value;
        if (c >= '0' && c <= '7') {
            value = c - '0';
            for (int digits = 1; digits < 3 && !at_end() && peek() >= '0' && peek() <= '7'; ++digits)
                value = value * 8 + (take() - '0');
            // Three octal digits reach 511, so value is an int and the check comes before the
            // narrowing: \377 is 255, \400 is 256 and fails.
            if (value > 255) throw PatternError("octal escape beyond \\377");
        } else if (c == 'x') {
            value = 0;
            int digits = 0;
            for (; digits < 2 && !at_end() && std::isxdigit(static_cast<unsigned char>(peek())); ++digits)
                value = value * 16 + std::stoi(std::string(1, take()), nullptr, 16);
            if (digits == 0) throw PatternError("\\x without hexadecimal digits");
        } else {
            switch (c) {
                case 'n': value = '\n'; break;
                case 't': value = '\t'; break;
                case 'r': value = '\r'; break;
                case 'f': value = '\f'; break;
                case 'v': value = '\v'; break;
                case 'a': value = '\a'; break;
                case 'b': value = '\b'; break;
                default: value = static_cast<unsigned char>(c);
            }
        }
        if (value == 0) throw PatternError("the NUL character never occurs in the text");
        return static_cast<char>(value);
    }

    PatternNode parse_name() {
        const auto close = text_.find('}', pos_);
        if (close == std::string_view::npos) throw PatternError("unterminated '{'");
        const std::string name(text_.substr(pos_, close - pos_));
        pos_ = close + 1;
        const auto found = definitions_.find(name);
        if (found == definitions_.end()) throw PatternError("unknown name {" + name + "}");
        // expanding_ holds only the names now being expanded, so {D}{D} is fine while a cycle is
        // caught. If A is {B} and B is {A}, a rule using {A} fails with "in {A}: in {B}:
        // definition {A} refers to itself".
        if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end())
            throw PatternError("definition {" + name + "} refers to itself");
        expanding_.push_back(name);
        PatternNode node;
        try {
            // A nested parser gives the definition its own subtree, as if in parentheses: with D
            // as a|b, {D}c means (a|b)c.
            node = PatternParser(found->second, definitions_, expanding_).parse_definition();
        } catch (const PatternError& error) {
            throw PatternError("in {" + name + "}: " + error.what());
        }
        // Skipped when the nested parse throws, which is harmless: the error ends the whole rule,
        // and the list belongs to that one rule.
        expanding_.pop_back();
        return node;
    }

    std::string_view text_;
    size_t pos_ = 0;
    const Definitions& definitions_;
    std::vector<std::string>& expanding_;
};

}  // namespace

// Finds where the pattern ends on a rule line: at the first blank outside strings and sets. In
// "[^] ]+ x" the blank inside the set is passed over and the result is 6.
size_t pattern_extent(std::string_view line) {
    size_t pos = 0;
    bool in_string = false;
    bool in_set = false;
    while (pos < line.size()) {
        const char c = line[pos];
        if (!in_string && !in_set && is_blank(c)) break;
        if (c == '\\') {
            // Skips the escaped byte too, so an escaped blank, quote or bracket changes no state.
            // A backslash at the very end puts pos one past the line, hence the min on return.
            pos += 2;
            continue;
        }
        if (in_set) {
            if (c == ']') in_set = false;
        } else if (c == '"') {
            in_string = !in_string;
        } else if (!in_string && c == '[') {
            in_set = true;
            // A ']' right after '[' or '[^' is a member, not the end.
            if (pos + 1 < line.size() && line[pos + 1] == '^') ++pos;
            if (pos + 1 < line.size() && line[pos + 1] == ']') ++pos;
        }
        ++pos;
    }
    return std::min(pos, line.size());
}

RulePattern parse_rule_pattern(std::string_view text, const Definitions& definitions) {
    std::vector<std::string> expanding;
    return PatternParser(text, definitions, expanding).parse_rule();
}

// Decides from the shape of the tree alone: "a?b*" can match the empty text, "a?b" cannot because
// b must take a byte.
bool matches_empty(const PatternNode& node) {
    using Kind = PatternNode::Kind;
    switch (node.kind) {
        case Kind::Set: return false;
        case Kind::Empty: case Kind::Star: case Kind::Optional: return true;
        case Kind::Plus: return matches_empty(node.children.front());
        case Kind::Concat:
            return std::all_of(node.children.begin(), node.children.end(),
                               [](const PatternNode& child) { return matches_empty(child); });
        case Kind::Alternation:
            return std::any_of(node.children.begin(), node.children.end(),
                               [](const PatternNode& child) { return matches_empty(child); });
    }
    return false;
}

// Appends in left-to-right order and keeps duplicates. The vector is not cleared, so one can
// gather the sets of several patterns.
void collect_byte_sets(const PatternNode& node, std::vector<ByteSet>& sets) {
    if (node.kind == PatternNode::Kind::Set) sets.push_back(node.set);
    for (const auto& child : node.children) collect_byte_sets(child, sets);
}
