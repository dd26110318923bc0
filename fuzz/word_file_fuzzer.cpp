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

// Where the lines of the file start: after each line feed, and after a
// leading byte-order mark.
std::vector<size_t> line_starts(std::string_view bytes) {
    std::vector<size_t> starts;
    for (size_t i = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0; i < bytes.size(); ++i) {
        starts.push_back(i);
        i = std::min(bytes.find('\n', i), bytes.size());
    }
    return starts;
}

// What must stand in the new file: the old bytes outside the section around
// the header and the given pairs.
std::string expected_bytes(std::string_view old, const std::vector<UserWord>& words) {
    const auto starts = line_starts(old);
    size_t header = 0;
    while (header < starts.size() && old.substr(starts[header], kHeader.size()) != kHeader) ++header;

    std::string out(old.substr(0, header < starts.size() ? starts[header] : old.size()));
    if (!out.empty() && out.back() != '\n' && out != kByteOrderMark) out += '\n';
    out += kHeader;
    out += '\n';
    for (const auto& word : words) {
        out += encode_utf8(std::u32string(1, word.type)) + word.abn + '#' + word.accent + '\n';
    }

    size_t tail = header + 1;
    while (tail < starts.size() && old[starts[tail]] != '[') ++tail;
    for (; tail < starts.size(); ++tail) {
        if (old[starts[tail]] == '[') out += '\n';
        const size_t end = tail + 1 < starts.size() ? starts[tail + 1] : old.size();
        out += old.substr(starts[tail], end - starts[tail]);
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
    FUZZ_REQUIRE(new_bytes && new_bytes->bytes == expected_bytes(bytes, words),
                 "the rest of the file was not kept\nold: %s\nnew: %s", printable(bytes).c_str(),
                 new_bytes ? printable(new_bytes->bytes).c_str() : new_bytes.message().c_str());
    return 0;
}
