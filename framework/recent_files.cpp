// Recent-file list: order, storage and menu texts.
#include "recent_files.h"

#include <QDir>
#include <QFileInfo>

#include "profile_file.h"
#include "profile_store.h"

namespace {

const QString kSection = QStringLiteral("Recent File List");
constexpr int kMenuPathLength = 30;

QString entry_key(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

QString absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

RecentFileList::RecentFileList(ProfileFile& profile, int size) : profile_(profile), size_(size) {}

void RecentFileList::load() {
    entries_.clear();
    for (int i = 0; i < size_; ++i) {
        const auto path = profile_.readString(kSection, entry_key(i));
        if (path && !path->isEmpty())
            entries_.append(*path);
    }
    emit changed();
}

void RecentFileList::add(const QString& path) {
    // A line break in the name would write lines of its own into the
    // profile; such a file opens, but is not listed.
    if (!fits_on_one_line(path.toStdString()))
        return;
    const QString full = absolute(path);
    entries_.removeAll(full);
    entries_.prepend(full);
    while (entries_.size() > size_)
        entries_.removeLast();
    save();
    emit changed();
}

void RecentFileList::remove(int index) {
    if (index < 0 || index >= entries_.size())
        return;
    entries_.removeAt(index);
    save();
    emit changed();
}

void RecentFileList::save() {
    std::vector<ProfileFile::Change> changes;
    for (int i = 0; i < size_; ++i) {
        changes.push_back({entry_key(i), i < entries_.size() ? std::optional(entries_[i]) : std::nullopt});
    }
    // The list is a convenience: a file that cannot be written must not
    // stop the open or save that changed the list; the profile tells.
    profile_.write(kSection, changes);
}

QString RecentFileList::menuText(int index, const QString& path) {
    QString shown = abbreviatePath(path, kMenuPathLength);
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

QString RecentFileList::abbreviatePath(const QString& path, int max_length) {
    if (path.size() <= max_length)
        return path;
    const QString name = QFileInfo(path).fileName();
    QStringList folders = path.split(u'/', Qt::SkipEmptyParts);
    if (!folders.isEmpty())
        folders.removeLast();
    const QString root = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    // Drop folders from the front until the rest fits behind "/.../".
    for (qsizetype drop = 1; drop <= folders.size(); ++drop) {
        QStringList kept = folders.mid(drop);
        kept.append(name);
        const QString candidate = root + QStringLiteral(".../") + kept.join(u'/');
        if (candidate.size() <= max_length)
            return candidate;
    }
    return name;
}
