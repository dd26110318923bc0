// The editor beside a Rarideve.ini that no writer may replace: read-only, a
// FIFO, a link to an endless device, a folder, a file over the cap, or one
// whose lock a stopped writer holds. The editor starts and shows its window
// within the lock's wait, translates without the words it cannot read, tells
// that the recent-file list was not saved and why, and leaves the file as
// it was.
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "file_snapshot.h"
#include "lock_holder.h"
#include "main_frame.h"
#include "process_limits.h"
#include "profile_store.h"
#include "rarideve_app.h"
#include "rarideve_view.h"
#include "shell_test_support.h"

namespace {

namespace fs = std::filesystem;

// "water" shows as "plons" when the words are read, as "watâh" when not.
const QByteArray kWords = "[Flerps Wogts]\nFwater#plons\n";

}  // namespace

class OddProfileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editorStartsAndLeavesTheFile_data();
    void editorStartsAndLeavesTheFile();

private:
    fs::path ini() const { return config_->wordFile().toStdString(); }

    std::unique_ptr<ConfigFixture> config_;
    std::unique_ptr<PromptRecorder> prompts_;
    std::unique_ptr<CRarideveApp> app_;
    std::optional<LockHolder> holder_;
};

void OddProfileTest::init() {
    config_ = std::make_unique<ConfigFixture>();
    prompts_ = std::make_unique<PromptRecorder>();
    fs::create_directories(ini().parent_path());
}

void OddProfileTest::cleanup() {
    app_.reset();
    holder_.reset();
    prompts_.reset();
    config_.reset();
}

void OddProfileTest::editorStartsAndLeavesTheFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");  // the opened file "water\n" as the view shows it
    QTest::addColumn<QString>("cause");  // why the recent-file list was not saved
    QTest::newRow("read-only") << "read-only" << "plons" << "the file is read-only";
    QTest::newRow("FIFO") << "fifo" << QString::fromUtf8("wat\xC3\xA2h") << "not a regular file";
    QTest::newRow("link to /dev/zero") << "dev-zero" << QString::fromUtf8("wat\xC3\xA2h") << "not a regular file";
    QTest::newRow("folder") << "folder" << QString::fromUtf8("wat\xC3\xA2h") << "Is a directory";
    QTest::newRow("over the cap") << "large" << QString::fromUtf8("wat\xC3\xA2h") << "larger than 16 MiB";
    QTest::newRow("locked by a stopped writer") << "stopped" << "plons" << "being changed by another program";
}

void OddProfileTest::editorStartsAndLeavesTheFile() {
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    QFETCH(QString, cause);
    const QString ini_name = config_->wordFile();
    if (kind == "read-only" || kind == "large" || kind == "stopped")
        write_file(ini_name, kWords);
    if (kind == "read-only")
        QCOMPARE(::chmod(ini().c_str(), 0444), 0);
    if (kind == "large")
        QCOMPARE(::truncate(ini().c_str(), kProfileMaxBytes + 1), 0);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(ini().c_str(), 0600), 0);
    if (kind == "dev-zero")
        fs::create_symlink("/dev/zero", ini());
    if (kind == "folder")
        fs::create_directory(ini());
    if (kind == "stopped") {
        QVERIFY(holder_.emplace(ini(), LockHolder::While::Stopped).holds());
    }
    const FileSnapshot before = snapshot(ini());
    const QString document = config_->path("water.txt");
    write_file(document, "water\n");

    const auto started = std::chrono::steady_clock::now();
    app_ = make_editor({CommandLineInfo::Action::FileOpen, document, {}}, *prompts_);
    {
        PermissionChecksEnforced as_a_user;  // root may write a file nobody may write
        QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
    }
    const auto took = std::chrono::steady_clock::now() - started;

    QVERIFY2(took < kProfileLockPatience + std::chrono::seconds(3),
             qPrintable(QString::number(std::chrono::duration<double>(took).count())));
    QVERIFY(app_->mainFrame()->isVisible());
    QCOMPARE(static_cast<CRarideveView*>(app_->view())->wholeText(), shown);
    const QString reason = ini_name + ": " + cause;
    QVERIFY2(!prompts_->texts().isEmpty() && prompts_->texts().front().contains(reason),
             qPrintable(prompts_->texts().join("\n---\n")));
    QVERIFY(snapshot(ini()) == before);
}

QTEST_MAIN(OddProfileTest)
#include "odd_profile_test.moc"
