// Reading a regular file whole, within a cap.
#include "read_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "descriptor.h"

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// The refusal of anything but a regular file.
Result not_a_regular_file(const std::filesystem::path& file, mode_t mode) {
    if (S_ISDIR(mode)) return file_failure(file, EISDIR);
    return file_failure(file, "not a regular file");
}

Result too_large(const std::filesystem::path& file, std::size_t max_bytes) {
    return file_failure(file, "larger than " + describe_size(max_bytes), EFBIG);
}

// At most max_bytes + 1 bytes: enough to see that the file is too long.
// The string starts with room for the size the file had and one byte more,
// to see its end, and grows only when a read has filled it: a file that
// stays as it was is read into one string that is never moved.
ResultOf<std::string> read_bounded(int fd, const std::filesystem::path& file, std::size_t size_seen, std::size_t max_bytes) {
    std::string bytes(std::min(std::max(kReadChunk, size_seen + 1), max_bytes + 1), '\0');
    std::size_t used = 0;
    while (used <= max_bytes) {
        if (used == bytes.size()) bytes.resize(std::min(used + kReadChunk, max_bytes + 1));
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return file_failure(file, errno);
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    if (used > max_bytes) return too_large(file, max_bytes);
    return bytes;
}

}  // namespace

std::string describe_size(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = 1024 * kKiB;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

ResultOf<FileBytes> read_file(const std::filesystem::path& file, std::size_t max_bytes) {
    // Looked at before the open, so that not even a device's open is made;
    // and again on the descriptor, for what was put in its place meanwhile.
    struct stat status;
    if (::stat(file.c_str(), &status) != 0) return file_failure(file, errno);
    if (!S_ISREG(status.st_mode)) return not_a_regular_file(file, status.st_mode);
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return file_failure(file, errno);
    if (::fstat(fd.get(), &status) != 0) return file_failure(file, errno);
    if (!S_ISREG(status.st_mode)) return not_a_regular_file(file, status.st_mode);
    if (status.st_size > 0 && static_cast<std::uintmax_t>(status.st_size) > max_bytes)
        return too_large(file, max_bytes);
    auto bytes = read_bounded(fd.get(), file, static_cast<std::size_t>(status.st_size), max_bytes);
    if (!bytes) return bytes.failure();
    return FileBytes{std::move(bytes).value(), identity_of(status)};
}
