// The user word file: where it lives, how its section is read and how the
// section is rewritten, whole or with the Words dialog's changes merged in,
// without touching the rest of the file.
#include "word_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "byte_vectors.h"
#include "profile_store.h"
#include "translate.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "[Flerps Wogts]";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lines are taken in pieces of at most this many characters (the line feed
// included); each piece counts as a line of its own.
constexpr size_t kPieceLength = 511;

// ---- Reading the file -------------------------------------------------------

// How characters are counted when a line is cut into pieces: code points of
// UTF-8, or bytes of Windows-1252.
enum class Characters { Utf8, Bytes };

using byte_vectors::as_bytes;
using byte_vectors::Bytes16;
using byte_vectors::first_nonzero;
using byte_vectors::last_nonzero;
using byte_vectors::load16;

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Bytes that every encoding the word file knows reads alike: ASCII, and not
// NUL, which would end a text of the engine.
bool is_plain(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c != '\0' && !(static_cast<unsigned char>(c) & 0x80); });
}

bool is_valid_utf8_text(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return !(static_cast<unsigned char>(c) & 0x80); }) ||
           is_valid_utf8(bytes);
}

// The end of the piece that starts at `at`: after its line feed, after
// kPieceLength characters, or at the end of the bytes.
size_t piece_end(std::string_view bytes, size_t at, Characters characters) {
    const size_t feed = bytes.find('\n', at);
    const size_t line_end = feed == std::string_view::npos ? bytes.size() : feed + 1;
    // No line of this many bytes holds more characters than a piece.
    if (line_end - at <= kPieceLength) return line_end;
    if (characters == Characters::Bytes) return at + kPieceLength;
    size_t counted = 0;
    size_t end = at;
    for (; end < line_end; ++end) {
        const bool starts_character = !is_continuation(bytes[end]);
        if (starts_character && counted++ == kPieceLength) break;
    }
    return end;
}

struct Piece {
    size_t end;
    bool plain;            // is_plain holds for its bytes
    size_t last_hash;      // where its last '#' stands, or npos
};

// A piece with its facts found by looking at every byte, for long lines.
Piece piece_looked_at(std::string_view bytes, size_t at, size_t end) {
    const auto piece = bytes.substr(at, end - at);
    const size_t hash = piece.rfind('#');
    return {end, is_plain(piece), hash == std::string_view::npos ? hash : at + hash};
}

// piece_end, whether the piece is plain and its last '#', at one pass over
// the bytes of a short line, sixteen at a time.
[[gnu::always_inline]] inline Piece next_piece(std::string_view bytes, size_t at, Characters characters) {
    static constexpr Bytes16 kPlaces = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const size_t limit = std::min(bytes.size(), at + kPieceLength);
    size_t last_hash = std::string_view::npos;
    size_t next = at;
    if constexpr (byte_vectors::kMachineVectors) {
        for (; next + 16 <= limit; next += 16) {
            const Bytes16 sixteen = load16(bytes.data() + next);
            const int feed = first_nonzero(as_bytes(sixteen == '\n'));  // 16 for none
            // Only the bytes up to the line feed belong to the line.
            const Bytes16 own = as_bytes(kPlaces <= static_cast<unsigned char>(feed));
            const Bytes16 odd = as_bytes((sixteen >= 0x80) | (sixteen == 0)) & own;
            if (first_nonzero(odd) != 16) return piece_looked_at(bytes, at, piece_end(bytes, at, characters));
            const int hash = last_nonzero(as_bytes(sixteen == '#') & own);
            if (hash >= 0) last_hash = next + static_cast<size_t>(hash);
            if (feed != 16) return {next + static_cast<size_t>(feed) + 1, true, last_hash};
        }
    }
    for (; next < limit; ++next) {
        const char c = bytes[next];
        if (c == '\0' || (static_cast<unsigned char>(c) & 0x80)) return piece_looked_at(bytes, at, piece_end(bytes, at, characters));
        if (c == '#') last_hash = next;
        if (c == '\n') return {next + 1, true, last_hash};
    }
    if (next == bytes.size()) return {next, true, last_hash};
    return piece_looked_at(bytes, at, piece_end(bytes, at, characters));  // a long line
}

