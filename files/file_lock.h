// The advisory lock that every writer of a file holds from its read to its
// rename, in every process of ours: flock on a lock file beside the real
// file (links followed, real_path.h), so that every path to one file meets
// the same lock, in the folder where the new content is made. The lock file
// is named after the file with the extension ".lock" (Rarideve.ini:
// Rarideve.lock) and is never removed: removing it would let a second
// writer lock a new inode while the first still holds the old one.
//
// Waiting is bounded: a writer that is stopped or hangs while it holds the
// lock makes the others give up after their patience with a "busy" answer,
// which the caller turns into a question at its own boundary.
#pragma once

#include <chrono>
#include <filesystem>

#include "descriptor.h"
#include "result.h"

class FileLock {
public:
    // The real file the lock is for: where the new content goes.
    const std::filesystem::path& target() const { return target_; }

private:
    friend ResultOf<FileLock> lock_file(const std::filesystem::path& file, std::chrono::milliseconds patience);
    FileLock(Descriptor lock, std::filesystem::path target) : lock_(std::move(lock)), target_(std::move(target)) {}

    Descriptor lock_;  // closing it releases the lock
    std::filesystem::path target_;
};

// Locks the real file that `file` names, trying again for up to `patience`
// while another holds the lock (no wait at all for zero). A lock still held
// after that is the failure "PATH: being changed by another program", with
// lock_busy() true; a lock file that cannot be made fails with its cause.
ResultOf<FileLock> lock_file(const std::filesystem::path& file, std::chrono::milliseconds patience);

bool lock_busy(const Result& result);

// The lock file beside a real file.
std::filesystem::path lock_file_path(const std::filesystem::path& target);
