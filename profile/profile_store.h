// The one owner of Rarideve.ini: where it lives, reading it, and every
// read-change-write of it, for the user's word section and the framework's
// profile sections alike.
//
// A change holds an advisory lock (flock on Rarideve.lock beside the file)
// from the read to the rename, in every process of ours, so no change is
// made to a copy that another writer has since replaced. The new content
// goes to Rarideve.bak beside the real file (a symlink is followed and stays
// a link), is written in full and flushed, then renamed over the file, and
// the folder is flushed. Readers take no lock: the file is only ever
// replaced whole. Rarideve.bak exists only while a writer holds the lock, so
// one found there is left from a killed writer; it is never read, only
// removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

// $XDG_CONFIG_HOME/rarideve/Rarideve.ini, or ~/.config/rarideve/Rarideve.ini
// when XDG_CONFIG_HOME is unset, empty or not absolute.
std::filesystem::path profile_path();

// What tells one version of the file from the next: every rewrite puts a
// new file in place.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file as it is now; nothing when it cannot be seen.
std::optional<FileIdentity> profile_identity(const std::filesystem::path& file);

struct ProfileBytes {
    int error = 0;                          // errno of a failed read; ENOENT when there is no file
    std::string bytes;                      // the whole file, when read
    std::optional<FileIdentity> identity;   // of the very file the bytes came from
};

// Reads the file without a lock.
ProfileBytes read_profile(const std::filesystem::path& file);

// Under the lock: reads the file (no file reads as no bytes), lets `change`
// edit the bytes and replaces the file with them. Any read error but "no
// such file", a failed change or a failed write leaves the file as it was
// and says why. Bytes that come back unchanged are not written. The folder
// is created (mode 0700) when missing; the file keeps its permissions.
Result rewrite_profile(const std::filesystem::path& file, const std::function<Result(std::string& bytes)>& change);

// ---- Keys of the framework's sections -----------------------------------------
// Sections and keys compare without regard to case; values are the bytes
// after '=', trimmed of blanks.

std::optional<std::string> read_profile_key(const std::filesystem::path& file, std::string_view section,
                                            std::string_view key);

struct KeyChange {
    std::string key;
    std::optional<std::string> value;  // nothing removes the key
};

// Applies the changes to one section of the bytes: a key's line is rebuilt,
// a new key goes after the section's last key, a new section at the end of
// the file. Every other line stays byte for byte. A key or value holding
// CR, LF or NUL would write lines of its own into the file: it is refused.
Result change_keys(std::string& bytes, std::string_view section, const std::vector<KeyChange>& changes);

// rewrite_profile with change_keys.
Result write_profile_keys(const std::filesystem::path& file, std::string_view section,
                          const std::vector<KeyChange>& changes);

// Whether a text can stand in one line of the file as it is.
bool fits_on_one_line(std::string_view text);