// Where the section stands in the file's bytes: its header piece at
// `header`, its other pieces from `body` on, up to `end`, where the first
// piece after the header that begins with '[' starts (or the file ends).
struct SectionPlace {
    size_t header;
    size_t body;
    size_t end;
    Characters characters;  // how its pieces are counted, which is also how it is decoded
};

// The first piece that begins with the header. Before the section a line
// counts its characters as UTF-8 when it is valid UTF-8, else as bytes.
std::optional<size_t> find_header(std::string_view bytes) {
    // The mark belongs to no line, so that a header can stand first.
    for (size_t at = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0; at < bytes.size();) {
        const size_t feed = bytes.find('\n', at);
        const size_t line_end = feed == std::string_view::npos ? bytes.size() : feed + 1;
        const auto line = bytes.substr(at, line_end - at);
        const auto characters = is_valid_utf8_text(line) ? Characters::Utf8 : Characters::Bytes;
        for (size_t piece = 0; piece < line.size(); piece = piece_end(line, piece, characters)) {
            if (line.substr(piece).starts_with(kHeader)) return at + piece;
        }
        at = line_end;
    }
    return std::nullopt;
}

// The word line a piece of the section holds, if it is one.
std::optional<WordLineBytes> word_line_of(std::string_view bytes, size_t at, const Piece& piece, Characters characters) {
    const char* const first = bytes.data() + at;
    if (*first == '#' || *first == ';' || piece.last_hash == std::string_view::npos) return std::nullopt;
    const char* const hash = bytes.data() + piece.last_hash;
    // A trailing LF or CR LF is cut alike, and so is a CR that a piece
    // boundary or the end of the file leaves last; the '#' stands before it.
    const char* end = bytes.data() + piece.end;
    if (end[-1] == '\n') --end;
    if (end > hash + 1 && end[-1] == '\r') --end;
    // In valid UTF-8 no byte of a longer character is '#'; a plain piece
    // has none.
    const char* type_end = first + 1;
    if (characters == Characters::Utf8 && !piece.plain) {
        while (type_end < hash && is_continuation(*type_end)) ++type_end;
    }
    const auto between = [](const char* from, const char* to) { return std::string_view(from, static_cast<size_t>(to - from)); };
    return WordLineBytes{between(first, type_end), between(type_end, hash), between(hash + 1, end), piece.plain};
}

// How many line feeds the bytes hold, sixteen at a time: each of sixteen
// counters takes its byte's line feeds, up to 255 before they are summed.
size_t line_feeds_in(std::string_view bytes) {
    size_t count = 0;
    size_t at = 0;
    if constexpr (byte_vectors::kMachineVectors) {
        while (at + 16 <= bytes.size()) {
            Bytes16 counters = {};
            for (int round = 0; round < 255 && at + 16 <= bytes.size(); ++round, at += 16) {
                counters -= as_bytes(load16(bytes.data() + at) == '\n');  // a mark is 0xFF, -1
            }
            unsigned char each[16];
            std::memcpy(each, &counters, 16);
            for (const unsigned char counter : each) count += counter;
        }
    }
    for (; at < bytes.size(); ++at) count += bytes[at] == '\n';
    return count;
}

// The section's pieces after the header counted one way, up to the first
// that begins with '[', and the word lines among them; false when counted as
// UTF-8 they are not valid UTF-8.
bool read_section_as(std::string_view bytes, SectionPlace& place, std::vector<WordLineBytes>& lines) {
    lines.clear();
    place.body = 0;  // until the header piece is read
    size_t at = place.header;
    while (at < bytes.size() && (place.body == 0 || bytes[at] != '[')) {
        const auto piece = next_piece(bytes, at, place.characters);
        const bool valid = place.characters == Characters::Bytes || piece.plain ||
                           is_valid_utf8_text(bytes.substr(at, piece.end - at));
        if (!valid) return false;
        if (place.body == 0) {
            place.body = piece.end;
            // No more lines than line feeds, and one after the last.
            lines.reserve(line_feeds_in(bytes.substr(place.body)) + 1);
        } else if (auto line = word_line_of(bytes, at, piece, place.characters)) {
            lines.push_back(*line);
        }
        at = piece.end;
    }
    place.end = at;
    return true;
}

