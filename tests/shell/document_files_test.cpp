// What the editor opens and saves when the file is not what a plain text
// file usually is: a FIFO, a device, a socket or a folder is refused at
// once and the document stays, and is never replaced by a save, also
// through a link; a UTF-16 or UTF-32 text is refused and the document
// stays; a text longer than the editor opens is
// saved only when the user says so; a file another program changed since it
// was opened is saved over only when the user says so; and a name that is
// not UTF-8 opens, saves and comes back from the recent-file list after a
// restart.
#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "document_window.h"
#include "file_document.h"
#include "file_names.h"
#include "rarideve_app.h"
#include "recent_files.h"
#include "resource_ids.h"
#include "shell_test_support.h"
#include "text_view.h"

namespace {

const QString kWater = QStringLiteral("watâh");

QByteArray posix_read(const QByteArray& name) {
    QByteArray bytes;
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

// Qt lists no name that is not UTF-8.
QList<QByteArray> posix_entries(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* listing = ::opendir(folder.constData());
    while (const dirent* entry = listing ? ::readdir(listing) : nullptr)
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.append(entry->d_name);
    if (listing)
        ::closedir(listing);
    return names;
}

bool posix_write(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    return ::close(fd) == 0 && written;
}

// A FIFO whose reader, should it wait in open(), is set free after a while by
// a writer that opens and closes the other end: a test that would otherwise
// hang then ends, and fails on its clock.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QByteArray fifo)
        : fifo_(std::move(fifo)), thread_([this] {
              for (int i = 0; i < 100 && !done_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              if (!done_)
                  ::close(::open(fifo_.constData(), O_WRONLY | O_NONBLOCK));
          }) {}
    ~FifoWatchdog() {
        done_ = true;
        thread_.join();
    }

private:
    QByteArray fifo_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace

class DocumentFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void specialFilesAreRefusedAtOnce_data();
    void specialFilesAreRefusedAtOnce();
    void wideTextIsRefusedAndTheDocumentStays_data();
    void wideTextIsRefusedAndTheDocumentStays();
    void specialFilesAreNeverReplaced_data();
    void specialFilesAreNeverReplaced();
    void textLongerThanTheLimitIsSavedOnlyWhenAllowed();
    void fileChangedOnDiskIsSavedOverOnlyWhenAllowed_data();
    void fileChangedOnDiskIsSavedOverOnlyWhenAllowed();
    void nameThatIsNotUtf8OpensSavesAndIsRemembered();
    void namesKeepEveryByte_data();
    void namesKeepEveryByte();

private:
    void start(const QString& file = {});
    void makeSpecialFiles();
    void trigger(int command) { app_->mainFrame()->commands().action(command)->trigger(); }
    TextView* view() const { return app_->view(); }
    FileDocument* document() const { return app_->document(); }

    std::unique_ptr<ConfigFixture> config_;
    std::unique_ptr<PromptRecorder> prompts_;
    std::unique_ptr<CRarideveApp> app_;
    int listener_ = -1;  // the socket's
};

void DocumentFilesTest::init() {
    config_ = std::make_unique<ConfigFixture>();
    prompts_ = std::make_unique<PromptRecorder>();
}

void DocumentFilesTest::cleanup() {
    if (listener_ >= 0)
        ::close(std::exchange(listener_, -1));
    app_.reset();
    prompts_.reset();
    config_.reset();
}

void DocumentFilesTest::start(const QString& file) {
    using Action = CommandLineInfo::Action;
    app_ = make_editor({file.isEmpty() ? Action::FileNew : Action::FileOpen, file, {}}, *prompts_);
    QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
}

// In the fixture folder: "fifo", "folder", "socket", and the links "link to
// fifo" and "link to device". Root gets a device node of its own, so that a
// fault replaces no real one; a user could not replace /dev/null anyway.
void DocumentFilesTest::makeSpecialFiles() {
    QVERIFY(::mkfifo(QFile::encodeName(config_->path("fifo")).constData(), 0600) == 0);
    QVERIFY(QFile::link("fifo", config_->path("link to fifo")));
    if (::geteuid() == 0) {
        QVERIFY(::mknod(QFile::encodeName(config_->path("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
        QVERIFY(QFile::link("null", config_->path("link to device")));
    } else {
        QVERIFY(QFile::link("/dev/null", config_->path("link to device")));
    }
    QVERIFY(QDir().mkdir(config_->path("folder")));
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, config_->path("socket").toUtf8().constData(), sizeof address.sun_path);
    QVERIFY(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
}

void DocumentFilesTest::specialFilesAreRefusedAtOnce_data() {
    QTest::addColumn<QString>("name");  // in the fixture folder, or an absolute path
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo" << "It is a pipe, not a file.";
    QTest::newRow("device without end") << "/dev/zero" << "It is a device, not a file.";
    QTest::newRow("socket") << "socket" << "It is a socket, not a file.";
    QTest::newRow("folder") << "folder" << "It is a folder, not a file.";
}

void DocumentFilesTest::specialFilesAreRefusedAtOnce() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    const QString path = name.startsWith('/') ? name : config_->path(name);
    makeSpecialFiles();
    write_file(config_->path("water.txt"), "water");
    start(config_->path("water.txt"));
    view()->textCursor().insertText("!");
    prompts_->answers = {Answer::No};

    const FifoWatchdog watchdog(config_->path("fifo").toUtf8());
    QElapsedTimer clock;
    clock.start();
    const UiResult<> opened = app_->openDocumentFile(path);
    const qint64 took = clock.elapsed();

    QVERIFY(!opened);
    QVERIFY2(took < 2000, qPrintable(QString("took %1 ms").arg(took)));
    QCOMPARE(prompts_->texts().last(), QString("Cannot open %1.\n%2").arg(path, kind));
    // Asked first whether to save the changes, then told; the document,
    // its changes not saved, stays.
    QCOMPARE(view()->wholeText(), "!" + kWater);
    QCOMPARE(document()->pathName(), config_->path("water.txt"));
    QVERIFY(document()->isModified());
}

void DocumentFilesTest::wideTextIsRefusedAndTheDocumentStays_data() {
    QTest::addColumn<QByteArray>("bytes");  // "water" after the byte-order mark
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEw\0a\0t\0e\0r\0", 12) << "UTF-16";
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0w\0a\0t\0e\0r", 12) << "UTF-16";
    QTest::newRow("UTF-32 LE") << QByteArray("\xFF\xFE\0\0w\0\0\0a\0\0\0t\0\0\0e\0\0\0r\0\0\0", 24)
                               << "UTF-32";
    QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xFE\xFF\0\0\0w\0\0\0a\0\0\0t\0\0\0e\0\0\0r", 24)
                               << "UTF-32";
    QTest::newRow("mark alone") << QByteArray("\xFE\xFF") << "UTF-16";
}

void DocumentFilesTest::wideTextIsRefusedAndTheDocumentStays() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    const QString wide = config_->path("wide.txt");
    write_file(wide, bytes);
    write_file(config_->path("water.txt"), "water");
    start(config_->path("water.txt"));
    view()->textCursor().insertText("!");
    prompts_->answers = {Answer::No};

    QVERIFY(!app_->openDocumentFile(wide));
    QCOMPARE(prompts_->prompts.size(), 2);
    QCOMPARE(prompts_->prompts.last().kind, PromptKind::Error);
    QCOMPARE(prompts_->texts().last(),
             QString("%1: %2 text; convert it to UTF-8 first (iconv -f %2 -t UTF-8)").arg(wide, encoding));
    // Asked first whether to save the changes, then told; the document,
    // its changes not saved, stays, and the file is as it was.
    QCOMPARE(view()->wholeText(), "!" + kWater);
    QCOMPARE(document()->pathName(), config_->path("water.txt"));
    QVERIFY(document()->isModified());
    QCOMPARE(read_file(wide), bytes);
}

void DocumentFilesTest::specialFilesAreNeverReplaced_data() {
    QTest::addColumn<QString>("name");  // in the fixture folder
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo" << "It is a pipe, not a file.";
    QTest::newRow("link to a FIFO") << "link to fifo" << "It is a pipe, not a file.";
    QTest::newRow("link to a device") << "link to device" << "It is a device, not a file.";
    QTest::newRow("socket") << "socket" << "It is a socket, not a file.";
    QTest::newRow("folder") << "folder" << "It is a folder, not a file.";
}

void DocumentFilesTest::specialFilesAreNeverReplaced() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    makeSpecialFiles();
    const QString path = config_->path(name);
    const QByteArray real = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    struct stat before {};
    QVERIFY(::stat(real.constData(), &before) == 0);
    const QStringList names = QDir(config_->path("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    start();
    view()->textCursor().insertText("water");
    prompts_->file_names = {path};

    trigger(res::ID_FILE_SAVE);

    QCOMPARE(prompts_->texts(), QStringList{QString("Cannot save %1.\n%2").arg(path, kind)});
    struct stat after {};
    QVERIFY(::stat(real.constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(QDir(config_->path("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), names);
    QVERIFY(document()->isModified());
    QVERIFY(document()->pathName().isEmpty());
}

void DocumentFilesTest::textLongerThanTheLimitIsSavedOnlyWhenAllowed() {
    start();
    // Numbers the accent leaves alone: 1,048,578 bytes, three over the limit.
    view()->setWholeText(QString("12 ").repeated(349526));
    const QString path = config_->path("long.txt");
    prompts_->file_names = {path};
    prompts_->answers = {Answer::No};
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(prompts_->prompts.size(), 1);
    QCOMPARE(prompts_->prompts.front().answers, AnswerSet::YesNo);
    QCOMPARE(prompts_->prompts.front().text,
             QString("The text takes 1,048,578 bytes, more than the 1,048,575 bytes this editor opens.\n"
                     "Once saved, the file will not open here again. Save it all the same?"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(document()->isModified());

    prompts_->file_names = {path};
    prompts_->answers = {Answer::Yes};
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(QFileInfo(path).size(), 1048578);
    QVERIFY(!document()->isModified());

    // A text within the limit is saved unasked.
    view()->setWholeText(QString("12 ").repeated(1000));
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(prompts_->prompts.size(), 2);
    QCOMPARE(QFileInfo(path).size(), 3000);
}

void DocumentFilesTest::fileChangedOnDiskIsSavedOverOnlyWhenAllowed_data() {
    QTest::addColumn<bool>("replaced");  // a new file in its place, else the same file rewritten
    QTest::newRow("rewritten") << false;
    QTest::newRow("replaced, same size and time") << true;
}

void DocumentFilesTest::fileChangedOnDiskIsSavedOverOnlyWhenAllowed() {
    QFETCH(bool, replaced);
    const QString path = config_->path("water.txt");
    write_file(path, "water");
    start(path);
    view()->textCursor().insertText("koud ");
    const QByteArray theirs = replaced ? QByteArray("WATER") : QByteArray("water, changed by another program");
    if (replaced) {
        const QByteArray name = QFile::encodeName(path);
        const QByteArray other = QFile::encodeName(config_->path("new.txt"));
        struct stat before {};
        QVERIFY(::stat(name.constData(), &before) == 0);
        write_file(config_->path("new.txt"), theirs);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, other.constData(), times, 0) == 0);
        QVERIFY(::rename(other.constData(), name.constData()) == 0);
    } else {
        write_file(path, theirs);
    }

    prompts_->answers = {Answer::No};
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(prompts_->texts(), QStringList{path + " has been changed on disk since it was opened or last saved.\n"
                                                   "Save over it all the same?"});
    QCOMPARE(prompts_->prompts.front().answers, AnswerSet::YesNo);
    QCOMPARE(read_file(path), theirs);
    QVERIFY(document()->isModified());

    const QString mine = view()->wholeText();
    prompts_->answers = {Answer::Yes};
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(read_file(path), mine.toUtf8());
    QVERIFY(!document()->isModified());

    // The file is the editor's own again; and Save As to a new name asks
    // nothing but the name.
    prompts_->prompts.clear();
    trigger(res::ID_FILE_SAVE);
    prompts_->file_names = {config_->path("other.txt")};
    trigger(res::ID_FILE_SAVE_AS);
    QVERIFY(prompts_->prompts.isEmpty());
    QVERIFY(QFile::exists(config_->path("other.txt")));
}

void DocumentFilesTest::nameThatIsNotUtf8OpensSavesAndIsRemembered() {
    const QByteArray folder = QFile::encodeName(config_->path("names"));
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    const QByteArray name = folder + "/caf\xe9.txt";  // Latin-1, not UTF-8
    QVERIFY(posix_write(name, "water"));
    // The user's words hold UTF-8 that must stay readable.
    QVERIFY(QDir().mkpath(config_->path("rarideve")));
    write_file(config_->wordFile(), "[Flerps Wogts]\nFcaf\xc3\xa9#kafee\n");

    const QString path = file_name_from_bytes(name);
    start(path);
    QCOMPARE(view()->wholeText(), kWater);
    QCOMPARE(app_->mainFrame()->windowHandle()->title(), QString::fromUtf8("caf\uFFFD.txt - flerpomaat"));
    QVERIFY(prompts_->prompts.isEmpty());

    view()->textCursor().insertText("koud ");
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(posix_read(name), (QString("koud ") + kWater).toUtf8());
    QCOMPARE(posix_entries(folder), QList<QByteArray>{"caf\xe9.txt"});

    app_.reset();
    start();
    QCOMPARE(app_->recentFiles()->entries(), QStringList{path});
    trigger(res::ID_FILE_MRU_FIRST);
    QCOMPARE(document()->pathName(), path);
    QVERIFY(prompts_->prompts.isEmpty());
    const QByteArray profile = read_file(config_->wordFile());
    QVERIFY(profile.startsWith("[Flerps Wogts]\nFcaf\xc3\xa9#kafee\n"));
    QCOMPARE(QString::fromUtf8(profile).toUtf8(), profile);
}

void DocumentFilesTest::namesKeepEveryByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");  // what is not UTF-8 shows as U+FFFD
    QTest::newRow("UTF-8") << QByteArray("/caf\xc3\xa9/\xf0\x9f\x98\x80") << QString::fromUtf8("/café/😀");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9.txt") << QString::fromUtf8("caf\uFFFD.txt");
    QTest::newRow("overlong") << QByteArray("a\xc0\xaf" "b") << QString::fromUtf8("a\uFFFD\uFFFDb");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QString::fromUtf8("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QString::fromUtf8("\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("cut short at the end") << QByteArray("x\xe2\x82") << QString::fromUtf8("x\uFFFD\uFFFD");
    QTest::newRow("lead byte before ASCII") << QByteArray("\xe2" "a") << QString::fromUtf8("\uFFFDa");
}

void DocumentFilesTest::namesKeepEveryByte() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = file_name_from_bytes(bytes);
    QCOMPARE(file_name_bytes(name), bytes);
    QCOMPARE(shown_file_name(name), shown);
}

QTEST_MAIN(DocumentFilesTest)
#include "document_files_test.moc"
