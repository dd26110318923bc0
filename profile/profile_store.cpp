// Reading Rarideve.ini, and replacing it whole under the lock.
#include "profile_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "file_lock.h"
#include "ini_text.h"
#include "real_path.h"
#include "replace_file.h"

namespace {

namespace fs = std::filesystem;

// Creates the missing folders of the path with mode 0700. Returns 0 or errno.
int create_folders(const fs::path& folder) {
    // A bare file name has an empty parent path, meaning the current folder; the recursion over a
    // relative path ends here too.
    if (folder.empty()) return 0;
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    if (const int error = create_folders(folder.parent_path()); error != 0) return error;
    // Another process may create the folder between the stat and this call, so EEXIST is no
    // failure.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

// Where a new key goes: after the section's last key line.
size_t insertion_line(const std::vector<IniLine>& lines, const SectionSpan& span) {
    size_t last_key = span.header;
    for (size_t i = span.header + 1; i < span.end; ++i)
        if (key_line(lines[i].content)) last_key = i;
    return last_key + 1;
}

// The first of several equal keys counts, for reading and changing alike. The index is into lines,
// not an offset within the section.
std::optional<size_t> find_key(const std::vector<IniLine>& lines, const SectionSpan& span, std::string_view key) {
    for (size_t i = span.header + 1; i < span.end; ++i) {
        const auto entry = key_line(lines[i].content);
        if (entry && same_name_ignoring_case(entry->key, key)) return i;
    }
    return std::nullopt;
}

// One key change on the bytes, the rest of them untouched.
void change_key(std::string& bytes, std::string_view section, const KeyChange& change) {
    const auto lines = split_ini_lines(bytes);
    const auto span = find_section(lines, section, NameMatch::IgnoreCase);
    const std::string line_end(file_line_end(bytes));
    std::optional<size_t> found;
    if (span) found = find_key(lines, *span, change.key);
    if (!change.value) {
        // The line goes together with its line end; the section header stays even when no key is
        // left, and removing an absent key changes nothing.
        if (found) bytes.erase(lines[*found].begin, line_bytes(bytes, lines, *found, *found + 1).size());
        return;
    }
    const std::string new_line = change.key + '=' + *change.value;
    if (found) {
        const auto& line = lines[*found];
        // Only the content is replaced, so the line keeps its own line end, whatever the rest of
        // the file uses.
        bytes.replace(line.begin, line.content.size(), new_line);
        // Only a last line lacks a line end, so appending to the file completes this line. The
        // view's bytes may have moved in the replace, but empty() looks at its length alone.
        if (line.line_end.empty()) bytes += line_end;
        return;
    }
    // A line without a line end before the insertion point gets one first.
    auto ensure_line_end_before = [&](size_t offset) {
        // The returned offset lies after the added line end. For "[A]\nk=1" and offset 7, a line
        // feed goes in at 7 and the new line at 8. An empty file gets nothing.
        if (offset > 0 && bytes[offset - 1] != '\n') {
            bytes.insert(offset, line_end);
            return offset + line_end.size();
        }
        return offset;
    };
    if (span) {
        const size_t at = insertion_line(lines, *span);
        const size_t offset = at < lines.size() ? lines[at].begin : bytes.size();
        bytes.insert(ensure_line_end_before(offset), new_line + line_end);
        return;
    }
    const size_t offset = ensure_line_end_before(bytes.size());
    bytes.insert(offset, '[' + std::string(section) + ']' + line_end + new_line + line_end);
}

}  // namespace

fs::path profile_path() {
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    fs::path folder;
    // An empty or relative XDG_CONFIG_HOME counts as not set.
    if (config_home != nullptr && fs::path(config_home).is_absolute()) {
        folder = config_home;
    } else {
        const char* home = std::getenv("HOME");
        folder = fs::path(home != nullptr ? home : "") / ".config";
    }
    return folder / "rarideve" / "Rarideve.ini";
}

ResultOf<FileBytes> read_profile(const fs::path& file) { return read_file(file, kProfileMaxBytes); }

// The file is read only after the lock is taken, and the lock lives until the return, so writers
// that come through here cannot overwrite each other's changes with stale bytes.
Result rewrite_profile(const fs::path& file, const std::function<Result(std::string& bytes)>& change,
                       std::chrono::milliseconds patience) {
    if (const int error = create_folders(file.parent_path()); error != 0) return file_failure(file.parent_path(), error);
    const auto lock = lock_file(file, patience);
    if (!lock) return lock.failure();

    // Read and replaced through the path as given, which leads to the
    // locked file, so that a refusal names the file the user knows.
    const auto old = read_profile(file);
    // Only ENOENT means a new file. Taking any other read error for an empty file would replace
    // the user's content with just the change.
    const bool exists = old || old.error() != ENOENT;
    if (!old && exists) return old.failure();
    std::string bytes = exists ? old->bytes : std::string();
    if (auto changed = change(bytes); !changed) return changed;
    // A missing file is not created for an empty result, as when a key is removed from it.
    if (exists ? bytes == old->bytes : bytes.empty()) return {};  // nothing to write
    // Readers take no lock: the file is only ever replaced whole.
    const ReplaceOptions through_bak{with_extension(lock->target(), ".bak").filename().string(), true};
    if (auto replaced = replace_file(file, bytes, through_bak); !replaced) return replaced.failure();
    return {};
}

// An unreadable file, a missing section and a missing key all give nullopt; a key with an empty
// value gives an empty string.
std::optional<std::string> read_profile_key(const fs::path& file, std::string_view section, std::string_view key) {
    const auto read = read_profile(file);
    if (!read) return std::nullopt;
    const auto lines = split_ini_lines(read->bytes);
    const auto span = find_section(lines, section, NameMatch::IgnoreCase);
    if (!span) return std::nullopt;
    const auto found = find_key(lines, *span, key);
    if (!found) return std::nullopt;
    // The value is copied because the view points into bytes that end with this function. find_key
    // has already established that this is a key line.
    return std::string(key_line(lines[*found].content)->value);
}

// The explicit length 3 keeps the NUL in the set, where a plain literal would stop before it.
bool fits_on_one_line(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos; }

Result change_keys(std::string& bytes, std::string_view section, const std::vector<KeyChange>& changes) {
    // All changes are checked before the first is applied, so a refusal leaves the bytes as they
    // were.
    for (const auto& change : changes) {
        if (!fits_on_one_line(section) || !fits_on_one_line(change.key) ||
            (change.value && !fits_on_one_line(*change.value)))
            return Result::failure("A line break or NUL in \"" + change.key + "\" would write lines of its own "
                                   "into the profile; it is not stored.");
    }
    // Each change splits the bytes afresh, since the one before may have moved every offset; for a
    // repeated key the last change wins.
    for (const auto& change : changes) change_key(bytes, section, change);
    return {};
}

// All changes go into one replacement under one lock, so a reader sees none or all of them.
Result write_profile_keys(const fs::path& file, std::string_view section, const std::vector<KeyChange>& changes) {
    return rewrite_profile(file, [&](std::string& bytes) { return change_keys(bytes, section, changes); });
}
