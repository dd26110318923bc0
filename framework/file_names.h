// File names are bytes on Linux, and any bytes but '/' and NUL make a name.
// The framework carries a name as a QString that keeps every byte: valid
// UTF-8 reads as its characters, and each byte that is not part of valid
// UTF-8 becomes a lone surrogate U+DC80 to U+DCFF, which no real character
// is. Turned back, the string gives the very bytes it came from. (Qt's own
// QFile::decodeName puts U+FFFD in their place, and the name is lost.)
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <string_view>

QString file_name_from_bytes(const QByteArray& bytes);
QByteArray file_name_bytes(const QString& name);

// The name as the files module takes it: the same bytes.
std::filesystem::path file_path(const QString& name);

// The cause in the files module's message about the file `name`, without
// the name the message begins with ("PATH: No space left on device").
QString failure_cause(std::string_view message, const QString& name);

// The name as it can be shown: a byte that is not UTF-8 shows as U+FFFD.
QString shown_file_name(const QString& name);

// The name with the working folder in front when it is relative, and no
// "." or ".." steps or doubled slashes; on the string, not the file system.
QString absolute_file_name(const QString& name);
// The last step of the name: what the title shows.
QString base_file_name(const QString& name);
