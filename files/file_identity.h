// What tells one version of a file from the next: a file replaced whole is
// a new inode, a file changed in place a new size or modification time.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // nanoseconds since the epoch

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identity_of(const struct stat& status);

// The identity of what the path names now, links followed; nothing when
// there is no such file or it cannot be seen.
std::optional<FileIdentity> file_identity(const std::filesystem::path& file);
