// The document's reads and writes, in the framework's messages.
#include "document_file.h"

#include <sys/stat.h>

#include <string_view>

#include "file_names.h"
#include "read_file.h"
#include "replace_file.h"

namespace {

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

// Why the file could not be read or written: what it is, when it is no
// regular file.
QString cause_of(const Result& failure, const QString& path) {
    struct stat status {};
    if (::stat(file_path(path).c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return kind_of(status.st_mode);
    return failure_cause(failure.message(), path);
}

}  // namespace

UiResult<FileContents> read_document_file(const QString& path, qint64 max_bytes) {
    auto read = read_file(file_path(path), static_cast<std::size_t>(max_bytes));
    if (read.error() == EFBIG)
        return FileContents{{}, {}, true};
    if (!read)
        return cannot("open", path, cause_of(read.failure(), path));
    const std::string& bytes = read->bytes;
    return FileContents{QByteArray(bytes.data(), qsizetype(bytes.size())), read->identity, false};
}

UiResult<FileIdentity> write_document_file(const QString& path, const QByteArray& bytes) {
    auto written = replace_file(file_path(path), std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!written)
        return cannot("save", path, cause_of(written.failure(), path));
    return written.value();
}
