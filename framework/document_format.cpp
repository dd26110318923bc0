// Documents are read in the form the text-file codec chooses, as the word
// file and flerp are; only the line ends are the document's own business.
// Decoding goes straight into a QString: UTF-8 through Qt's decoder, which
// gives the same characters for the valid UTF-8 that the codec chose it for,
// Windows-1252 through the codec's own characters for the 256 bytes.
#include "document_format.h"

#include <array>

#include "translate.h"

namespace {

// Every character of Windows-1252 lies in the Basic Multilingual Plane.
const std::array<char16_t, 256>& windows_1252_characters() {
    static const auto table = [] {
        std::string bytes(256, '\0');
        for (int b = 0; b < 256; ++b)
            bytes[b] = static_cast<char>(b);
        const std::u32string characters = decode_windows_1252(bytes);
        std::array<char16_t, 256> units{};
        for (int b = 0; b < 256; ++b)
            units[b] = static_cast<char16_t>(characters[b]);
        return units;
    }();
    return table;
}

QString from_windows_1252(std::string_view bytes) {
    const auto& characters = windows_1252_characters();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* at = text.data();
    for (const char b : bytes)
        *at++ = QChar(characters[static_cast<unsigned char>(b)]);
    return text;
}

}  // namespace

DecodedDocument decode_document(const QByteArray& bytes) {
    DecodedDocument decoded;
    // CR and LF are the same single bytes in both encodings, and never part
    // of another character's bytes: their pairs can go before decoding.
    decoded.format.crlf = bytes.contains("\r\n");
    const QByteArray lines = decoded.format.crlf ? QByteArray(bytes).replace("\r\n", "\n") : bytes;
    std::string_view text(lines.constData(), static_cast<size_t>(lines.size()));
    const TextFileForm form = text_file_form(text);
    decoded.format.encoding = form.encoding;
    decoded.format.byte_order_mark = form.byte_order_mark;
    text.remove_prefix(form.text_start());
    decoded.text = form.encoding == FileEncoding::Utf8
                       ? QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                       : from_windows_1252(text);
    return decoded;
}

QString document_refusal(const QByteArray& bytes) {
    return QString::fromStdString(wide_text_refusal(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

std::optional<QByteArray> encode_document(const QString& text, const DocumentFormat& format) {
    QString file_text = text;
    if (format.crlf)
        file_text.replace(u'\n', QStringLiteral("\r\n"));
    const auto bytes = encode_text_file({format.encoding, format.byte_order_mark, file_text.toStdU32String()});
    if (!bytes)
        return std::nullopt;
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}
