// The editor's files when the file system refuses. Saving over an existing
// document on a disk that fills up during the write, or in a folder that
// cannot be written: the editor says why, the document stays modified with
// its text as it was, and the old file is byte for byte what it was, with
// nothing left beside it. (A path whose folder cannot exist at all is the
// editor's own test.) And the profile (the recent-file list, kept in the
// file that also holds the user's words) on a full disk: the old file stays.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <QtTest>
#include <memory>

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

ino_t inode_of(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

enum class SaveFault { DiskFull, ReadOnlyFolder };
Q_DECLARE_METATYPE(SaveFault)

class EditorFileFaultTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failedSaveLosesNothing_data();
    void failedSaveLosesNothing();
    void writableFileInAReadOnlyFolderIsSavedInPlace();
    void profileWriteOnAFullDiskKeepsTheWords();

private:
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

void EditorFileFaultTest::failedSaveLosesNothing_data() {
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<QString>("cause");  // in the message, after the file's name
    // Qt names no cause for a write the disk cut short.
    QTest::newRow("disk full") << SaveFault::DiskFull << "";
    QTest::newRow("read-only folder") << SaveFault::ReadOnlyFolder << "Permission denied";
}

void EditorFileFaultTest::failedSaveLosesNothing() {
    QFETCH(SaveFault, fault);
    QFETCH(QString, cause);
    const QByteArray old_bytes = "Het water is koud.\n";
    QVERIFY(QDir().mkpath(config_->path("docs")));
    const QString path = config_->path("docs/water.txt");
    write_file(path, old_bytes);

    app_ = std::make_unique<CRarideveApp>(CommandLineInfo{CommandLineInfo::Action::FileOpen, path, {}});
    app_->setStartupHooks({[] { return 0; }, [](std::chrono::milliseconds) {}});
    QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
    app_->view()->moveCursor(QTextCursor::End);
    app_->view()->insertPlainText(QStringLiteral("\nEn nog veel meer tekst, langer dan het oude bestand."));
    QVERIFY(app_->document()->isModified());
    const QString text = app_->view()->wholeText();

    {
        std::unique_ptr<FileSizeLimit> disk_full;
        std::unique_ptr<PermissionChecksEnforced> as_a_user;
        if (fault == SaveFault::DiskFull) {
            disk_full = std::make_unique<FileSizeLimit>(old_bytes.size());
        } else {
            // The file is read-only too: a writable one would be saved in place.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            QVERIFY(QFile::setPermissions(config_->path("docs"), QFile::ReadOwner | QFile::ExeOwner));
            as_a_user = std::make_unique<PermissionChecksEnforced>();
        }
        app_->mainFrame()->commands().action(res::ID_FILE_SAVE)->trigger();
    }

    QCOMPARE(prompts_->prompts.size(), 1);
    const Prompt& said = prompts_->prompts.front();
    QCOMPARE(said.kind, PromptKind::Error);
    QVERIFY2(said.text.startsWith("Cannot save " + path) && said.text.contains(cause), qPrintable(said.text));
    if (fault == SaveFault::ReadOnlyFolder)
        QVERIFY2(said.text.contains("the file itself cannot be written"), qPrintable(said.text));
    QVERIFY(app_->document()->isModified());
    QCOMPARE(app_->view()->wholeText(), text);
    QCOMPARE(read_file(path), old_bytes);
    QCOMPARE(QDir(config_->path("docs")).entryList(QDir::Files | QDir::Hidden), QStringList{"water.txt"});
}

void EditorFileFaultTest::writableFileInAReadOnlyFolderIsSavedInPlace() {
    QVERIFY(QDir().mkpath(config_->path("docs")));
    const QString path = config_->path("docs/water.txt");
    write_file(path, "water");
    const ino_t inode = inode_of(path);
    app_ = std::make_unique<CRarideveApp>(CommandLineInfo{CommandLineInfo::Action::FileOpen, path, {}});
    app_->setStartupHooks({[] { return 0; }, [](std::chrono::milliseconds) {}});
    QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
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
    QCOMPARE(QDir(config_->path("docs")).entryList(QDir::Files | QDir::Hidden), QStringList{"water.txt"});

    // A text shorter than the file it replaces leaves nothing of the old one.
    app_->view()->setWholeText(QStringLiteral("ik"));
    {
        PermissionChecksEnforced as_a_user;
        app_->mainFrame()->commands().action(res::ID_FILE_SAVE)->trigger();
    }
    QCOMPARE(read_file(path), QByteArray("ik"));
}

void EditorFileFaultTest::profileWriteOnAFullDiskKeepsTheWords() {
    const QByteArray old_bytes = "[Flerps Wogts]\nFnaar#naah\n[Recent File List]\nFile1=/a\n";
    QVERIFY(QDir().mkpath(config_->path("rarideve")));
    write_file(config_->wordFile(), old_bytes);
    ProfileFile profile(config_->wordFile().toStdString());
    bool written = true;
    {
        FileSizeLimit disk_full(old_bytes.size());
        written = profile.writeString("Recent File List", "File1", "/a/much/longer/path/than/before.txt");
    }
    QVERIFY(!written);
    QVERIFY(!profile.lastError().isEmpty());
    QCOMPARE(read_file(config_->wordFile()), old_bytes);
    // Nothing but the file and the writers' lock file.
    QCOMPARE(QDir(config_->path("rarideve")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Rarideve.ini", "Rarideve.lock"}));
}

QTEST_MAIN(EditorFileFaultTest)
#include "editor_file_fault_test.moc"
