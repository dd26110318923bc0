// The loader that hands the user's pairs to the engine at every translation.
#include "user_word_loader.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "word_file.h"

namespace {

// The Windows-1252 bytes of a UTF-8 text, when the engine can take them
// (engine_takes_bytes).
std::optional<std::string> engine_text(std::string_view utf8) {
    if (!is_valid_utf8(utf8)) return std::nullopt;
    auto bytes = encode_windows_1252(decode_utf8(utf8));
    if (bytes && !engine_takes_bytes(*bytes)) return std::nullopt;
    return bytes;
}

// The same for a text of the section as it stands in the file, which is
// already Windows-1252 when the section is not UTF-8.
std::optional<std::string> engine_text(std::string_view bytes, bool utf8) {
    if (utf8) return engine_text(bytes);
    if (!engine_takes_bytes(bytes)) return std::nullopt;
    return std::string(bytes);
}

UserPairList engine_pairs(std::string_view file_bytes) {
    const auto section = word_section_in(file_bytes);
    auto pairs = std::make_shared<std::vector<UserPair>>();
    pairs->reserve(section.lines.size());
    for (const auto& line : section.lines) {
        if (line.plain) {  // nearly every line
            auto& pair = pairs->emplace_back();
            pair.key.append(line.abn.data(), line.abn.size());
            pair.replacement.append(line.accent.data(), line.accent.size());
            pair.part_word = line.type != "F";
            continue;
        }
        auto key = engine_text(line.abn, section.utf8);
        auto replacement = engine_text(line.accent, section.utf8);
        if (!key || !replacement) continue;  // the 8-bit engine cannot hold it
        pairs->push_back({std::move(*key), std::move(*replacement), line.type != "F"});
    }
    return pairs;
}

bool same_pairs(const UserPairList& a, const UserPairList& b) {
    if (!a || !b) return a == b;
    return std::equal(a->begin(), a->end(), b->begin(), b->end(), [](const UserPair& x, const UserPair& y) {
        return x.key == y.key && x.replacement == y.replacement && x.part_word == y.part_word;
    });
}

// The clock file times are taken from.
std::int64_t coarse_now_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

bool engine_can_take(const UserWord& word) { return engine_text(word.abn) && engine_text(word.accent); }

UserPairList UserPairCache::pairs() {
    const auto identity = file_identity(file_);
    if (identity && identity == read_as_) return pairs_;
    const std::int64_t read_at = coarse_now_ns();
    const auto read = read_profile(file_);
    // A file changed in the same clock tick as it was read would keep its
    // modification time: its identity only counts from the next tick on.
    read_as_ = read && read->identity.modified_ns < read_at ? std::optional(read->identity) : std::nullopt;
    auto pairs = read ? engine_pairs(read->bytes) : nullptr;
    if (!same_pairs(pairs, pairs_)) pairs_ = std::move(pairs);
    return pairs_;
}

void install_user_word_loader(std::filesystem::path file) {
    set_user_word_source([cache = std::make_shared<UserPairCache>(std::move(file))] { return cache->pairs(); });
}
