// An INI store on a file that other code rewrites as well (the Words dialog
// rewrites its own section of the same file). Nothing is cached: every read
// looks at the file as it is now, and every write reads it afresh, changes
// the keys it was given and replaces the file in one step, keeping every
// other line and section byte for byte. Sections and keys compare without
// regard to case.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

class ProfileFile {
public:
    explicit ProfileFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return file_; }

    std::optional<QString> readString(const QString& section, const QString& key) const;
    int readInt(const QString& section, const QString& key, int fallback) const;

    struct Change {
        QString key;
        std::optional<QString> value;  // nothing removes the key
    };
    // Applies the changes to one section in one rewrite of the file. The
    // folder is created (mode 0700) when missing. Returns false, with the
    // reason in lastError(), when the file could not be written; the old
    // file then stays as it was.
    bool write(const QString& section, const std::vector<Change>& changes);
    bool writeString(const QString& section, const QString& key, const QString& value);

    const QString& lastError() const { return error_; }

private:
    std::filesystem::path file_;
    QString error_;
};