// The section, read as UTF-8 when, so read, its bytes are valid UTF-8, else
// as Windows-1252, one character a byte; and its word lines.
std::optional<SectionPlace> read_section(std::string_view bytes, std::vector<WordLineBytes>& lines) {
    const auto header = find_header(bytes);
    if (!header) return std::nullopt;
    SectionPlace place{*header, 0, 0, Characters::Utf8};
    if (read_section_as(bytes, place, lines)) return place;
    place.characters = Characters::Bytes;
    read_section_as(bytes, place, lines);
    return place;
}

char32_t character_of(std::string_view bytes, Characters characters) {
    return (characters == Characters::Utf8 ? decode_utf8(bytes) : decode_windows_1252(bytes)).front();
}

std::string utf8_of(std::string_view bytes, Characters characters) {
    return characters == Characters::Utf8 ? std::string(bytes) : encode_utf8(decode_windows_1252(bytes));
}

// ---- Rewriting the section ---------------------------------------------------

void append_word_line(std::string& out, const UserWord& word) {
    out += encode_utf8(std::u32string(1, word.type));
    out += word.abn;
    out += '#';
    out += word.accent;
    out += '\n';
}

// The new bytes: everything before the section as it was, the header and the
// pairs, then every later section with an empty line before each header.
std::string compose_new_bytes(std::string_view old, const std::vector<UserWord>& words) {
    std::vector<WordLineBytes> old_lines;
    const auto place = read_section(old, old_lines);
    std::string out(old.substr(0, place ? place->header : old.size()));
    // The header starts a line of its own; a byte-order mark stays first.
    if (!out.empty() && !out.ends_with('\n') && out != kByteOrderMark) out += '\n';
    out += kHeader;
    out += '\n';
    for (const auto& word : words) append_word_line(out, word);
    if (!place) return out;
    // The rest begins with the piece that ended the section, which begins
    // with '[' (after a line feed or within a long line), then whole lines.
    for (size_t at = place->end; at < old.size();) {
        const size_t feed = old.find('\n', at);
        const size_t next = feed == std::string_view::npos ? old.size() : feed + 1;
        if (old[at] == '[') out += '\n';
        out += old.substr(at, next - at);
        at = next;
    }
    return out;
}

const char* describe_fault(UserWordFault fault) {
    switch (fault) {
        case UserWordFault::None: break;
        case UserWordFault::NotUtf8: return "a text is not valid UTF-8";
        case UserWordFault::LineEndInText: return "a text holds a line end";
        case UserWordFault::HashInAccent: return "the accent text holds a '#'";
        case UserWordFault::LineTooLong: return "the line would be longer than 511 characters";
        case UserWordFault::UnusableType: return "the type character cannot start a word line";
    }
    return "";
}

Result refuse_unstorable_pairs(const fs::path& file, const std::vector<UserWord>& words) {
    for (const auto& word : words) {
        if (const auto fault = find_user_word_fault(word); fault != UserWordFault::None) {
            return Result::failure(file.string() + ": cannot store a word pair: " + describe_fault(fault));
        }
    }
    return {};
}

// Rewrites the section with the pairs `choose` makes of the pairs it holds now.
Result rewrite_section(const fs::path& file,
                       const std::function<std::vector<UserWord>(std::vector<UserWord> current)>& choose) {
    return rewrite_profile(file, [&](std::string& bytes) {
        const auto words = choose(user_words_in(bytes));
        if (auto refused = refuse_unstorable_pairs(file, words); !refused) return refused;
        bytes = compose_new_bytes(bytes, words);
        return Result{};
    });
}

// ---- Merging the Words dialog's changes -----------------------------------------

std::string trimmed(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first));
}

UserWord trimmed(const UserWord& word) { return {word.type, trimmed(word.abn), trimmed(word.accent)}; }

using PairKey = std::tuple<char32_t, std::string, std::string>;

// A multiset of pairs: how many of each are left to take.
class PairCounts {
public:
    explicit PairCounts(const std::vector<UserWord>& words) {
        for (const auto& word : words) ++counts_[key(word)];
    }
    bool take(const UserWord& word) {
        const auto found = counts_.find(key(word));
        if (found == counts_.end() || found->second == 0) return false;
        --found->second;
        return true;
    }

private:
    static PairKey key(const UserWord& word) { return {word.type, word.abn, word.accent}; }
    std::map<PairKey, int> counts_;
};

