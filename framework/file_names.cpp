// Byte-keeping file names: a small UTF-8 decoder that escapes what it cannot
// decode, and its inverse.
#include "file_names.h"

#include <QDir>
#include <unistd.h>

#include <climits>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The range starts at 0x80 because a byte below that is ASCII and never needs an escape.
bool is_escaped_byte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when there is none.
qsizetype valid_sequence(const QByteArray& bytes, qsizetype at, char32_t& code_point) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    qsizetype length = 0;
    // The smallest code point that needs this length; E0 80 AF yields 0x2F, below 0x800, and is
    // refused as overlong.
    char32_t least = 0;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, code_point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, code_point = lead & 0x07;
    } else {
        // A stray continuation byte, or a lead that could only begin an overlong form or a value
        // past U+10FFFF.
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    // For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives U+00E9.
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!is_continuation(next))
            return 0;
        code_point = (code_point << 6) | (next & 0x3F);
    }
    // Encoded surrogates must fail: ED B2 80 would otherwise decode to U+DC80 and turn back into
    // the single byte 0x80.
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < least || surrogate || code_point > 0x10FFFF)
        return 0;
    return length;
}

}  // namespace

QString file_name_from_bytes(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code_point = 0;
        const qsizetype length = valid_sequence(bytes, at, code_point);
        if (length == 0) {
            // Only one byte is escaped before decoding resumes, so C3 28 gives U+DCC3 and then a
            // plain "(".
            name.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        name.append(QString::fromUcs4(&code_point, 1));
        at += length;
    }
    return name;
}

QByteArray file_name_bytes(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype run_start = 0;
    // Ordinary text is converted in whole runs, since a surrogate pair split between two calls
    // would not survive toUtf8().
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

QString shown_file_name(const QString& name) {
    return QString::fromUtf8(file_name_bytes(name));
}

QString absolute_file_name(const QString& name) {
    if (name.startsWith(u'/'))
        return QDir::cleanPath(name);
    char folder[PATH_MAX];
    // Without a working folder name the result stays relative, only tidied.
    if (!::getcwd(folder, sizeof folder))
        return QDir::cleanPath(name);
    // The folder goes through the same escaping as any name, so its undecodable bytes survive too;
    // "../b.txt" in /home/a gives /home/b.txt.
    return QDir::cleanPath(file_name_from_bytes(folder) + u'/' + name);
}

QString base_file_name(const QString& name) {
    return name.section(u'/', -1);
}
