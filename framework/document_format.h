// How a document's text sits in its file: the encoding it was read in
// (UTF-8 with or without a byte-order mark, or Windows-1252 for bytes that
// are not valid UTF-8) and whether its lines end in CR LF. The view holds
// line feeds only; saving puts the file's own form back, so a file opened
// and saved unchanged is byte for byte the same.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "text_file.h"

struct DocumentFormat {
    FileEncoding encoding = FileEncoding::Utf8;
    bool byte_order_mark = false;
    bool crlf = false;  // the file's lines end in CR LF
};

struct DecodedDocument {
    QString text;
    DocumentFormat format;
};

DecodedDocument decode_document(const QByteArray& bytes);

// Why a file of these bytes is not opened, or empty when it can be: a
// UTF-16 or UTF-32 text (known by its byte-order mark) would read as
// Windows-1252 gibberish, so it is refused as flerp refuses it, with the
// iconv line that converts it.
QString document_refusal(const QByteArray& bytes);

// Nothing when the text holds a character the format's encoding has no
// byte for (Windows-1252 only).
std::optional<QByteArray> encode_document(const QString& text, const DocumentFormat& format);
