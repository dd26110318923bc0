// The framework's access to its profile sections of Rarideve.ini ("Recent
// File List", "Settings"): QString keys and values over the profile store,
// which owns every read-change-write of the file. Nothing is cached: every
// read looks at the file as it is now. Sections and keys compare without
// regard to case.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "ui_result.h"

class QWidget;
class UserPrompts;

class ProfileFile : public QObject {
    Q_OBJECT
public:
    explicit ProfileFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return file_; }

    std::optional<QString> readString(const QString& section, const QString& key) const;
    int readInt(const QString& section, const QString& key, int fallback) const;

    struct Change {
        QString key;
        std::optional<QString> value;  // nothing removes the key
    };
    // Applies the changes to one section in one rewrite of the file. When
    // that fails the file stays as it was, the failure says why and
    // writeFailed() has passed it on to be told: the caller only decides
    // whether to go on.
    UiResult<> write(const QString& section, const std::vector<Change>& changes);
    UiResult<> writeString(const QString& section, const QString& key, const QString& value);

signals:
    void writeFailed(const QString& message);

private:
    std::filesystem::path file_;
};

// How a failed write of the profile file is told to the user, wherever it
// happened: the same words, the same kind of message.
void tell_profile_not_written(UserPrompts& prompts, QWidget* parent, const QString& reason);
