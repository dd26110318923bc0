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

class QWidget;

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
    // that fails the file stays as it was, writeFailed() tells why and the
    // result is false; callers need do nothing more.
    bool write(const QString& section, const std::vector<Change>& changes);
    bool writeString(const QString& section, const QString& key, const QString& value);

    const QString& lastError() const { return error_; }

signals:
    void writeFailed(const QString& message);

private:
    std::filesystem::path file_;
    QString error_;
};

// How a failed write of the profile file is told to the user, wherever it
// happened: the same words, the same kind of message.
void tell_profile_not_written(QWidget* parent, const QString& reason);
