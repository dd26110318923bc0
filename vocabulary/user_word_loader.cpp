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

// The Windows-1252 bytes of a UTF-8 text, when the engine can take them: NUL
// would end its text, and the bytes Windows-1252 leaves undefined are
// reserved for the characters the Unicode bridge carries.
std::optional<std::string> engine_text(std::string_view utf8) {
    if (!is_valid_utf8(utf8)) return std::nullopt;
    auto bytes = encode_windows_1252(decode_utf8(utf8));
    if (bytes && !engine_takes_bytes(*bytes)) return std::nullopt;
    return bytes;
}

UserPairList engine_pairs(std::string_view file_bytes) {
    auto pairs = std::make_shared<std::vector<UserPair>>();
    for (const auto& word : user_words_in(file_bytes)) {
        auto key = engine_text(word.abn);
        auto replacement = engine_text(word.accent);
        if (!key || !replacement) continue;  // the 8-bit engine cannot hold it
        pairs->push_back({std::move(*key), std::move(*replacement), word.type != U'F'});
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
