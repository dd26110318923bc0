// The file a document is loaded from or saved to, as the document's
// serialisation sees it. Failures are thrown, so that a serialisation stops
// at the first one and nothing after it (such as a translation) runs.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

#include "document_format.h"

// A failure to tell the user about, in words fit for a message box.
class DocumentError : public std::exception {
public:
    explicit DocumentError(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return "document error"; }

private:
    QString message_;
};

// A file longer than the view can hold: the view refuses it.
class FileTooLarge : public DocumentError {
public:
    FileTooLarge() : DocumentError(QStringLiteral("The file is too large to open.")) {}
};

// The user chose not to go on; nothing more is to be said.
class DocumentCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class Archive {
public:
    enum class Direction { Load, Store };

    Archive(Direction direction, QString path, DocumentFormat& format);

    bool isLoading() const { return direction_ == Direction::Load; }
    const QString& path() const { return path_; }
    DocumentFormat& format() { return format_; }

    qint64 fileSize() const;
    QByteArray readAll() const;
    // Replaces the file in one step: the old file stays whole until the new
    // one is complete on disk.
    void writeAll(const QByteArray& bytes) const;

private:
    Direction direction_;
    QString path_;
    DocumentFormat& format_;
};
