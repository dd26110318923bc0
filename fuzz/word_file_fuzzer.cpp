// Fuzzes the user word file: the input is the whole content of Rarideve.ini.
// It is read, then rewritten with the pairs read from it that the format can
// store, each also with its two texts swapped (arbitrary texts, often with a
// '#' in the accent, that find_user_word_fault must refuse unless they read
// back intact), and one fixed pair. Besides the sanitizers it checks that
// - the rewrite succeeds and leaves no Rarideve.bak behind;
// - the pairs it wrote read back as themselves, in order;
// - everything outside the old section is kept byte for byte, whatever its
//   encoding: the part before the header, and every later section, which
//   gains one empty line before each of its '[' lines.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "profile_store.h"
#include "word_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "[Flerps Wogts]";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

// Where the file's pieces start: after each line feed, after a leading
// byte-order mark, and every 511 characters within a longer line, since a
// piece counts as a line of its own. Where a long line holds bytes beyond
// ASCII, how its characters count depends on the encoding the reader
// decides on, which the word-file tests cover; no answer then.
constexpr size_t kPieceLength = 511;

struct PieceStart {
    size_t at;
    bool begins_line;
};

std::optional<std::vector<PieceStart>> piece_starts(std::string_view bytes) {
    std::vector<PieceStart> starts;
    for (size_t i = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0; i < bytes.size();) {
        const size_t line_end = std::min(bytes.find('\n', i), bytes.size() - 1) + 1;
        const auto line = bytes.substr(i, line_end - i);
        if (line.size() > kPieceLength &&
            std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return std::nullopt;
        for (size_t at = i; at < line_end; at += kPieceLength) starts.push_back({at, at == i});
        i = line_end;
    }
    return starts;
}

// What must stand in the new file: the old bytes outside the section around
// the header and the given pairs. A header piece after the section gets an
// empty line before it where it begins a line, as the one that ends the
// section always does; one inside a later long line is left where it
// stands, so that the line stays whole.
std::optional<std::string> expected_bytes(std::string_view old, const std::vector<UserWord>& words) {
    const auto pieces = piece_starts(old);
    if (!pieces) return std::nullopt;
    const auto& starts = *pieces;
    size_t header = 0;
    while (header < starts.size() && old.substr(starts[header].at, kHeader.size()) != kHeader) ++header;

    std::string out(old.substr(0, header < starts.size() ? starts[header].at : old.size()));
    if (!out.empty() && out.back() != '\n' && out != kByteOrderMark) out += '\n';
    out += kHeader;
    out += '\n';
    for (const auto& word : words) {
        out += encode_utf8(std::u32string(1, word.type)) + word.abn + '#' + word.accent + '\n';
    }

    size_t tail = header + 1;
    while (tail < starts.size() && old[starts[tail].at] != '[') ++tail;
    const size_t section_end = tail;  // begins a line of the new file, wherever it stood
    for (; tail < starts.size(); ++tail) {
        if (old[starts[tail].at] == '[' && (starts[tail].begins_line || tail == section_end)) out += '\n';
        const size_t end = tail + 1 < starts.size() ? starts[tail + 1].at : old.size();
        out += old.substr(starts[tail].at, end - starts[tail].at);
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

    const auto words = pairs_to_write(read_all());
    const auto result = rewrite_user_words(ini(), words);
    FUZZ_REQUIRE(result.ok(), "rewrite failed: %s", result.message().c_str());
    FUZZ_REQUIRE(!fs::exists(bak()), "Rarideve.bak left behind");

    const auto written = read_all();
    FUZZ_REQUIRE(written == words, "%zu pairs written, %zu read back", words.size(), written.size());

    const auto new_bytes = read_file(ini(), kProfileMaxBytes);
    const auto expected = expected_bytes(bytes, words);
    FUZZ_REQUIRE(new_bytes && (!expected || new_bytes->bytes == *expected),
                 "the rest of the file was not kept\nold: %s\nnew: %s", printable(bytes).c_str(),
                 new_bytes ? printable(new_bytes->bytes).c_str() : new_bytes.message().c_str());
    return 0;
}