std::vector<UserWord> difference(const std::vector<UserWord>& from, const std::vector<UserWord>& without) {
    PairCounts left(without);
    std::vector<UserWord> rest;
    for (const auto& word : from)
        if (!left.take(word)) rest.push_back(word);
    return rest;
}

std::vector<UserWord> merge_edits(const std::vector<UserWord>& as_opened, const std::vector<UserWord>& as_closed,
                                  std::vector<UserWord> current) {
    for (auto& word : current) word = trimmed(word);
    const auto added_list = difference(as_closed, as_opened);
    PairCounts added(added_list);
    PairCounts deleted(difference(as_opened, as_closed));
    std::set<std::pair<char32_t, std::string>> added_keys;
    for (const auto& word : added_list) added_keys.emplace(word.type, word.abn);

    PairCounts in_file(current);
    std::vector<UserWord> merged;
    // The dialog's list: its own additions, and the pairs it left alone as
    // long as nobody else removed or changed them meanwhile.
    for (const auto& word : as_closed)
        if (added.take(word) || in_file.take(word)) merged.push_back(word);
    // Then what only the file holds: another instance's additions and changes.
    for (const auto& word : current) {
        if (!in_file.take(word) || deleted.take(word)) continue;
        if (!added_keys.contains({word.type, word.abn})) merged.push_back(word);
    }
    return merged;
}

}  // namespace

fs::path user_word_file_path() { return profile_path(); }

void read_user_words(const fs::path& file, const std::function<void(const UserWord&)>& visit) {
    const auto read = read_profile(file);
    if (!read) return;  // no file, or one that cannot be read: no user words
    for (const auto& word : user_words_in(read->bytes)) visit(word);
}

WordSection word_section_in(std::string_view file_bytes) {
    WordSection section;
    const auto place = read_section(file_bytes, section.lines);
    section.utf8 = !place || place->characters == Characters::Utf8;
    return section;
}

UserWordFault find_user_word_fault(const UserWord& word) {
    if (!is_valid_utf8(word.abn) || !is_valid_utf8(word.accent)) return UserWordFault::NotUtf8;
    if (word.type == U'\n' || word.type == U'#' || word.type == U';' || word.type == U'[' ||
        word.type > 0x10FFFF || (word.type >= 0xD800 && word.type <= 0xDFFF)) {
        return UserWordFault::UnusableType;
    }
    const auto abn = decode_utf8(word.abn);
    const auto accent = decode_utf8(word.accent);
    if (abn.find(U'\n') != abn.npos || accent.find(U'\n') != accent.npos || accent.ends_with(U'\r')) {
        return UserWordFault::LineEndInText;
    }
    if (accent.find(U'#') != accent.npos) return UserWordFault::HashInAccent;
    if (1 + abn.size() + 1 + accent.size() > kPieceLength) return UserWordFault::LineTooLong;
    return UserWordFault::None;
}

std::vector<UserWord> user_words_in(std::string_view file_bytes) {
    const auto section = word_section_in(file_bytes);
    const auto characters = section.utf8 ? Characters::Utf8 : Characters::Bytes;
    std::vector<UserWord> words;
    words.reserve(section.lines.size());
    for (const auto& line : section.lines) {
        words.push_back(UserWord{character_of(line.type, characters), utf8_of(line.abn, characters),
                                 utf8_of(line.accent, characters)});
    }
    return words;
}

Result rewrite_user_words(const fs::path& file, const std::vector<UserWord>& words) {
    if (auto refused = refuse_unstorable_pairs(file, words); !refused) return refused;
    return rewrite_section(file, [&](const std::vector<UserWord>&) { return words; });
}

Result apply_user_word_edits(const fs::path& file, const std::vector<UserWord>& as_opened,
                             const std::vector<UserWord>& as_closed) {
    return rewrite_section(file, [&](std::vector<UserWord> current) {
        return merge_edits(as_opened, as_closed, std::move(current));
    });
}
