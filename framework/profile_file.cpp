// The INI store works on the file's bytes: lines are split with their own
// line ends, only the lines of changed keys are rebuilt, and values are
// encoded as the file is (UTF-8, or Windows-1252 for a file that is not
// valid UTF-8), so that everything else survives unchanged.
#include "profile_file.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <sys/stat.h>

#include "text_file.h"

namespace {

struct Line {
    QByteArray content;     // without its line end
    QByteArray line_end;    // "\n", "\r\n" or nothing for a last line
};

std::vector<Line> split_lines(const QByteArray& bytes) {
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype feed = bytes.indexOf('\n', start);
        if (feed < 0) {
            lines.push_back({bytes.mid(start), {}});
            break;
        }
        const bool crlf = feed > start && bytes[feed - 1] == '\r';
        const qsizetype content_end = crlf ? feed - 1 : feed;
        lines.push_back({bytes.mid(start, content_end - start), crlf ? "\r\n" : "\n"});
        start = feed + 1;
    }
    return lines;
}

QByteArray join_lines(const std::vector<Line>& lines) {
    QByteArray bytes;
    for (const auto& line : lines)
        bytes += line.content + line.line_end;
    return bytes;
}

class Codec {
public:
    explicit Codec(const QByteArray& file_bytes)
        : windows_1252_(decode_text_file(std::string_view(file_bytes.constData(), file_bytes.size()))
                            .encoding == FileEncoding::Windows1252) {}

    QString decode(const QByteArray& bytes) const {
        if (!windows_1252_)
            return QString::fromUtf8(bytes);
        QStringDecoder decoder("windows-1252");
        return decoder(bytes);
    }

    std::optional<QByteArray> encode(const QString& text) const {
        if (!windows_1252_)
            return text.toUtf8();
        QStringEncoder encoder("windows-1252");
        QByteArray bytes = encoder(text);
        if (encoder.hasError())
            return std::nullopt;
        return bytes;
    }

private:
    bool windows_1252_;
};

std::optional<QString> section_name(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

std::optional<KeyLine> key_line(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return KeyLine{line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
}

bool same_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The range of lines [begin, end) that belongs to a section, header excluded.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionSpan> find_section(const std::vector<Line>& lines, const Codec& codec,
                                        const QString& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = section_name(codec.decode(lines[i].content));
        if (!name || !same_name(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !section_name(codec.decode(lines[end].content)))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

QByteArray file_line_end(const QByteArray& bytes) {
    return bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
}

QByteArray read_file(const std::filesystem::path& file) {
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly))
        return {};
    return input.readAll();
}

// Creates each missing folder of the path, readable by its owner only.
bool make_private_folders(const QString& folder) {
    if (QDir(folder).exists())
        return true;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !make_private_folders(parent))
        return false;
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QDir(folder).exists();
}

}  // namespace

ProfileFile::ProfileFile(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<QString> ProfileFile::readString(const QString& section, const QString& key) const {
    const QByteArray bytes = read_file(file_);
    const Codec codec(bytes);
    const auto lines = split_lines(bytes);
    const auto span = find_section(lines, codec, section);
    if (!span)
        return std::nullopt;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        const auto entry = key_line(codec.decode(lines[i].content));
        if (entry && same_name(entry->key, key))
            return entry->value;
    }
    return std::nullopt;
}

int ProfileFile::readInt(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int value = readString(section, key).value_or(QString()).toInt(&ok);
    return ok ? value : fallback;
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    return write(section, {{key, value}});
}

bool ProfileFile::write(const QString& section, const std::vector<Change>& changes) {
    error_.clear();
    const QByteArray old_bytes = read_file(file_);
    const Codec codec(old_bytes);
    const QByteArray line_end = file_line_end(old_bytes);
    auto lines = split_lines(old_bytes);

    auto span = find_section(lines, codec, section);
    const bool sets_a_value =
        std::ranges::any_of(changes, [](const Change& change) { return change.value.has_value(); });
    if (!span && !sets_a_value)
        return true;
    if (!span) {
        if (!lines.empty() && lines.back().line_end.isEmpty())
            lines.back().line_end = line_end;
        const auto header = codec.encode(u'[' + section + u']');
        if (!header) {
            error_ = QStringLiteral("The section name \"%1\" cannot be stored in this file.").arg(section);
            return false;
        }
        lines.push_back({*header, line_end});
        span = SectionSpan{lines.size() - 1, lines.size()};
    }

    for (const auto& change : changes) {
        std::optional<std::size_t> found;
        std::size_t last_entry = span->header;
        for (std::size_t i = span->header + 1; i < span->end; ++i) {
            const auto entry = key_line(codec.decode(lines[i].content));
            if (!entry)
                continue;
            last_entry = i;
            if (same_name(entry->key, change.key)) {
                found = i;
                break;
            }
        }
        if (!change.value) {
            if (found) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*found));
                --span->end;
            }
            continue;
        }
        const auto encoded = codec.encode(change.key + u'=' + *change.value);
        if (!encoded) {
            error_ = QStringLiteral("\"%1\" cannot be stored in the file's encoding (Windows-1252).")
                         .arg(*change.value);
            return false;
        }
        if (found) {
            lines[*found].content = *encoded;
            if (lines[*found].line_end.isEmpty())
                lines[*found].line_end = line_end;
            continue;
        }
        if (lines[last_entry].line_end.isEmpty())
            lines[last_entry].line_end = line_end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last_entry + 1), {*encoded, line_end});
        ++span->end;
    }

    const QByteArray new_bytes = join_lines(lines);
    if (new_bytes == old_bytes && QFile::exists(QString::fromStdString(file_.string())))
        return true;

    const QString file_name = QString::fromStdString(file_.string());
    if (!make_private_folders(QFileInfo(file_name).path())) {
        error_ = QStringLiteral("Cannot create the folder of %1.").arg(file_name);
        return false;
    }
    QSaveFile output(file_name);
    // Unbuffered, so that a write the disk cuts short shows in write()'s
    // count: buffered, Qt 6.4 commits the cut file as if all went well.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        output.write(new_bytes) != new_bytes.size() || !output.commit()) {
        error_ = QStringLiteral("Cannot write %1: %2").arg(file_name, output.errorString());
        return false;
    }
    return true;
}
