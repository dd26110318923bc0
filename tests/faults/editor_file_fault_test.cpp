// The editor's files when the file system refuses or the file is not what
// it seems. Saving over an existing document on a disk that fills up during
// the write: the editor says why, the document stays modified with its text
// as it was, and the old file is byte for byte what it was, with nothing
// left beside it. (A path whose folder cannot exist at all is the editor's
// own test.) Saving a file the user may not write (read-only, or another
// user's): not written, the user is offered another name. Saving through a
// dangling link, over a file with two names, or under a name of 255 bytes:
// every name sees the new text. Printing to a PDF (from the command line or
// the print dialog) on a full disk or to a FIFO or a device: refused,
// nothing left, the node as it was. And the
// profile (the recent-file list, kept in the file that also holds the
// user's words) on a full disk: the old file stays.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "command_line.h"
#include "document_window.h"
#include "file_document.h"
#include "process_limits.h"
#include "profile_file.h"
#include "rarideve_app.h"
#include "resource_ids.h"
#include "shell_test_support.h"
#include "text_view.h"

namespace {

struct stat status_of(const QString& path) {
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

ino_t inode_of(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

const passwd* another_user() {
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

}  // namespace

// How a document's file is not a plain file of the user's own.
enum class DocumentCase {
    ReadOnly,
    MadeReadOnlyWhileOpen,
    ReadOnlyInAReadOnlyFolder,
    AnotherUsersFile,
    AnotherUsersFileSavedByRoot,
    DanglingLink,
    HardLinks,
    LongestName,
};
Q_DECLARE_METATYPE(DocumentCase)

enum class PrintCase { DiskFull, Fifo, LinkToFifo, LinkToDevice };
Q_DECLARE_METATYPE(PrintCase)

class EditorFileFaultTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveOnAFullDiskLosesNothing();
    void writableFileInAReadOnlyFolderIsSavedInPlace();
    void documentFileIsWrittenOnlyWhereTheUserMay_data();
    void documentFileIsWrittenOnlyWhereTheUserMay();
    void printingToPdfReplacesOnlyARegularFile_data();
    void printingToPdfReplacesOnlyARegularFile();
    void printDialogsPdfFileIsReplacedOnlyWhenRegular();
    void profileWriteOnAFullDiskKeepsTheWords();

private:
    void startEditor(const QString& path);

    std::unique_ptr<ConfigFixture> config_;
    std::unique_ptr<PromptRecorder> prompts_;
    std::unique_ptr<CRarideveApp> app_;
};

void EditorFileFaultTest::init() {
    config_ = std::make_unique<ConfigFixture>();
    prompts_ = std::make_unique<PromptRecorder>();
}

void EditorFileFaultTest::cleanup() {
    app_.reset();
    prompts_.reset();
    QFile::setPermissions(config_->path("docs"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    config_.reset();
}

void EditorFileFaultTest::startEditor(const QString& path) {
    app_ = make_editor({CommandLineInfo::Action::FileOpen, path, {}}, *prompts_);
    QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
}

void EditorFileFaultTest::saveOnAFullDiskLosesNothing() {
    const QByteArray old_bytes = "Het water is koud.\n";
    QVERIFY(QDir().mkpath(config_->path("docs")));
    const QString path = config_->path("docs/water.txt");
    write_file(path, old_bytes);

    startEditor(path);
    app_->view()->moveCursor(QTextCursor::End);
    app_->view()->insertPlainText(QStringLiteral("\nEn nog veel meer tekst, langer dan het oude bestand."));
    QVERIFY(app_->document()->isModified());
    const QString text = app_->view()->wholeText();
    {
        FileSizeLimit disk_full(old_bytes.size());
        app_->mainFrame()->commands().action(res::ID_FILE_SAVE)->trigger();
    }

    QCOMPARE(prompts_->prompts.size(), 1);
    const Prompt& said = prompts_->prompts.front();
    QCOMPARE(said.kind, PromptKind::Error);
    QCOMPARE(said.text, "Cannot save " + path + ".\nFile too large");
    QVERIFY(app_->document()->isModified());
    QCOMPARE(app_->view()->wholeText(), text);
    QCOMPARE(read_file(path), old_bytes);
    QCOMPARE(entries(config_->path("docs")), QStringList{"water.txt"});
}

void EditorFileFaultTest::writableFileInAReadOnlyFolderIsSavedInPlace() {
    QVERIFY(QDir().mkpath(config_->path("docs")));
    const QString path = config_->path("docs/water.txt");
    write_file(path, "water");
    const ino_t inode = inode_of(path);
    startEditor(path);
    app_->view()->insertPlainText(QStringLiteral("koud "));
    const QString text = app_->view()->wholeText();

    QVERIFY(QFile::setPermissions(config_->path("docs"), QFile::ReadOwner | QFile::ExeOwner));
    {
        PermissionChecksEnforced as_a_user;
        app_->mainFrame()->commands().action(res::ID_FILE_SAVE)->trigger();
    }
    QVERIFY2(prompts_->prompts.isEmpty(), qPrintable(prompts_->texts().join('|')));
    QCOMPARE(read_file(path), text.toUtf8());
    QCOMPARE(inode_of(path), inode);
    QVERIFY(!app_->document()->isModified());
    QCOMPARE(entries(config_->path("docs")), QStringList{"water.txt"});

    // A text shorter than the file it replaces leaves nothing of the old one.
    app_->view()->setWholeText(QStringLiteral("ik"));
    {
        PermissionChecksEnforced as_a_user;
        app_->mainFrame()->commands().action(res::ID_FILE_SAVE)->trigger();
    }
    QCOMPARE(read_file(path), QByteArray("ik"));
}

void EditorFileFaultTest::documentFileIsWrittenOnlyWhereTheUserMay_data() {
    QTest::addColumn<DocumentCase>("fileCase");
    QTest::addColumn<bool>("asAUser");  // root's permission overrides dropped while saving
    QTest::addColumn<bool>("refused");  // read-only: not written, another name offered
    QTest::newRow("read-only (0444)") << DocumentCase::ReadOnly << true << true;
    QTest::newRow("made read-only while open") << DocumentCase::MadeReadOnlyWhileOpen << true << true;
    QTest::newRow("read-only, in a read-only folder") << DocumentCase::ReadOnlyInAReadOnlyFolder << true << true;
    QTest::newRow("another user's file in the user's folder") << DocumentCase::AnotherUsersFile << true << true;
    QTest::newRow("another user's file, saved by root") << DocumentCase::AnotherUsersFileSavedByRoot << false << false;
    QTest::newRow("dangling link") << DocumentCase::DanglingLink << true << false;
    QTest::newRow("two hard links") << DocumentCase::HardLinks << true << false;
    QTest::newRow("name of 255 bytes") << DocumentCase::LongestName << true << false;
}

void EditorFileFaultTest::documentFileIsWrittenOnlyWhereTheUserMay() {
    QFETCH(DocumentCase, fileCase);
    QFETCH(bool, asAUser);
    QFETCH(bool, refused);
    const QByteArray old_bytes = "Het water is koud.\n";
    const QString folder = config_->path("docs");
    QVERIFY(QDir().mkpath(folder + "/sub"));
    QString path = folder + "/water.txt";  // what the document is saved to
    QString written = path;                 // the file that gets the text
    const passwd* other = nullptr;
    if (fileCase == DocumentCase::AnotherUsersFile || fileCase == DocumentCase::AnotherUsersFileSavedByRoot) {
        other = another_user();
        if (!other)
            QSKIP("needs root, to give a file to the user nobody");
    }
    if (fileCase == DocumentCase::LongestName)
        path = written = folder + '/' + QString(255, 'w');
    if (fileCase == DocumentCase::DanglingLink) {
        written = folder + "/sub/nieuw.txt";
        QVERIFY(QFile::link("sub/nieuw.txt", path));
    } else {
        write_file(path, old_bytes);
    }
    if (fileCase == DocumentCase::HardLinks)
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "/other.txt").constData()) == 0);
    if (fileCase == DocumentCase::ReadOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (other) {
        QVERIFY(::chown(QFile::encodeName(path).constData(), other->pw_uid, other->pw_gid) == 0);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }

    // A dangling link opens nothing: a new document is saved through it.
    if (fileCase == DocumentCase::DanglingLink) {
        app_ = make_editor({CommandLineInfo::Action::FileNew, {}, {}}, *prompts_);
        QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
        prompts_->file_names = {path};
    } else {
        startEditor(path);
    }
    if (fileCase == DocumentCase::MadeReadOnlyWhileOpen || fileCase == DocumentCase::ReadOnlyInAReadOnlyFolder)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    if (fileCase == DocumentCase::ReadOnlyInAReadOnlyFolder)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    app_->view()->moveCursor(QTextCursor::End);
    app_->view()->insertPlainText(QStringLiteral("En nog veel meer tekst."));
    const QString text = app_->view()->wholeText();
    const QStringList names_before = entries(folder);
    const struct stat before = status_of(written);
    const auto save = [&] {
        std::unique_ptr<PermissionChecksEnforced> as_a_user;
        if (asAUser)
            as_a_user = std::make_unique<PermissionChecksEnforced>();
        app_->mainFrame()->commands().action(res::ID_FILE_SAVE)->trigger();
    };
    prompts_->answers = {Answer::No};
    save();

    if (refused) {
        QCOMPARE(prompts_->texts(), QStringList{path + " is read-only.\nSave it under another name?"});
        QCOMPARE(prompts_->prompts.front().answers, AnswerSet::YesNo);
        QCOMPARE(read_file(path), old_bytes);
        QCOMPARE(status_of(path).st_ino, before.st_ino);
        QCOMPARE(entries(folder), names_before);
        QVERIFY(app_->document()->isModified());
        QCOMPARE(app_->view()->wholeText(), text);
        // Yes: the text goes to the name the user gives, the old file stays.
        const QString copy = config_->path("copy.txt");
        prompts_->answers = {Answer::Yes};
        prompts_->file_names = {copy};
        save();
        QCOMPARE(read_file(copy), text.toUtf8());
        QCOMPARE(app_->document()->pathName(), copy);
        QVERIFY(!app_->document()->isModified());
        QCOMPARE(read_file(path), old_bytes);
        return;
    }
    QVERIFY2(prompts_->prompts.isEmpty(), qPrintable(prompts_->texts().join('|')));
    QCOMPARE(read_file(written), text.toUtf8());
    QVERIFY(!app_->document()->isModified());
    switch (fileCase) {
    case DocumentCase::DanglingLink:
        QCOMPARE(QFile::symLinkTarget(path), written);
        break;
    case DocumentCase::HardLinks:
        QCOMPARE(read_file(folder + "/other.txt"), text.toUtf8());
        QCOMPARE(status_of(path).st_ino, before.st_ino);
        break;
    case DocumentCase::AnotherUsersFileSavedByRoot:
        QCOMPARE(status_of(path).st_uid, other->pw_uid);
        QCOMPARE(status_of(path).st_gid, other->pw_gid);
        QCOMPARE(status_of(path).st_mode & 07777, before.st_mode & 07777);
        break;
    default:
        break;
    }
    QCOMPARE(entries(folder), names_before);
}

void EditorFileFaultTest::printingToPdfReplacesOnlyARegularFile_data() {
    QTest::addColumn<PrintCase>("target");
    QTest::addColumn<QString>("cause");
    QTest::newRow("full disk") << PrintCase::DiskFull << "No space left on device";
    QTest::newRow("FIFO") << PrintCase::Fifo << "not a regular file";
    QTest::newRow("link to a FIFO") << PrintCase::LinkToFifo << "not a regular file";
    QTest::newRow("link to a device node") << PrintCase::LinkToDevice << "not a regular file";
}

// `rarideve --print-to FOLDER/out.pdf FILE`, for a full disk on a tmpfs of
// one page mounted where only the run sees it (the run lists the folder
// before the mount goes).
void EditorFileFaultTest::printingToPdfReplacesOnlyARegularFile() {
    QFETCH(PrintCase, target);
    QFETCH(QString, cause);
    const QString folder = config_->path("out");
    QVERIFY(QDir().mkpath(folder));
    const QString input = config_->path("in.txt");
    write_file(input, QByteArray("Het water is koud. Ik ga naar huis.\n").repeated(40));
    const QString pdf = folder + "/out.pdf";
    const QByteArray fifo = QFile::encodeName(folder + "/fifo");
    switch (target) {
    case PrintCase::DiskFull:
        break;
    case PrintCase::Fifo:
        QVERIFY(::mkfifo(QFile::encodeName(pdf).constData(), 0600) == 0);
        break;
    case PrintCase::LinkToFifo:
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        QVERIFY(QFile::link("fifo", pdf));
        break;
    case PrintCase::LinkToDevice:
        // Root gets a device node of its own, so that a fault replaces no
        // real one; a user cannot replace /dev/full anyway.
        if (::geteuid() == 0) {
            QVERIFY(::mknod(QFile::encodeName(folder + "/full").constData(), S_IFCHR | 0600, makedev(1, 7)) == 0);
            QVERIFY(QFile::link("full", pdf));
        } else {
            QVERIFY(QFile::link("/dev/full", pdf));
        }
        break;
    }
    const QStringList names_before = entries(folder);
    const struct stat before = status_of(QFile::symLinkTarget(pdf).isEmpty() ? pdf : QFile::symLinkTarget(pdf));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config_->path("config"));
    environment.insert("XDG_RUNTIME_DIR", config_->path("runtime"));
    QVERIFY(QDir().mkpath(config_->path("runtime")));
    QVERIFY(QFile::setPermissions(config_->path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess run;
    run.setProcessEnvironment(environment);
    const QString print = QStringLiteral("\"$0\" --print-to \"$1/out.pdf\" \"$2\"");
    if (target == PrintCase::DiskFull) {
        run.start("unshare", {"--mount", "/bin/sh", "-c",
                              "mount -t tmpfs -o size=4k tmpfs \"$1\" || exit 77; " + print +
                                  "; status=$?; ls -A \"$1\"; exit $status",
                              RARIDEVE_BINARY, folder, input});
    } else {
        run.start("/bin/sh", {"-c", "exec " + print, RARIDEVE_BINARY, folder, input});
    }
    QVERIFY(run.waitForFinished(60000));
    if (target == PrintCase::DiskFull && (run.exitStatus() != QProcess::NormalExit || run.exitCode() == 77))
        QSKIP("cannot mount a small tmpfs here (needs root)");
    const QString said = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(said, "rarideve: Cannot write " + pdf + ": " + cause + "\n");
    if (target == PrintCase::DiskFull) {
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()), QString());  // nothing left on the full disk
        return;
    }
    QCOMPARE(entries(folder), names_before);
    const struct stat after = status_of(QFile::symLinkTarget(pdf).isEmpty() ? pdf : QFile::symLinkTarget(pdf));
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (target != PrintCase::Fifo)
        QVERIFY(QFileInfo(pdf).isSymLink());
}

// The print dialog's "Print to File (PDF)": a FIFO is refused as on the
// command line, and a new name gets the PDF.
void EditorFileFaultTest::printDialogsPdfFileIsReplacedOnlyWhenRegular() {
    const QString fifo = config_->path("fifo.pdf");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    write_file(config_->path("in.txt"), "Het water is koud.");
    startEditor(config_->path("in.txt"));
    const auto print_to = [&](const QString& file) {
        QTimer::singleShot(0, [file] {
            QPrintDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())));
            auto* printers = dialog->findChild<QComboBox*>("printers");
            QVERIFY(printers);
            const int to_file = printers->findText("PDF", Qt::MatchContains);
            QVERIFY(to_file >= 0);
            printers->setCurrentIndex(to_file);
            auto* name = dialog->findChild<QLineEdit*>("filename");
            QVERIFY(name);
            name->setText(file);
            dialog->accept();
        });
        app_->mainFrame()->commands().action(res::ID_FILE_PRINT)->trigger();
    };
    print_to(fifo);
    QCOMPARE(prompts_->texts(), QStringList{"Cannot write " + fifo + ": not a regular file"});
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

    prompts_->prompts.clear();
    const QString pdf = config_->path("out.pdf");
    print_to(pdf);
    QVERIFY2(prompts_->prompts.isEmpty(), qPrintable(prompts_->texts().join('|')));
    QVERIFY(read_file(pdf).startsWith("%PDF"));
}

void EditorFileFaultTest::profileWriteOnAFullDiskKeepsTheWords() {
    const QByteArray old_bytes = "[Flerps Wogts]\nFnaar#naah\n[Recent File List]\nFile1=/a\n";
    QVERIFY(QDir().mkpath(config_->path("rarideve")));
    write_file(config_->wordFile(), old_bytes);
    ProfileFile profile(config_->wordFile().toStdString());
    const UiResult<> written = [&] {
        FileSizeLimit disk_full(old_bytes.size());
        return profile.writeString("Recent File List", "File1", "/a/much/longer/path/than/before.txt");
    }();
    QVERIFY(!written.ok());
    QVERIFY(!written.message().isEmpty());
    QCOMPARE(read_file(config_->wordFile()), old_bytes);
    // Nothing but the file and the writers' lock file.
    QCOMPARE(QDir(config_->path("rarideve")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Rarideve.ini", "Rarideve.lock"}));
}

QTEST_MAIN(EditorFileFaultTest)
#include "editor_file_fault_test.moc"
