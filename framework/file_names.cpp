// Byte-keeping file names: UTF-8 decoded sequence by sequence, each byte
// that is not part of a valid sequence escaped, and the inverse.
#include "file_names.h"

#include <QDir>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "translate.h"

namespace {

// Added to the byte itself, so byte 0xE9 becomes U+DCE9. Bytes below 0x80 are complete sequences
// and are not escaped.
constexpr char16_t kEscapeBase = 0xDC00;

bool is_escaped_byte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// How long the UTF-8 sequence that `lead` starts is; 0 for a byte that
// starts none.
qsizetype sequence_length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could start only overlong forms.
    if (lead < 0xC2)
        return 0;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
}

}  // namespace

QString file_name_from_bytes(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const qsizetype length = sequence_length(lead);
        // Clipped to the bytes left, so a sequence cut off at the end comes out shorter than
        // `length` and is escaped below.
        const QByteArrayView sequence(bytes.constData() + at, std::min(length, bytes.size() - at));
        if (length == 0 || sequence.size() < length || !is_valid_utf8(std::string_view(sequence.data(), sequence.size()))) {
            name.append(QChar(char16_t(kEscapeBase + lead)));
            // Steps over one byte only, so what follows is examined afresh: E2 41 gives U+DCE2,
            // then "A".
            ++at;
            continue;
        }
        name.append(QString::fromUtf8(sequence));
        at += length;
    }
    return name;
}

QByteArray file_name_bytes(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype run_start = 0;
    // Escapes must stay out of these runs, since toUtf8() would replace a lone surrogate instead
    // of giving back its byte.
    auto flush_run = [&](qsizetype end) { bytes += name.mid(run_start, end - run_start).toUtf8(); };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (!is_escaped_byte(unit))
            continue;
        // A low surrogate after a high one is half of a real character.
        if (i > 0 && QChar::isHighSurrogate(name[i - 1].unicode()))
            continue;
        flush_run(i);
        bytes += char(unit - kEscapeBase);
        run_start = i + 1;
    }
    flush_run(name.size());
    return bytes;
}

std::filesystem::path file_path(const QString& name) {
    return file_name_bytes(name).toStdString();
}

QString failure_cause(std::string_view message, const QString& name) {
    const std::string prefix = file_path(name).string() + ": ";
    // Compared as bytes; a message that doesn't begin with the name is kept whole.
    if (message.starts_with(prefix))
        message.remove_prefix(prefix.size());
    return QString::fromUtf8(message.data(), qsizetype(message.size()));
}

QString shown_file_name(const QString& name) {
    return QString::fromUtf8(file_name_bytes(name));
}

QString absolute_file_name(const QString& name) {
    if (name.startsWith(u'/'))
        return QDir::cleanPath(name);
    char folder[PATH_MAX];
    // Without a working folder to put in front, the name is cleaned but stays relative.
    if (!::getcwd(folder, sizeof folder))
        return QDir::cleanPath(name);
    // The folder is decoded the same way, so its non-UTF-8 bytes survive too.
    return QDir::cleanPath(file_name_from_bytes(folder) + u'/' + name);
}

QString base_file_name(const QString& name) {
    // A name without a slash comes back whole; one ending in a slash gives an empty string.
    return name.section(u'/', -1);
}
