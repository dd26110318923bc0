// The loader that hands the user's pairs to the engine at every translation.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translate.h"
#include "word_file.h"

namespace {

// The Windows-1252 bytes of a UTF-8 text, when the engine can take them: NUL
// would end its text, and the bytes Windows-1252 leaves undefined are
// reserved for the characters the Unicode bridge carries.
std::optional<std::string> engine_text(std::string_view utf8) {
    if (!is_valid_utf8(utf8)) return std::nullopt;
    constexpr std::string_view kUnusableBytes("\0\x81\x8D\x8F\x90\x9D", 6);
    auto bytes = encode_windows_1252(decode_utf8(utf8));
    if (bytes && bytes->find_first_of(kUnusableBytes) != std::string::npos) return std::nullopt;
    return bytes;
}

}  // namespace

bool engine_can_take(const UserWord& word) { return engine_text(word.abn) && engine_text(word.accent); }

void install_user_word_loader(std::filesystem::path file) {
    set_user_word_source([file = std::move(file)] {
        auto pairs = std::make_shared<std::vector<UserPair>>();
        read_user_words(file, [&](const UserWord& word) {
            auto key = engine_text(word.abn);
            auto replacement = engine_text(word.accent);
            if (!key || !replacement) return;  // the 8-bit engine cannot hold it
            pairs->push_back({std::move(*key), std::move(*replacement), word.type != U'F'});
        });
        return UserPairList(std::move(pairs));
    });
}
