// Lines, sections and keys of Rarideve.ini, in bytes.
#include "ini_text.h"

#include <algorithm>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Changes A to Z only, whatever the locale, so bytes from 128 up compare as they are in either
// encoding.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the found name is trimmed when case is ignored; the wanted name must come without
// surrounding blanks.
bool name_matches(std::string_view found, std::string_view wanted, NameMatch match) {
    if (match == NameMatch::Exact) return found == wanted;
    return same_name_ignoring_case(trim_blanks(found), wanted);
}

}  // namespace

// The lines are views into bytes and offsets from its start, so they hold only while bytes lives
// unchanged. "a\r\nb" gives a line at 0 with "\r\n" as its end and a line at 3 with none; a final
// line feed starts no further line.
std::vector<IniLine> split_ini_lines(std::string_view bytes) {
    std::vector<IniLine> lines;
    size_t start = 0;
    // The mark belongs to no line, so that a header can stand first.
    if (bytes.starts_with(kByteOrderMark)) start = kByteOrderMark.size();
    while (start < bytes.size()) {
        const size_t feed = bytes.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back({start, bytes.substr(start), {}});
            break;
        }
        // An empty line has no byte of its own before the feed; without the first test, a feed at
        // offset 0 would read before the text.
        const bool crlf = feed > start && bytes[feed - 1] == '\r';
        const size_t content_end = crlf ? feed - 1 : feed;
        lines.push_back({start, bytes.substr(start, content_end - start), bytes.substr(content_end, feed + 1 - content_end)});
        start = feed + 1;
    }
    return lines;
}

std::optional<std::string_view> section_name(std::string_view line_content) {
    if (!line_content.starts_with('[')) return std::nullopt;
    // A header without its ']' still ends a section but names none: the
    // word section's header is the whole "[Flerps Wogts]".
    const auto close = line_content.find(']');
    // The empty name differs from nullopt: find_section ends the section before it here, yet a
    // search for a non-empty name passes it by.
    if (close == std::string_view::npos) return std::string_view{};
    return line_content.substr(1, close - 1);
}

std::optional<SectionSpan> find_section(const std::vector<IniLine>& lines, std::string_view name,
                                        NameMatch match) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto found = section_name(lines[i].content);
        if (!found || !name_matches(*found, name, match)) continue;
        size_t end = i + 1;
        while (end < lines.size() && !section_name(lines[end].content)) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::string_view line_bytes(std::string_view bytes, const std::vector<IniLine>& lines, size_t first, size_t last) {
    // Also keeps last - 1 below from wrapping round when last is 0.
    if (first >= last) return {};
    const size_t begin = lines[first].begin;
    const auto& end_line = lines[last - 1];
    const size_t end = end_line.begin + end_line.content.size() + end_line.line_end.size();
    return bytes.substr(begin, end - begin);
}

std::string_view file_line_end(std::string_view bytes) {
    // A single CR LF anywhere decides, even in a file that mixes both line ends.
    return bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

std::string_view trim_blanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::optional<KeyLine> key_line(std::string_view line_content) {
    // The first '=' divides the line, so "a = b=c" has the key "a" and the value "b=c".
    const auto equals = line_content.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{trim_blanks(line_content.substr(0, equals)), trim_blanks(line_content.substr(equals + 1))};
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    // Given both end iterators, std::equal also compares the lengths, so a name never matches a
    // mere prefix of another.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}
