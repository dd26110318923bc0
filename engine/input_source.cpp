// The input side of a translation: the chunk in hand, the move to the next
// one, and the appended space after the last.
#include "input_source.h"

#include <algorithm>
#include <cstring>

#include "output_stage.h"
#include "translation_state.h"

namespace {

constexpr char kAppendedSpace[] = " ";

}  // namespace

void start_input(TextSource* source) {
    auto& s = translation_state;
    s.input_source = source;
    // Equal pointers count as a used-up chunk, so the first read asks the source.
    s.input_begin = s.input_cursor = s.input_end = nullptr;
}

bool next_input_chunk() {
    auto& s = translation_state;
    if (s.input_source == nullptr) return false;
    drain_output();
    const char* begin = nullptr;
    const char* end = nullptr;
    // Once output has failed, the source is not asked again; clearing it here makes the appended
    // space come just once, and the next call returns false.
    if (s.output_stage.failed || !s.input_source->next_chunk(begin, end)) {
        s.input_source = nullptr;
        begin = kAppendedSpace;
        end = kAppendedSpace + 1;
    }
    s.input_begin = s.input_cursor = begin;
    s.input_end = end;
    return true;
}

int input_next_char() {
    auto& s = translation_state;
    // A loop, since a chunk may be empty.
    while (s.input_cursor == s.input_end) {
        if (!next_input_chunk()) return END_OF_INPUT;
    }
    // Without the cast, byte 0xFF could come out as -1, the same as END_OF_INPUT.
    return static_cast<unsigned char>(*s.input_cursor++);
}

int input_next_line(char* into, int limit) {
    auto& s = translation_state;
    if (limit <= 0) return 0;
    while (s.input_cursor == s.input_end) {
        if (!next_input_chunk()) return 0;
    }
    // Never reaches past the chunk in hand: with limit 10, "ab\ncd" gives 3 characters, then 2,
    // even if the line goes on in the next chunk.
    auto count = std::min(static_cast<size_t>(limit), static_cast<size_t>(s.input_end - s.input_cursor));
    if (const void* line_end = std::memchr(s.input_cursor, '\n', count))
        count = static_cast<size_t>(static_cast<const char*>(line_end) - s.input_cursor) + 1;
    std::memcpy(into, s.input_cursor, count);
    s.input_cursor += count;
    return static_cast<int>(count);
}
