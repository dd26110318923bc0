// The user word file: where it lives, how its section is read and how the
// section is rewritten without touching the rest of the file.
#include "word_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "text_file.h"
#include "translate.h"

namespace {

namespace fs = std::filesystem;

constexpr std::u32string_view kHeader = U"[Flerps Wogts]";

// Lines are taken in pieces of at most this many characters (the line feed
// included); each piece counts as a line of its own.
constexpr size_t kPieceLength = 511;

std::string describe_error(const fs::path& file, int error) {
    return file.string() + ": " + std::strerror(error);
}

// ---- Reading the file -------------------------------------------------------

struct Piece {
    std::u32string_view text;
    bool starts_line;  // false for the second and later pieces of a long line
};

std::vector<Piece> split_pieces(std::u32string_view text) {
    std::vector<Piece> pieces;
    bool starts_line = true;
    for (size_t pos = 0; pos < text.size();) {
        auto end = std::min(pos + kPieceLength, text.size());
        const auto line_feed = text.substr(pos, end - pos).find(U'\n');
        if (line_feed != std::u32string_view::npos) end = pos + line_feed + 1;
        pieces.push_back({text.substr(pos, end - pos), starts_line});
        starts_line = text[end - 1] == U'\n';
        pos = end;
    }
    return pieces;
}

bool is_header(const Piece& piece) { return piece.text.starts_with(kHeader); }
bool begins_section(const Piece& piece) { return piece.text.starts_with(U'['); }

size_t find_header(const std::vector<Piece>& pieces) {
    size_t i = 0;
    while (i < pieces.size() && !is_header(pieces[i])) ++i;
    return i;
}

// A trailing LF or CR LF is cut alike, and so is a CR that a piece boundary
// or the end of the file leaves last.
std::u32string_view without_line_end(std::u32string_view line) {
    if (line.ends_with(U'\n')) line.remove_suffix(1);
    if (line.ends_with(U'\r')) line.remove_suffix(1);
    return line;
}

using WordLineVisit = std::function<void(char32_t type, std::u32string_view abn, std::u32string_view accent)>;

void for_each_word_line(const std::vector<Piece>& pieces, const WordLineVisit& visit) {
    for (size_t i = find_header(pieces) + 1; i < pieces.size(); ++i) {
        const auto line = pieces[i].text;
        if (line[0] == U'#' || line[0] == U';') continue;
        if (line[0] == U'[') break;
        const auto content = without_line_end(line);
        const auto hash = content.rfind(U'#');
        if (hash == std::u32string_view::npos) continue;
        visit(content[0], content.substr(1, hash - 1), content.substr(hash + 1));
    }
}

void for_each_word_line(const fs::path& file, const WordLineVisit& visit) {
    const auto read = read_whole_file(file);
    if (!read.ok) return;  // no file, no user words
    const auto text = decode_text_file(read.bytes);
    for_each_word_line(split_pieces(text.text), visit);
}

// ---- Rewriting the file -----------------------------------------------------

void append_word_line(std::u32string& out, const UserWord& word) {
    out += word.type;
    out += decode_utf8(word.abn);
    out += U'#';
    out += decode_utf8(word.accent);
    out += U'\n';
}

// The new text: everything before the section as it was, the header and the
// pairs, then every later section with an empty line before each '[' line.
std::u32string compose_new_text(std::u32string_view old_text, const std::vector<UserWord>& words) {
    const auto pieces = split_pieces(old_text);
    const auto header = find_header(pieces);
    std::u32string out;
    for (size_t i = 0; i < header; ++i) out += pieces[i].text;
    if (!out.empty() && !out.ends_with(U'\n')) out += U'\n';  // the header starts its own line
    out += kHeader;
    out += U'\n';
    for (const auto& word : words) append_word_line(out, word);

    size_t i = header + 1;
    while (i < pieces.size() && !begins_section(pieces[i])) ++i;  // the old section goes
    for (; i < pieces.size(); ++i) {
        // Only at the start of a real line: a line end inside a long line
        // would split it.
        if (begins_section(pieces[i]) && pieces[i].starts_line) out += U'\n';
        out += pieces[i].text;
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

std::optional<std::string> find_unstorable_pair(const std::vector<UserWord>& words) {
    for (const auto& word : words) {
        if (const auto fault = find_user_word_fault(word); fault != UserWordFault::None) {
            return std::string("cannot store a word pair: ") + describe_fault(fault);
        }
    }
    return std::nullopt;
}

// Creates the missing folders of the path with mode 0700.
int create_folders(const fs::path& folder) {
    if (folder.empty()) return 0;
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    if (const int error = create_folders(folder.parent_path()); error != 0) return error;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Fills the freshly created file, flushes it to disk and closes it.
// Returns 0 or the first errno.
int fill_and_close(int fd, std::string_view bytes, std::optional<mode_t> mode) {
    int error = mode && ::fchmod(fd, *mode) != 0 ? errno : 0;
    if (error == 0) error = write_all(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

fs::path backup_path_of(const fs::path& file) {
    auto backup = file;
    backup.replace_extension(".bak");
    if (backup == file) backup += ".bak";
    return backup;
}

// Makes the rename itself durable; the new file is in place either way.
void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

RewriteResult failure(std::string message) { return {false, std::move(message)}; }

// Puts the bytes in place of the file through its backup file.
RewriteResult replace_file(const fs::path& file, std::string_view bytes, std::optional<mode_t> mode) {
    const auto backup = backup_path_of(file);
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return failure(describe_error(backup, errno));
    const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return failure(describe_error(backup, errno));
    if (const int error = fill_and_close(fd, bytes, mode); error != 0) {
        ::unlink(backup.c_str());
        return failure(describe_error(backup, error));
    }
    if (::rename(backup.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(backup.c_str());
        return failure(describe_error(file, error));
    }
    sync_folder(file.parent_path());
    return {};
}

}  // namespace

fs::path user_word_file_path() {
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    fs::path folder;
    if (config_home != nullptr && fs::path(config_home).is_absolute()) {
        folder = config_home;
    } else {
        const char* home = std::getenv("HOME");
        folder = fs::path(home != nullptr ? home : "") / ".config";
    }
    return folder / "rarideve" / "Rarideve.ini";
}

void read_user_words(const fs::path& file, const std::function<void(const UserWord&)>& visit) {
    for_each_word_line(file, [&](char32_t type, std::u32string_view abn, std::u32string_view accent) {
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

RewriteResult rewrite_user_words(const fs::path& file, const std::vector<UserWord>& words) {
    if (const auto problem = find_unstorable_pair(words)) return failure(file.string() + ": " + *problem);
    if (const int error = create_folders(file.parent_path()); error != 0) {
        return failure(describe_error(file.parent_path(), error));
    }
    const auto old = read_whole_file(file);
    if (!old.ok && old.error != ENOENT) return failure(describe_error(file, old.error));

    // Written in UTF-8 whatever it was read in; a byte-order mark stays.
    auto text = decode_text_file(old.bytes);
    text.encoding = FileEncoding::Utf8;
    text.text = compose_new_text(text.text, words);
    const auto bytes = *encode_text_file(text);

    std::optional<mode_t> mode;
    struct stat info;
    if (old.ok && ::stat(file.c_str(), &info) == 0) mode = info.st_mode & 07777;
    return replace_file(file, bytes, mode);
}
