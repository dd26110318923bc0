// Documents go through the same text-file codec as the word file and flerp;
// only the line ends are the document's own business.
#include "document_format.h"

DecodedDocument decode_document(const QByteArray& bytes) {
    const TextFile file = decode_text_file(std::string_view(bytes.constData(), bytes.size()));
    DecodedDocument decoded{QString::fromStdU32String(file.text), {file.encoding, file.byte_order_mark, false}};
    decoded.format.crlf = decoded.text.contains(QStringLiteral("\r\n"));
    if (decoded.format.crlf)
        decoded.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return decoded;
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
