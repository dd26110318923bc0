// Reading and atomically replacing document files.
#include "archive.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

Archive::Archive(Direction direction, QString path, DocumentFormat& format)
    : direction_(direction), path_(std::move(path)), format_(format) {}

qint64 Archive::fileSize() const {
    return QFileInfo(path_).size();
}

QByteArray Archive::readAll() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError(QStringLiteral("Cannot open %1.\n%2").arg(path_, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DocumentError(QStringLiteral("Cannot read %1.\n%2").arg(path_, file.errorString()));
    return bytes;
}

void Archive::writeAll(const QByteArray& bytes) const {
    QSaveFile file(path_);
    // Unbuffered, so that a write the disk cuts short shows in write()'s
    // count: buffered, Qt 6.4 commits the cut file as if all went well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw DocumentError(QStringLiteral("Cannot save %1.\n%2").arg(path_, file.errorString()));
}
