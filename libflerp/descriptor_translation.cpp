// Reads and writes for a streamed translation: interrupted calls retried,
// the first failure's errno kept for the message, and a spool for an input
// that the encoding's first pass would otherwise use up.
#include "descriptor_translation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "descriptor.h"

namespace {

constexpr size_t kSpoolPiece = 64 * 1024;

bool write_all(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        const auto w = ::write(fd, bytes, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

long read_some(int fd, char* into, size_t n) {
    for (;;) {
        const auto r = ::read(fd, into, n);
        if (r >= 0 || errno != EINTR) return static_cast<long>(r);
    }
}

// The descriptors of one translation, and the errno of the first read or
// write that failed.
struct Descriptors {
    int input;
    off_t start;  // where the translation began reading
    int output;
    int read_error = 0;
    int write_error = 0;

    StreamIo io() {
        return {
            [this](char* into, size_t n) {
                const long r = read_some(input, into, n);
                if (r < 0) read_error = errno;
                return r;
            },
            [this](std::uint64_t offset) {
                const bool moved = ::lseek(input, start + static_cast<off_t>(offset), SEEK_SET) >= 0;
                if (!moved) read_error = errno;
                return moved;
            },
            [this](const char* bytes, size_t n) {
                const bool written = write_all(output, bytes, n);
                if (!written) write_error = errno;
                return written;
            },
        };
    }

    // The engine's result with the cause of a failed read or write.
    DescriptorResult told(StreamResult result) const {
        switch (result.status) {
            case StreamStatus::ReadFailed:
                if (!result.message.empty()) return {result.status, EIO, std::move(result.message)};
                return {result.status, read_error, std::strerror(read_error)};
            case StreamStatus::WriteFailed:
                return {result.status, write_error, std::string("write error: ") + std::strerror(write_error)};
            default:
                return {result.status, 0, std::move(result.message)};
        }
    }
};

// An unlinked temporary file for input that cannot be read twice.
Descriptor open_spool_file() {
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0') dir = "/tmp";
#ifdef O_TMPFILE
    if (const int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); fd >= 0) return Descriptor(fd);
#endif
    std::string name = std::string(dir) + "/flerp-spool-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) ::unlink(name.c_str());
    return Descriptor(fd);
}

// Copies the whole input into the spool file and goes back to its start,
// where the translation begins reading; an errno value on failure.
int spool(int input, int spool_fd) {
    const std::unique_ptr<char[]> buffer(new char[kSpoolPiece]);
    for (;;) {
        const long r = read_some(input, buffer.get(), kSpoolPiece);
        if (r == 0) return ::lseek(spool_fd, 0, SEEK_SET) < 0 ? errno : 0;
        if (r < 0) return errno;
        if (!write_all(spool_fd, buffer.get(), static_cast<size_t>(r))) return errno;
    }
}

DescriptorResult read_failure(int error) { return {StreamStatus::ReadFailed, error, std::strerror(error)}; }

}  // namespace

DescriptorResult translate_descriptor(int input, int output) {
    const off_t start = ::lseek(input, 0, SEEK_CUR);
    if (start >= 0) {
        Descriptors descriptors{input, start, output};
        return descriptors.told(translate_stream(descriptors.io()));
    }
    const Descriptor spooled = open_spool_file();
    if (!spooled.valid()) return read_failure(errno);
    if (const int error = spool(input, spooled.get())) return read_failure(error);
    Descriptors descriptors{spooled.get(), 0, output};
    return descriptors.told(translate_stream(descriptors.io()));
}

DescriptorResult translate_descriptor_as(int input, int output, FileEncoding encoding) {
    Descriptors descriptors{input, 0, output};
    return descriptors.told(translate_stream_as(descriptors.io(), encoding));
}
