// Reads and writes for a streamed translation: interrupted calls retried,
// the first failure's errno kept for the message, a spool for an input that
// the encoding's first pass would otherwise use up, and a temporary file for
// a long run of white space that waits for what follows it.
#include "descriptor_translation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "descriptor.h"
#include "write_all.h"

namespace {

constexpr size_t kSpoolPiece = 64 * 1024;

long read_some(int fd, char* into, size_t n) {
    for (;;) {
        const auto r = ::read(fd, into, n);
        if (r >= 0 || errno != EINTR) return static_cast<long>(r);
    }
}

// Where temporary files go: $TMPDIR, else /tmp.
std::string temporary_folder() {
    const char* dir = std::getenv("TMPDIR");
    return dir == nullptr || *dir == '\0' ? "/tmp" : dir;
}

// An unlinked temporary file there; invalid (errno set) when none can be made.
Descriptor open_temporary_file(const std::string& folder) {
#ifdef O_TMPFILE
    if (const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); fd >= 0) return Descriptor(fd);
#endif
    std::string name = folder + "/flerp-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return Descriptor(fd);
}

// What went wrong with a temporary file, for a person.
std::string temporary_file_failure(const std::string& folder, int cause) {
    return "a temporary file in " + folder + ": " + std::strerror(cause);
}

// Why held white space could not be kept: the first such failure.
struct SpillFailure {
    int error = 0;
    std::string message;

    bool record(const std::string& folder, int cause) {
        if (error == 0) {
            error = cause;
            message = "write error: " + temporary_file_failure(folder, cause);
        }
        return false;
    }
};

// White space that waits, in memory up to kInMemory bytes and from there on
// in an unlinked temporary file, so that memory stays small however long
// the run (a pipe of nothing but blanks).
class SpilledWhiteSpace final : public HeldWhiteSpace {
public:
    static constexpr size_t kInMemory = 1 << 20;

    explicit SpilledWhiteSpace(SpillFailure& failure) : failure_(failure) {}

    bool hold(const char* bytes, size_t n) override {
        if (!file_.valid() && memory_.size() + n <= kInMemory) {
            memory_.append(bytes, n);
            return true;
        }
        if (!file_.valid() && !start_spill()) return false;
        return spill(bytes, n);
    }

    bool release(const Put& put) override {
        const bool released = read_back(put) && (memory_.empty() || put(memory_.data(), memory_.size()));
        drop();
        return released;
    }

    void drop() override {
        memory_.clear();
        file_ = Descriptor();
    }

private:
    // Moves what is in memory to a new temporary file.
    bool start_spill() {
        folder_ = temporary_folder();
        file_ = open_temporary_file(folder_);
        if (!file_.valid()) return failure_.record(folder_, errno);
        const bool moved = spill(memory_.data(), memory_.size());
        memory_.clear();
        return moved;
    }

    bool spill(const char* bytes, size_t n) {
        const int error = write_all(file_.get(), {bytes, n});
        return error == 0 || failure_.record(folder_, error);
    }

    // Hands what the file holds to put, from its start.
    bool read_back(const Put& put) {
        if (!file_.valid()) return true;
        if (::lseek(file_.get(), 0, SEEK_SET) < 0) return failure_.record(folder_, errno);
        const std::unique_ptr<char[]> piece(new char[kSpoolPiece]);
        for (;;) {
            const long r = read_some(file_.get(), piece.get(), kSpoolPiece);
            if (r < 0) return failure_.record(folder_, errno);
            if (r == 0) return true;
            if (!put(piece.get(), static_cast<size_t>(r))) return false;
        }
    }

    SpillFailure& failure_;
    std::string memory_;  // the run, until it grows past kInMemory
    Descriptor file_;     // the run from then on
    std::string folder_;
};

// The descriptors of one translation, and the errno of the first read or
// write that failed.
struct Descriptors {
    int input;
    off_t start;  // where the translation began reading
    int output;
    int read_error = 0;
    int write_error = 0;
    SpillFailure spill_failure{};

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
                const int error = write_all(output, {bytes, n});
                if (error != 0) write_error = error;
                return error == 0;
            },
            [this]() -> std::unique_ptr<HeldWhiteSpace> { return std::make_unique<SpilledWhiteSpace>(spill_failure); },
        };
    }

    // The engine's result with the cause of a failed read or write.
    DescriptorResult told(StreamResult result) const {
        switch (result.status) {
            case StreamStatus::ReadFailed:
                if (!result.message.empty()) return {result.status, EIO, std::move(result.message)};
                return {result.status, read_error, std::strerror(read_error)};
            case StreamStatus::WriteFailed:
                // The output's own write failed first when both did.
                if (write_error == 0 && spill_failure.error != 0) {
                    return {result.status, spill_failure.error, spill_failure.message};
                }
                return {result.status, write_error, std::string("write error: ") + std::strerror(write_error)};
            default:
                return {result.status, 0, std::move(result.message)};
        }
    }
};

DescriptorResult read_failure(int error) { return {StreamStatus::ReadFailed, error, std::strerror(error)}; }

// The input cannot be read twice without the spool.
DescriptorResult spool_failure(const std::string& folder, int error) {
    return {StreamStatus::ReadFailed, error, temporary_file_failure(folder, error)};
}

// Copies the whole input into the spool file in `folder` and goes back to
// its start, where the translation begins reading.
DescriptorResult spool(int input, int spool_fd, const std::string& folder) {
    const std::unique_ptr<char[]> buffer(new char[kSpoolPiece]);
    for (;;) {
        const long r = read_some(input, buffer.get(), kSpoolPiece);
        if (r == 0) return ::lseek(spool_fd, 0, SEEK_SET) < 0 ? spool_failure(folder, errno) : DescriptorResult{};
        if (r < 0) return read_failure(errno);
        if (const int error = write_all(spool_fd, {buffer.get(), static_cast<size_t>(r)})) {
            return spool_failure(folder, error);
        }
    }
}

}  // namespace

DescriptorResult translate_descriptor(int input, int output) {
    const off_t start = ::lseek(input, 0, SEEK_CUR);
    if (start >= 0) {
        Descriptors descriptors{input, start, output};
        return descriptors.told(translate_stream(descriptors.io()));
    }
    const std::string folder = temporary_folder();
    const Descriptor spooled = open_temporary_file(folder);
    if (!spooled.valid()) return spool_failure(folder, errno);
    if (auto copied = spool(input, spooled.get(), folder); copied.status != StreamStatus::Complete) return copied;
    Descriptors descriptors{spooled.get(), 0, output};
    return descriptors.told(translate_stream(descriptors.io()));
}

DescriptorResult translate_descriptor_as(int input, int output, FileEncoding encoding) {
    Descriptors descriptors{input, 0, output};
    return descriptors.told(translate_stream_as(descriptors.io(), encoding));
}
