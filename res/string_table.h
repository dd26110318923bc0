// The string table: every text the editor loads by number, in UTF-8.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace res {

struct StringEntry {
    int id;
    std::string_view text;
};

// The text of string `id`, or nothing when the table has no such string.
std::optional<std::string_view> find_string(int id);

// Every entry, in ascending order of number.
std::span<const StringEntry> string_table();

}  // namespace res
