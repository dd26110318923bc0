// The one owner of Rarideve.ini: where it lives, reading it, and every
// read-change-write of it, for the user's word section and the framework's
// profile sections alike.
//
// A change holds the file's advisory lock (file_lock.h: Rarideve.lock beside
// the real file, so every path to it shares one lock) from the read to the
// rename, in every process of ours, so no change is made to a copy that
// another writer has since replaced. It waits for the lock a few seconds at
// most: a writer that is stopped while it holds the lock makes the others
// fail with a busy answer (lock_busy()) rather than hang. The new content
// goes to Rarideve.bak beside the real file (a symlink is followed and stays
// a link), is written in full and flushed, then renamed over the file, and
// the folder is flushed: files/replace_file.h, told never to write in place,
// as readers take no lock: the file is only ever replaced whole.
// Rarideve.bak exists only while a writer holds the lock, so one found there
// is left from a killed writer; it is never read, only removed.
//
// The file is read as any file a user can point the programs at
// (read_file.h): a folder, FIFO or device there is refused at once, and so
// is a file larger than kProfileMaxBytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read_file.h"
#include "result.h"

// Far more than any word list a user types in.
inline constexpr std::size_t kProfileMaxBytes = 16 << 20;

// How long a change waits for another writer's lock before it gives up.
inline constexpr std::chrono::milliseconds kProfileLockPatience{3000};

// $XDG_CONFIG_HOME/rarideve/Rarideve.ini, or ~/.config/rarideve/Rarideve.ini
// when XDG_CONFIG_HOME is unset, empty or not absolute.
std::filesystem::path profile_path();

// Reads the file without a lock. "No such file" fails with error() ENOENT.
ResultOf<FileBytes> read_profile(const std::filesystem::path& file);

// Under the lock: reads the file (no file reads as no bytes), lets `change`
// edit the bytes and replaces the file with them. Any read error but "no
// such file", a file the user may not write ("PATH: the file is
// read-only"), a FIFO, device or folder in its place, a lock still held by
// another after `patience` (lock_busy()), a failed change or a failed write
// leaves the file as it was and says why. Bytes that come back unchanged are
// not written. The folder is created (mode 0700) when missing; the file
// keeps its permissions.
Result rewrite_profile(const std::filesystem::path& file, const std::function<Result(std::string& bytes)>& change,
                       std::chrono::milliseconds patience = kProfileLockPatience);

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
