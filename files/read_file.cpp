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
ResultOf<std::string> read_bounded(int fd, const std::filesystem::path& file, std::size_t max_bytes) {
    std::string bytes;
    while (bytes.size() <= max_bytes) {
        const std::size_t old_size = bytes.size();
        const std::size_t room = std::min(kReadChunk, max_bytes + 1 - old_size);
        bytes.resize(old_size + room);
        const ssize_t got = ::read(fd, bytes.data() + old_size, room);
        bytes.resize(old_size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return file_failure(file, errno);
        if (got == 0) break;
    }
    if (bytes.size() > max_bytes) return too_large(file, max_bytes);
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
    auto bytes = read_bounded(fd.get(), file, max_bytes);
    if (!bytes) return bytes.failure();
    return FileBytes{std::move(bytes).value(), identity_of(status)};
}
