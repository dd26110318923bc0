// A file's identity from its status.
#include "file_identity.h"

FileIdentity identity_of(const struct stat& status) {
    // Whole seconds and the remainder fold into one count: 5 s and 20 ns give 5,000,000,020.
    // Widening to 64 bits before multiplying keeps a narrower time_t from overflowing.
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& file) {
    struct stat status;
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return identity_of(status);
}
