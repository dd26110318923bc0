// The loader that hands the user's pairs to the engine at every translation.
#include "user_word_loader.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <deque>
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

// The pairs of a word file, with the bytes their texts are views of: the
// file's own bytes, and the Windows-1252 bytes of the few texts that are
// not plain ASCII (a deque keeps each where it was put).
struct PairsOfFile {
    std::string file_bytes;
    std::deque<std::string> converted;
    std::vector<UserPair> pairs;
};

UserPairList engine_pairs(std::string file_bytes) {
    auto owner = std::make_shared<PairsOfFile>();
    owner->file_bytes = std::move(file_bytes);
    const auto section = word_section_in(owner->file_bytes);
    // Sized for every line at once and cut to the pairs taken, so that
    // taking one is a few stores.
    auto& pairs = owner->pairs;
    pairs.resize(section.lines.size());
    size_t taken = 0;
    for (const auto& line : section.lines) {
        UserPair& pair = pairs[taken];
        pair.part_word = line.type != "F";
        if (line.plain) {  // nearly every line
            pair.key = line.abn;
            pair.replacement = line.accent;
            ++taken;
            continue;
        }
        auto key = engine_text(line.abn, section.utf8);
        auto replacement = engine_text(line.accent, section.utf8);
        if (!key || !replacement) continue;  // the 8-bit engine cannot hold it
        pair.key = owner->converted.emplace_back(std::move(*key));
        pair.replacement = owner->converted.emplace_back(std::move(*replacement));
        ++taken;
    }
    pairs.resize(taken);
    return UserPairList(owner, &owner->pairs);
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
    auto read = read_profile(file_);
    // A file changed in the same clock tick as it was read would keep its
    // modification time: its identity only counts from the next tick on.
    read_as_ = read && read->identity.modified_ns < read_at ? std::optional(read->identity) : std::nullopt;
    auto pairs = read ? engine_pairs(std::move(read->bytes)) : nullptr;
    if (!same_pairs(pairs, pairs_)) pairs_ = std::move(pairs);
    return pairs_;
}

void install_user_word_loader(std::filesystem::path file) {
    set_user_word_source([cache = std::make_shared<UserPairCache>(std::move(file))] { return cache->pairs(); });
}
