// Values are bytes in the file. A line is read as UTF-8 when it is valid
// UTF-8, else as Windows-1252, so a file that mixes both (an old word
// section beside new recent files) reads right line by line. A new value
// goes in as UTF-8, or as Windows-1252 into a file that is not UTF-8 when
// that encoding can hold it.
#include "profile_file.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "profile_store.h"
#include "translate.h"
#include "user_prompts.h"

namespace {

std::string bytes_of(const QString& text) { return text.toStdString(); }

QString decode_line(const std::string& bytes) {
    if (is_valid_utf8(bytes))
        return QString::fromStdString(bytes);
    QStringDecoder decoder("windows-1252");
    return decoder(QByteArray::fromStdString(bytes));
}

std::string encode_value(const QString& value, bool file_is_utf8) {
    if (!file_is_utf8) {
        QStringEncoder encoder("windows-1252");
        const QByteArray bytes = encoder(value);
        if (!encoder.hasError())
            return bytes.toStdString();
    }
    return value.toStdString();
}

}  // namespace

ProfileFile::ProfileFile(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<QString> ProfileFile::readString(const QString& section, const QString& key) const {
    const auto value = read_profile_key(file_, bytes_of(section), bytes_of(key));
    if (!value)
        return std::nullopt;
    return decode_line(*value);
}

int ProfileFile::readInt(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int value = readString(section, key).value_or(QString()).toInt(&ok);
    return ok ? value : fallback;
}

UiResult<> ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    return write(section, {{key, value}});
}

UiResult<> ProfileFile::write(const QString& section, const std::vector<Change>& changes) {
    const Result result = rewrite_profile(file_, [&](std::string& bytes) {
        const bool file_is_utf8 = is_valid_utf8(bytes);
        std::vector<KeyChange> encoded;
        for (const auto& change : changes) {
            encoded.push_back({bytes_of(change.key), change.value ? std::optional(encode_value(*change.value, file_is_utf8))
                                                                  : std::nullopt});
        }
        return change_keys(bytes, bytes_of(section), encoded);
    });
    if (result)
        return {};
    const QString reason = QString::fromStdString(result.message());
    emit writeFailed(reason);
    return failed(reason);
}

void tell_profile_not_written(UserPrompts& prompts, QWidget* parent, const QString& reason) {
    prompts.message(parent, PromptKind::Error,
                         QStringLiteral("The change could not be saved; Rarideve.ini stays as it was.\n%1").arg(reason));
}
