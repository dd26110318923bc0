// The file a document is read from and written to, on the bytes of its
// name (file_names.h), through the files module: reading takes only a
// regular file and never waits, and reads no more than the limit allows;
// writing replaces the file whole or, where that would split its names or
// cannot be done in its folder, in place, and refuses a read-only file.
// Each gives the file's identity, so that a later save can tell whether
// another program has changed the file meanwhile.
#pragma once

#include <QByteArray>
#include <QString>

#include "file_identity.h"
#include "ui_result.h"

struct FileContents {
    QByteArray bytes;
    FileIdentity identity;
    bool too_large = false;  // longer than the limit: nothing of it is kept
};

// Failures read "Cannot open PATH." with the cause on a second line.
UiResult<FileContents> read_document_file(const QString& path, qint64 max_bytes);

// Failures read "Cannot save PATH." with the cause on a second line; the
// file is then as it was.
UiResult<FileIdentity> write_document_file(const QString& path, const QByteArray& bytes);
