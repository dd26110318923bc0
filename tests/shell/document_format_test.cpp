// Documents keep the form their file had: encoding, byte-order mark and
// CR LF line ends come back on saving, so an unchanged text is saved as
// the very bytes it was read from.
#include <QRandomGenerator>
#include <QtTest>

#include "document_format.h"
#include "text_file.h"

// Feeds byte arrays to decode_document and checks the text and format that come out, then hands
// both to encode_document and compares the bytes. Qt Test pairs roundTrip with roundTrip_data by
// name and runs it once for each row. The next two slots cover text that does not survive
// unchanged, and the last one holds decode_document against decode_text_file on made-up input. The
// slots share no state.
class DocumentFormatTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void windows1252CannotHoldEveryCharacter();
    void mixedLineEndsAllBecomeCrLf();
    void decodesAsTheTextFileCodecDoes();
};

void DocumentFormatTest::roundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<bool>("crlf");

    // The encoding column is declared as int, so the enum values are cast once here. Each row must
    // stream its values in the order and with the types of the addColumn calls.
    const int utf8 = int(FileEncoding::Utf8);
    const int cp1252 = int(FileEncoding::Windows1252);
    QTest::newRow("empty") << QByteArray() << QString() << utf8 << false << false;
    QTest::newRow("ASCII with LF") << QByteArray("ik ga\nnaar huis\n") << "ik ga\nnaar huis\n" << utf8 << false << false;
    QTest::newRow("CR LF") << QByteArray("ik ga\r\nnaar huis\r\n") << "ik ga\nnaar huis\n" << utf8 << false << true;
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80") << QString::fromUtf8("café € 😀")
                           << utf8 << false << false;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfwater\r\n") << "water\n" << utf8 << true << true;
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80 \xa0!") << QString::fromUtf8("café € \u00a0!")
                                  << cp1252 << false << false;
    // Byte 0x81 has no Windows-1252 character. It is decoded to U+0081, so the encoder can turn it
    // back into the same byte.
    QTest::newRow("Windows-1252, undefined byte, CR LF")
        << QByteArray("a\x81\r\nb") << QString::fromUtf8("a\u0081\nb") << cp1252 << false << true;
    QTest::newRow("overlong UTF-8 is not UTF-8") << QByteArray("\xc0\xaf") << QString::fromUtf8("À¯") << cp1252
                                                 << false << false;
}

void DocumentFormatTest::roundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(bool, bom);
    QFETCH(bool, crlf);

    const DecodedDocument decoded = decode_document(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(int(decoded.format.encoding), encoding);
    QCOMPARE(decoded.format.byte_order_mark, bom);
    QCOMPARE(decoded.format.crlf, crlf);
    // encode_document returns an optional, so this fails both when it refuses the text and when a
    // byte differs.
    QCOMPARE(encode_document(decoded.text, decoded.format), std::optional(bytes));
}

void DocumentFormatTest::windows1252CannotHoldEveryCharacter() {
    const DocumentFormat cp1252{FileEncoding::Windows1252, false, false};
    // An emoji has no Windows-1252 byte, so the whole text is refused with nullopt instead of
    // being saved with a substitute.
    QCOMPARE(encode_document(QString::fromUtf8("water 😀"), cp1252), std::nullopt);
    QCOMPARE(encode_document(QString::fromUtf8("watâh"), cp1252), std::optional(QByteArray("wat\xe2h")));
}

void DocumentFormatTest::mixedLineEndsAllBecomeCrLf() {
    // One CR LF is enough to set the flag, so the lone LF gains a CR and six bytes come back as
    // seven.
    const DecodedDocument decoded = decode_document("a\r\nb\nc");
    QCOMPARE(decoded.text, QString("a\nb\nc"));
    QCOMPARE(encode_document(decoded.text, decoded.format), std::optional(QByteArray("a\r\nb\r\nc")));
}

// The decoder's own ways into a QString against the codec's text.
void DocumentFormatTest::decodesAsTheTextFileCodecDoes() {
    // The explicit length keeps the null bytes in the first sample. The separate "a" literal stops
    // the hex escape before it from taking in the letter.
    QList<QByteArray> samples{
        QByteArray("\0water\0", 7), "\r\r\n\r", "\xef\xbb\xbf\xef\xbb\xbf" "a", "a\xef\xbb\xbf",
        "\xed\xa0\x80",  // a surrogate's bytes: not UTF-8
        "\xf4\x8f\xbf\xbf \xf4\x90\x80\x80", "\xe2\x82", "\xc3\xa9\r\n\x9f",
    };
    for (int b = 0; b < 256; ++b)
        samples.append(QByteArray(1, char(b)));
    // Bytes drawn mostly from the ASCII range, so that some runs are valid
    // UTF-8 and some are not.
    QRandomGenerator random(27);
    // The fixed seed repeats the same samples on each run. Lengths run from 1 to 39, and about one
    // byte in eight is above 127: a quarter of the draws use the full range, and half of that
    // range is high.
    for (int i = 0; i < 500; ++i) {
        QByteArray bytes;
        for (int n = random.bounded(1, 40); n > 0; --n)
            bytes.append(char(random.bounded(4) == 0 ? random.bounded(256) : random.bounded(128)));
        samples.append(bytes);
    }
    for (const QByteArray& bytes : samples) {
        const TextFile file = decode_text_file(std::string_view(bytes.constData(), size_t(bytes.size())));
        // decode_text_file leaves CR LF in its text, so the pairs are reduced here before
        // comparing. A lone CR stays: "\r\r\n\r" becomes "\r\n\r".
        QString expected = QString::fromStdU32String(file.text);
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const DecodedDocument decoded = decode_document(bytes);
        QCOMPARE(decoded.text, expected);
        QCOMPARE(decoded.format.encoding, file.encoding);
        QCOMPARE(decoded.format.byte_order_mark, file.byte_order_mark);
    }
}

QTEST_GUILESS_MAIN(DocumentFormatTest)
#include "document_format_test.moc"
