// Reading and writing document files with POSIX calls on the names' bytes:
// QFile would open a FIFO with a blocking open() and needs the name as
// text, which loses bytes that are not UTF-8.
#include "document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "file_names.h"

namespace {

constexpr qint64 kReadChunk = 64 * 1024;

QString cause(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Failure cannot(const char* what, const QString& path, const QString& why) {
    return failed(QStringLiteral("Cannot %1 %2.\n%3").arg(QLatin1String(what), shown_file_name(path), why));
}

// What a file that is not a regular file is, for the message that refuses it.
QString kind_of(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a pipe, not a file.");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket, not a file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a file.");
    return QStringLiteral("It is not a regular file.");
}

FileStamp stamp_of(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

// Closes the descriptor when it goes; release() hands the closing over.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that an error of close() (a late write error of some
    // file systems) is seen: 0 or the errno.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// 0, or the errno of the write that failed.
int write_all(int fd, const QByteArray& bytes, off_t offset) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.constData() + done, bytes.size() - done, offset + done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    return 0;
}

// At most max_bytes + 1 bytes: enough to see that the file is too long.
UiResult<QByteArray> read_bounded(int fd, const QString& path, qint64 max_bytes) {
    QByteArray bytes;
    while (bytes.size() <= max_bytes) {
        const qint64 room = std::min(kReadChunk, max_bytes + 1 - bytes.size());
        const qsizetype old_size = bytes.size();
        bytes.resize(old_size + room);
        const ssize_t got = ::read(fd, bytes.data() + old_size, room);
        if (got < 0 && errno == EINTR) {
            bytes.resize(old_size);
            continue;
        }
        if (got < 0)
            return cannot("read", path, cause(errno));
        bytes.resize(old_size + got);
        if (got == 0)
            break;
    }
    return bytes;
}

// A link is followed: the file it points to is the one replaced, and the
// link stays a link.
QByteArray followed(const QByteArray& name) {
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return name;
    char* target = ::realpath(name.constData(), nullptr);
    if (!target)
        return name;
    QByteArray resolved(target);
    std::free(target);
    return resolved;
}

QByteArray folder_of(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : name.left(slash);
}

mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The safe way's outcome: the stamp, or the errno and whether it was the
// folder that refused (no file could be made or renamed in it).
struct Replaced {
    std::optional<FileStamp> stamp;
    int error = 0;
    bool folder_refused = false;
};

bool refused_by_permission(int error) {
    return error == EACCES || error == EPERM;
}

// Writes a new file beside the target, flushes it to disk and renames it
// over the target: the old file stays whole until the new one is complete.
Replaced replace_whole(const QByteArray& target, const QByteArray& bytes) {
    const QByteArray folder = folder_of(target);
    QByteArray temporary = folder + "/." + target.mid(target.lastIndexOf('/') + 1) + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid())
        return {std::nullopt, errno, refused_by_permission(errno)};
    struct stat old {};
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : new_file_mode();
    struct stat written {};
    int error = ::fchmod(file.get(), mode) != 0 ? errno : write_all(file.get(), bytes, 0);
    if (!error && ::fsync(file.get()) != 0)
        error = errno;
    if (!error && ::fstat(file.get(), &written) != 0)
        error = errno;
    if (!error)
        error = file.close();
    if (!error && ::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(temporary.constData());
        return {std::nullopt, error, refused_by_permission(error)};
    }
    if (error) {
        ::unlink(temporary.constData());
        return {std::nullopt, error, false};
    }
    // The rename is on disk once the folder is.
    if (Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.valid())
        ::fsync(dir.get());
    return {stamp_of(written), 0, false};
}

// Writes over the existing file itself. Room for the new length is taken
// first, so that a full disk stops the save before the file changes.
UiResult<FileStamp> write_in_place(const QByteArray& target, const QByteArray& bytes, const QString& path,
                                 const QString& folder_cause) {
    const auto both_failed = [&](int error) {
        return cannot("save", path,
                      QStringLiteral("Its folder lets no new file be made in it (%1), and the file itself "
                                     "cannot be written (%2).")
                          .arg(folder_cause, cause(error)));
    };
    Descriptor file(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid())
        return both_failed(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return both_failed(errno);
    if (bytes.size() > status.st_size) {
        const int error = ::posix_fallocate(file.get(), 0, bytes.size());
        if (error && error != EOPNOTSUPP && error != EINVAL) {
            ::ftruncate(file.get(), status.st_size);
            return both_failed(error);
        }
    }
    int error = write_all(file.get(), bytes, 0);
    if (!error && ::ftruncate(file.get(), bytes.size()) != 0)
        error = errno;
    if (!error && ::fsync(file.get()) != 0)
        error = errno;
    if (!error && ::fstat(file.get(), &status) != 0)
        error = errno;
    if (!error)
        error = file.close();
    if (error)
        return both_failed(error);
    return stamp_of(status);
}

}  // namespace

UiResult<FileContents> read_document_file(const QString& path, qint64 max_bytes) {
    const QByteArray name = file_name_bytes(path);
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) {
        const int error = errno;
        struct stat status {};
        if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
            return cannot("open", path, kind_of(status.st_mode));
        return cannot("open", path, cause(error));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return cannot("open", path, cause(errno));
    if (!S_ISREG(status.st_mode))
        return cannot("open", path, kind_of(status.st_mode));
    if (status.st_size > max_bytes)
        return FileContents{{}, stamp_of(status), true};
    auto bytes = read_bounded(file.get(), path, max_bytes);
    if (!bytes)
        return bytes.failure();
    if (bytes.value().size() > max_bytes)
        return FileContents{{}, stamp_of(status), true};
    return FileContents{std::move(bytes).value(), stamp_of(status), false};
}

std::optional<FileStamp> current_stamp(const QString& path) {
    struct stat status {};
    if (::stat(file_name_bytes(path).constData(), &status) != 0)
        return std::nullopt;
    return stamp_of(status);
}

UiResult<FileStamp> write_document_file(const QString& path, const QByteArray& bytes) {
    const QByteArray target = followed(file_name_bytes(path));
    // Renaming over a device or a FIFO would put a file in its place.
    if (struct stat status {}; ::stat(target.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return cannot("save", path, kind_of(status.st_mode));
    const Replaced replaced = replace_whole(target, bytes);
    if (replaced.stamp)
        return *replaced.stamp;
    // A file the user may write, in a folder they may not: the file itself
    // can still take the text, though not in one step.
    if (replaced.folder_refused && ::access(target.constData(), F_OK) == 0)
        return write_in_place(target, bytes, path, cause(replaced.error));
    return cannot("save", path, cause(replaced.error));
}
