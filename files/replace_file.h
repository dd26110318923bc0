// Putting new bytes in place of a file, the one way every program here
// saves what a user can point it at: a document, Rarideve.ini, a PDF.
// A symbolic link is followed, a dangling one too: its target gets the
// bytes and the link stays. Only a regular file or a new name is written;
// a FIFO, a device node, a socket or a folder is refused before anything
// is made. The file itself must be writable by the user (the effective
// ids decide, as the kernel would), so a read-only file is refused even
// in a folder the user may write. The new file is written whole beside
// the target under a short name, every write checked, flushed to disk
// with the folder, and renamed over the target; it keeps the old file's
// mode, and its owner and group where the saver may set them (root). Where
// replacing would split the file from its other names (more than one hard
// link), would change its owner, or the folder lets no new file be made,
// the file is written in place instead, room for the new length taken
// first, so that every name sees the new bytes. A failure leaves the old
// file as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "file_identity.h"
#include "result.h"

struct ReplaceOptions {
    // The temporary file's name in the target's folder, for a caller that
    // holds a lock which keeps every other writer off that name; empty: a
    // short name of its own that no other writer can take. A failure to
    // make or write a temporary file of this name names it.
    std::string temporary_name;
    // Never written in place, for a file that others read without a lock
    // and must find old or new but whole: where the whole replace cannot
    // be made, the replace fails; a file with other names gets the new
    // bytes under this name alone.
    bool whole_only = false;
};

// Failures name `file` as given: "PATH: No space left on device" (error()
// ENOSPC), "PATH: the file is read-only" (EACCES), "PATH: not a regular
// file", "PATH: Is a directory" (EISDIR), or the cause of the step that
// failed. On success, the identity of the file as written.
ResultOf<FileIdentity> replace_file(const std::filesystem::path& file, std::string_view bytes,
                                    const ReplaceOptions& options = {});

// Whether what `file` names, links followed, is a regular file the user
// may not write: what replace_file refuses as read-only. A new name, or a
// path that cannot be looked at, is not read-only.
bool is_read_only(const std::filesystem::path& file);
