// The rarideve program from the command line: printing into a PDF file (the
// PDF's text is the translated file), also of a file whose name is not
// UTF-8, printing failures and their one-line messages, usage, and the
// one-line answer when there is no display.
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "shell_test_support.h"
#include "translate.h"

namespace {

// Runs the real program as a child process and judges it by its exit code, its two output streams
// and the files it leaves. run_rarideve builds the child's environment, waits for the child and
// packs the outcome into this struct; the tests then check its fields. Input files, PDF output and
// the child's settings share the folder of a ConfigFixture. The _data methods fill tables, and the
// test of the same name runs once per row. The test program itself has no GUI application, so a
// display is a matter for the child alone.
struct Run {
    int exit_code;
    QString out;
    QString err;
};

// Runs rarideve with a configuration folder of its own; `offscreen` gives
// it a (headless) display, otherwise it has none at all.
Run run_rarideve(const QStringList& arguments, const ConfigFixture& config, bool offscreen,
                 const QString& program = RARIDEVE_BINARY) {
    // The child inherits the caller's environment except for these three variables. Left in place,
    // they would let the "no display" row find the desktop the tests happen to run on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(variable);
    if (offscreen)
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", config.path("config"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A child that hangs or cannot be started ends here as -1, a code no test expects, so the
    // caller's check of exit_code fails. The QProcess destructor kills a child that still runs.
    if (!process.waitForFinished(60000))
        return {-1, {}, "did not finish"};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Cuts at runs of white space and drops empty pieces, so the line breaks and spacing of the PDF
// text do not count: "a  b\n" gives "a" and "b".
QStringList words_of(const QString& text) {
    return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void printToPdfWritesTheTranslatedText();
    void printingFailuresAreReported_data();
    void printingFailuresAreReported();
    void fileNameThatIsNotUtf8IsPrinted();
    void usage_data();
    void usage();
};

void CommandLineTest::printToPdfWritesTheTranslatedText() {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    ConfigFixture config;
    const QByteArray text = "De water is koud.\nIk ga naar huis, naar de koffie.\n";
    write_file(config.path("in.txt"), text);
    std::u32string expected = QString::fromUtf8(text).toStdU32String();
    // Translates in place: expected holds the source before this call and the translation after
    // it.
    QCOMPARE(translate_unicode(expected), TranslationOutcome::Complete);

    // No display at all: printing needs none.
    const Run run = run_rarideve({"--print-to", config.path("out.pdf"), config.path("in.txt")}, config, false);
    QCOMPARE(run.exit_code, 0);
    QProcess convert;
    // The "-" sends the extracted text to standard output, where it is read below.
    convert.start(pdftotext, {config.path("out.pdf"), "-"});
    QVERIFY(convert.waitForFinished(30000));
    // The font may set "ffi" as one ligature glyph; compare letters.
    const QString printed =
        QString::fromUtf8(convert.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // The text, then the page number in the footer.
    QCOMPARE(words_of(printed), words_of(QString::fromStdU32String(expected)) + QStringList{"1"});
    // The comparison above would also hold if neither side had been translated; this word proves
    // that the accent was applied.
    QVERIFY(printed.contains(QString::fromUtf8("watâh")));
}

void CommandLineTest::printingFailuresAreReported_data() {
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // The test creates "blocker" as a plain file, so no path below it can be created, whatever
    // rights the user has.
    QTest::newRow("unwritable PDF") << "blocker/out.pdf" << "in.txt" << "Cannot write";
    QTest::newRow("no such printer") << "NoSuchPrinter" << "in.txt" << "There is no printer named NoSuchPrinter";
    QTest::newRow("missing file") << "out.pdf" << "missing.txt" << "Cannot open";
}

void CommandLineTest::printingFailuresAreReported() {
    QFETCH(QString, printer);
    QFETCH(QString, file);
    QFETCH(QString, message);
    ConfigFixture config;
    write_file(config.path("in.txt"), "water");
    write_file(config.path("blocker"), "a file, not a folder");
    // A name ending in .pdf becomes a path in the fixture folder; another name goes to the program
    // as it stands, as a printer name.
    const QString target = printer.endsWith(".pdf") ? config.path(printer) : printer;
    const Run run = run_rarideve({"--print-to", target, config.path(file)}, config, true);
    QCOMPARE(run.exit_code, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // This matters for the missing input file, whose target out.pdf could have been written: the
    // failure must not leave a PDF behind.
    QVERIFY(!QFile::exists(config.path("out.pdf")));
    if (file == "missing.txt")
        QCOMPARE(run.err, "rarideve: Cannot open " + config.path(file) + ": No such file or directory\n");
}

void CommandLineTest::fileNameThatIsNotUtf8IsPrinted() {
    ConfigFixture config;
    QVERIFY(QDir().mkpath(config.path("names")));
    // The byte E9 would start a three-byte UTF-8 sequence, but a dot follows, so the name is not
    // valid UTF-8.
    const QByteArray name = QFile::encodeName(config.path("names")) + "/caf\xe9.txt";
    FILE* file = std::fopen(name.constData(), "w");
    QVERIFY(file && std::fputs("water", file) >= 0 && std::fclose(file) == 0);
    // QProcess would pass the name as text; the shell passes its bytes.
    const QString command = QString("exec \"$0\" --print-to \"$1\" \"$2\"/*.txt");
    // After -c and the command, sh takes the next arguments as $0, $1 and $2: the program, the PDF
    // and the folder. The shell expands *.txt to the one file there, and exec makes the exit code
    // that of rarideve.
    const Run run = run_rarideve({"-c", command, RARIDEVE_BINARY, config.path("out.pdf"), config.path("names")},
                                 config, false, "/bin/sh");
    QVERIFY2(run.exit_code == 0, qPrintable(run.err));
    // QFileInfo gives size 0 for a file that does not exist, so this covers a missing PDF as well
    // as an empty one.
    QVERIFY(QFileInfo(config.path("out.pdf")).size() > 0);
}

void CommandLineTest::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // the start of standard output, or of standard error
    QTest::newRow("version") << QStringList{"--version"} << false << 0 << "rarideve (Flerpomaat) 1.1.0.1\n";
    QTest::newRow("help") << QStringList{"--help"} << false << 0 << "Usage: rarideve [FILE]\n";
    // The rows with wrong arguments get a display, so that its absence cannot be what stops the
    // program.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 2 << "rarideve: unknown option --bogus\n";
    QTest::newRow("two files") << QStringList{"a", "b"} << true << 2 << "rarideve: one file at a time";
    QTest::newRow("print without file") << QStringList{"--print"} << true << 2 << "rarideve: --print expects a file";
    QTest::newRow("no display") << QStringList{} << false << 1 << "rarideve: no display";
}

void CommandLineTest::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    ConfigFixture config;
    const Run run = run_rarideve(arguments, config, display);
    QCOMPARE(run.exit_code, exitCode);
    // Answers that were asked for belong on standard output, failures on standard error.
    const QString& shown = exitCode == 0 ? run.out : run.err;
    QVERIFY2(shown.startsWith(output), qPrintable(shown));
    if (QTest::currentDataTag() == QStringLiteral("no display")) {
        // One line feed means that the message is a single line, with nothing from Qt around it.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.err.contains("flerp FILE"));
    }
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
