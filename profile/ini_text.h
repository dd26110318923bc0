// The structure of Rarideve.ini, on its bytes: lines with their own line
// ends, and sections. One set of rules for every reader and writer of the
// file, whatever encoding a line is in:
// - a line ends after a line feed (a CR before it belongs to the line end);
// - a line whose first byte is '[' begins a section (a byte-order mark
//   before the first line is not part of it); the section's name runs to the
//   first ']' and the section ends where the next one begins;
// - the first header with the wanted name counts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct IniLine {
    size_t begin;                // byte offset of the line in the file
    std::string_view content;    // without the line end
    std::string_view line_end;   // "\n", "\r\n" or nothing for a last line
};

std::vector<IniLine> split_ini_lines(std::string_view bytes);

// The name of the section a header line begins, or nothing for other lines;
// a header without its ']' names no section (an empty name).
std::optional<std::string_view> section_name(std::string_view line_content);

// The word section's name compares exactly, as its file format says; the
// framework's sections without regard to case and surrounding blanks, as
// profile files always have.
enum class NameMatch { Exact, IgnoreCase };

struct SectionSpan {
    size_t header;  // index of the header line
    size_t end;     // index of the first line after the section
};

std::optional<SectionSpan> find_section(const std::vector<IniLine>& lines, std::string_view name,
                                        NameMatch match);

// Bytes of lines [first, last) as they are in the file.
std::string_view line_bytes(std::string_view bytes, const std::vector<IniLine>& lines, size_t first, size_t last);

// The line end new lines get: CR LF when the file already uses it.
std::string_view file_line_end(std::string_view bytes);

// Blanks (space and tab) cut from both ends.
std::string_view trim_blanks(std::string_view text);

// ---- Keys of the framework's sections ----------------------------------------

// A key line "key=value": both trimmed of blanks.
struct KeyLine {
    std::string_view key;
    std::string_view value;
};
std::optional<KeyLine> key_line(std::string_view line_content);

bool same_name_ignoring_case(std::string_view a, std::string_view b);
