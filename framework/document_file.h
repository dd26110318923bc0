// The file a document is read from and written to, on the bytes of its
// name. Reading takes only a regular file and never waits: a FIFO, a
// device, a socket or a folder is refused at once, and no more is read than
// the limit allows, whatever size the file reports. Writing replaces the
// file in one step, or, where the folder allows no new file beside it,
// writes the file in place. Each gives the file's stamp, so that a later
// save can tell whether another program has changed the file meanwhile.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <ctime>

#include "ui_result.h"

// What identifies a file's state on disk.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

struct FileContents {
    QByteArray bytes;
    FileStamp stamp;
    bool too_large = false;  // longer than the limit: nothing of it is kept
};

// `path` keeps its bytes (file_names.h). Failures read "Cannot open PATH."
// with the cause on a second line.
UiResult<FileContents> read_document_file(const QString& path, qint64 max_bytes);

// The stamp of what `path` names now; nothing when there is no such file.
std::optional<FileStamp> current_stamp(const QString& path);

// Failures read "Cannot save PATH." with what could not be written after
// it; the file is then as it was.
UiResult<FileStamp> write_document_file(const QString& path, const QByteArray& bytes);
