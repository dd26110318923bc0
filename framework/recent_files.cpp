// Recent-file list: order, storage and menu texts.
#include "recent_files.h"

#include <QFileInfo>

#include "file_names.h"
#include "profile_file.h"
#include "profile_store.h"

namespace {

const QString kSection = QStringLiteral("Recent File List");
constexpr int kMenuPathLength = 30;

QString entry_key(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

// An entry is a full path, so a value can never start with '%': one that
// does holds a name that is not UTF-8, its bytes percent-encoded, so that
// the profile stays UTF-8 and the user's words in it stay readable.
constexpr char kEncodedName = '%';

QString stored_value(const QString& path) {
    const QByteArray bytes = file_name_bytes(path);
    if (QString::fromUtf8(bytes).toUtf8() == bytes)
        return path;
    return kEncodedName + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

QString path_of_value(const QString& value) {
    if (!value.startsWith(QLatin1Char(kEncodedName)))
        return value;
    return file_name_from_bytes(QByteArray::fromPercentEncoding(value.mid(1).toLatin1()));
}

}  // namespace

RecentFileList::RecentFileList(ProfileFile& profile, int size) : profile_(profile), size_(size) {}

void RecentFileList::load() {
    entries_.clear();
    for (int i = 0; i < size_; ++i) {
        const auto path = profile_.readString(kSection, entry_key(i));
        if (path && !path->isEmpty())
            entries_.append(path_of_value(*path));
    }
    emit changed();
}

void RecentFileList::add(const QString& path) {
    // A line break in the name would write lines of its own into the
    // profile; such a file opens, but is not listed.
    if (!fits_on_one_line(file_name_bytes(path).toStdString()))
        return;
    const QString full = absolute_file_name(path);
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
        const auto value = i < entries_.size() ? std::optional(stored_value(entries_[i])) : std::nullopt;
        changes.push_back({entry_key(i), value});
    }
    // The list is a convenience: a file that cannot be written must not
    // stop the open or save that changed the list; the profile tells.
    profile_.write(kSection, changes);
}

QString RecentFileList::menuText(int index, const QString& path) {
    QString shown = abbreviatePath(shown_file_name(path), kMenuPathLength);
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
