// Documents keep the form their file had: encoding, byte-order mark and
// CR LF line ends come back on saving, so an unchanged text is saved as
// the very bytes it was read from.
#include <QtTest>

#include "document_format.h"

// Checks decode_document and encode_document against each other without starting an editor.
// Decoding yields the text with LF line ends plus a format of encoding, byte-order mark and crlf
// flag; encoding takes both back and yields bytes, or nothing when the encoding cannot hold the
// text. The table rows go through both directions, and two further tests cover the cases where the
// bytes do not simply come back.
class DocumentFormatTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void windows1252CannotHoldEveryCharacter();
    void mixedLineEndsAllBecomeCrLf();
};

void DocumentFormatTest::roundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<bool>("crlf");

    const int utf8 = int(FileEncoding::Utf8);
    const int cp1252 = int(FileEncoding::Windows1252);
    // With no bytes to judge by, the format is UTF-8 without a mark and with LF.
    QTest::newRow("empty") << QByteArray() << QString() << utf8 << false << false;
    QTest::newRow("ASCII with LF") << QByteArray("ik ga\nnaar huis\n") << "ik ga\nnaar huis\n" << utf8 << false << false;
    QTest::newRow("CR LF") << QByteArray("ik ga\r\nnaar huis\r\n") << "ik ga\nnaar huis\n" << utf8 << false << true;
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80") << QString::fromUtf8("café € 😀")
                           << utf8 << false << false;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfwater\r\n") << "water\n" << utf8 << true << true;
    // E9 followed by a space is not valid UTF-8, so the bytes are read as Windows-1252, where 80
    // is the euro sign.
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80 \xa0!") << QString::fromUtf8("café € \u00a0!")
                                  << cp1252 << false << false;
    // Windows-1252 assigns no character to 81; it is kept as U+0081 so that saving can restore the
    // byte.
    QTest::newRow("Windows-1252, undefined byte, CR LF")
        << QByteArray("a\x81\r\nb") << QString::fromUtf8("a\u0081\nb") << cp1252 << false << true;
    // C0 AF is a two-byte spelling of "/", which UTF-8 forbids. A lenient decoder would accept it
    // and save one byte instead of two.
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
    QCOMPARE(encode_document(decoded.text, decoded.format), std::optional(bytes));
}

void DocumentFormatTest::windows1252CannotHoldEveryCharacter() {
    const DocumentFormat cp1252{FileEncoding::Windows1252, false, false};
    // One character without a Windows-1252 byte makes the whole result empty; no substitute such
    // as "?" is put in its place.
    QCOMPARE(encode_document(QString::fromUtf8("water 😀"), cp1252), std::nullopt);
    QCOMPARE(encode_document(QString::fromUtf8("watâh"), cp1252), std::optional(QByteArray("wat\xe2h")));
}

void DocumentFormatTest::mixedLineEndsAllBecomeCrLf() {
    // A single CR LF sets the flag for the whole document, so the lone LF gains a CR on saving:
    // six bytes in, seven out.
    const DecodedDocument decoded = decode_document("a\r\nb\nc");
    QCOMPARE(decoded.text, QString("a\nb\nc"));
    QCOMPARE(encode_document(decoded.text, decoded.format), std::optional(QByteArray("a\r\nb\r\nc")));
}

QTEST_GUILESS_MAIN(DocumentFormatTest)
#include "document_format_test.moc"
