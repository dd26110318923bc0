// Writing bytes to a descriptor whole: the one loop every writer of ours
// goes through, so that a short write is carried on and no failure passes
// unseen.
#pragma once

#include <string_view>

// Writes every byte, trying again after an interrupted or short write:
// 0, or the errno of the write that failed (EIO when a write took nothing).
[[nodiscard]] int write_all(int fd, std::string_view bytes);
