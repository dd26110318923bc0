// The user word file: where it lives, how its section is read and how the
// section is rewritten, whole or with the Words dialog's changes merged in,
// without touching the rest of the file.
#include "word_file.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "ini_text.h"
#include "profile_store.h"
#include "translate.h"

namespace {

namespace fs = std::filesystem;

constexpr std::u32string_view kHeader = U"[Flerps Wogts]";
constexpr std::string_view kSectionName = "Flerps Wogts";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lines are taken in pieces of at most this many characters (the line feed
// included); each piece counts as a line of its own.
constexpr size_t kPieceLength = 511;

// ---- Reading the file -------------------------------------------------------

// The text split into pieces of at most kPieceLength characters, each
// ending after a line feed or where the length runs out.
std::vector<std::u32string_view> split_pieces(std::u32string_view text) {
    std::vector<std::u32string_view> pieces;
    for (size_t pos = 0; pos < text.size();) {
        auto end = std::min(pos + kPieceLength, text.size());
        const auto line_feed = text.substr(pos, end - pos).find(U'\n');
        if (line_feed != std::u32string_view::npos) end = pos + line_feed + 1;
        pieces.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return pieces;
}

// A trailing LF or CR LF is cut alike, and so is a CR that a piece boundary
// or the end of the file leaves last.
std::u32string_view without_line_end(std::u32string_view line) {
    if (line.ends_with(U'\n')) line.remove_suffix(1);
    if (line.ends_with(U'\r')) line.remove_suffix(1);
    return line;
}

using WordLineVisit = std::function<void(char32_t type, std::u32string_view abn, std::u32string_view accent)>;

// The pieces of the section, its header first.
void for_each_word_line(const std::vector<std::u32string_view>& pieces, const WordLineVisit& visit) {
    for (size_t i = 1; i < pieces.size(); ++i) {
        const auto line = pieces[i];
        if (line[0] == U'#' || line[0] == U';') continue;
        if (line[0] == U'[') break;
        const auto content = without_line_end(line);
        const auto hash = content.rfind(U'#');
        if (hash == std::u32string_view::npos) continue;
        visit(content[0], content.substr(1, hash - 1), content.substr(hash + 1));
    }
}

// The section from its header line on, decoded on its own: UTF-8 when its
// bytes are, else Windows-1252. Empty when there is no section.
std::u32string section_text(std::string_view bytes) {
    const auto lines = split_ini_lines(bytes);
    const auto span = find_section(lines, kSectionName, NameMatch::Exact);
    if (!span) return {};
    const auto section = line_bytes(bytes, lines, span->header, span->end);
    return is_valid_utf8(section) ? decode_utf8(section) : decode_windows_1252(section);
}

void for_each_word_line(std::string_view bytes, const WordLineVisit& visit) {
    const auto text = section_text(bytes);
    if (!text.empty()) for_each_word_line(split_pieces(text), visit);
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
    const auto lines = split_ini_lines(old);
    const auto span = find_section(lines, kSectionName, NameMatch::Exact);
    std::string out(old.substr(0, span ? lines[span->header].begin : old.size()));
    // The header starts a line of its own; a byte-order mark stays first.
    if (!out.empty() && !out.ends_with('\n') && out != kByteOrderMark) out += '\n';
    out += encode_utf8(kHeader);
    out += '\n';
    for (const auto& word : words) append_word_line(out, word);
    if (!span) return out;
    for (size_t i = span->end; i < lines.size(); ++i) {
        if (section_name(lines[i].content)) out += '\n';
        out += line_bytes(old, lines, i, i + 1);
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
    for_each_word_line(read->bytes, [&](char32_t type, std::u32string_view abn, std::u32string_view accent) {
        visit(UserWord{type, encode_utf8(abn), encode_utf8(accent)});
    });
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
    std::vector<UserWord> words;
    for_each_word_line(file_bytes, [&](char32_t type, std::u32string_view abn, std::u32string_view accent) {
        words.push_back(UserWord{type, encode_utf8(abn), encode_utf8(accent)});
    });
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
