// Fuzzes the user word file: the input is the whole content of Rarideve.ini.
// It is read, then rewritten with the pairs read from it that the format can
// store, each also with its two texts swapped (arbitrary texts, often with a
// '#' in the accent, that find_user_word_fault must refuse unless they read
// back intact), and one fixed pair. Besides the sanitizers it checks that
// - the rewrite succeeds and leaves no Rarideve.bak behind;
// - the pairs it wrote read back as themselves, in order;
// - everything outside the old section is kept as it was: the part before
//   the header, and every later section, which gains one empty line before
//   each of its '[' lines. Lines count in pieces of at most 511 characters,
//   the way the reader takes them.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "fuzz_support.h"
#include "text_file.h"
#include "word_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::u32string_view kHeader = U"[Flerps Wogts]";
constexpr size_t kPieceLength = 511;

fs::path folder;

fs::path ini() { return folder / "Rarideve.ini"; }
fs::path bak() { return folder / "Rarideve.bak"; }

void write_file(const fs::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_REQUIRE(fd >= 0, "cannot create %s", file.c_str());
    FUZZ_REQUIRE(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "short write");
    ::close(fd);
}

std::vector<UserWord> read_all() {
    std::vector<UserWord> words;
    read_user_words(ini(), [&](const UserWord& word) { words.push_back(word); });
    return words;
}

// Where the pieces of the text start, in order.
std::vector<size_t> piece_starts(std::u32string_view text) {
    std::vector<size_t> starts;
    size_t in_line = 0;  // characters of the current line taken so far in this piece
    for (size_t i = 0; i < text.size(); ++i) {
        if (in_line == 0) starts.push_back(i);
        in_line = text[i] == U'\n' || in_line + 1 == kPieceLength ? 0 : in_line + 1;
    }
    return starts;
}

// What must stand in the new file: the old text outside the section around
// the header and the given pairs.
std::u32string expected_text(std::u32string_view old_text, const std::vector<UserWord>& words) {
    const auto starts = piece_starts(old_text);
    size_t header = 0;
    while (header < starts.size() && old_text.substr(starts[header], kHeader.size()) != kHeader) ++header;

    const size_t before_end = header < starts.size() ? starts[header] : old_text.size();
    std::u32string out(old_text.substr(0, before_end));
    if (!out.empty() && out.back() != U'\n') out += U'\n';
    out += kHeader;
    out += U'\n';
    for (const auto& word : words) {
        out += word.type + decode_utf8(word.abn) + U'#' + decode_utf8(word.accent) + U'\n';
    }

    size_t tail = header + 1;
    while (tail < starts.size() && old_text[starts[tail]] != U'[') ++tail;
    for (size_t i = tail < starts.size() ? starts[tail] : old_text.size(); i < old_text.size(); ++i) {
        if (old_text[i] == U'[' && old_text[i - 1] == U'\n') out += U'\n';
        out += old_text[i];
    }
    return out;
}

std::vector<UserWord> pairs_to_write(const std::vector<UserWord>& read) {
    std::vector<UserWord> words;
    const auto add_if_storable = [&](const UserWord& word) {
        if (find_user_word_fault(word) == UserWordFault::None) words.push_back(word);
    };
    for (const auto& word : read) {
        add_if_storable(word);
        add_if_storable({word.type, word.accent, word.abn});
    }
    words.push_back({U'F', "naar", "naah"});
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = (base / "rarideve-fuzz-XXXXXX").string();
    FUZZ_REQUIRE(::mkdtemp(pattern.data()) != nullptr, "cannot create a folder under %s", base.c_str());
    folder = pattern;
    std::atexit([] { fs::remove_all(folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    write_file(ini(), bytes);
    const auto old_file = decode_text_file(bytes);

    const auto words = pairs_to_write(read_all());
    const auto result = rewrite_user_words(ini(), words);
    FUZZ_REQUIRE(result.ok, "rewrite failed: %s", result.message.c_str());
    FUZZ_REQUIRE(!fs::exists(bak()), "Rarideve.bak left behind");

    const auto written = read_all();
    FUZZ_REQUIRE(written == words, "%zu pairs written, %zu read back", words.size(), written.size());

    const auto new_bytes = read_whole_file(ini());
    FUZZ_REQUIRE(new_bytes.ok && is_valid_utf8(new_bytes.bytes), "the new file is not valid UTF-8");
    const auto new_file = decode_text_file(new_bytes.bytes);
    FUZZ_REQUIRE(new_file.byte_order_mark == old_file.byte_order_mark, "byte-order mark not kept");
    FUZZ_REQUIRE(new_file.text == expected_text(old_file.text, words),
                 "the rest of the file was not kept\nold: %s\nnew: %s", printable(bytes).c_str(),
                 printable(new_bytes.bytes).c_str());
    return 0;
}
