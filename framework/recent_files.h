// The recent-file list: the last files opened or saved, newest first, kept
// in the profile file's "Recent File List" section as File1, File2, ...
// Every change is written at once, so the list survives a crash as well as
// a restart, and it is read only when the program starts.
#pragma once

#include <QObject>
#include <QStringList>

class ProfileFile;

class RecentFileList : public QObject {
    Q_OBJECT
public:
    RecentFileList(ProfileFile& profile, int size);

    void load();
    void add(const QString& path);
    void remove(int index);

    const QStringList& entries() const { return entries_; }

    // The menu text of entry `index`: its number as mnemonic, then the
    // path, shortened to at most 30 characters and never shorter than the
    // file's name.
    static QString menuText(int index, const QString& path);
    static QString abbreviatePath(const QString& path, int max_length);

signals:
    void changed();

private:
    void save();

    ProfileFile& profile_;
    int size_;
    QStringList entries_;
};
