// The profile store and the recent-file list on the shared Rarideve.ini:
// only the changed keys change, byte for byte, whatever else the file holds
// and whoever wrote it last.
#include <QtTest>
#include <sys/stat.h>

#include "profile_file.h"
#include "recent_files.h"
#include "shell_test_support.h"
#include "word_file.h"

// Drives ProfileFile and RecentFileList against a real file in a temporary configuration folder,
// then compares the bytes on disk or the values read back. QtTest calls init() before a test
// function, and before each row of a data-driven one, and cleanup() after it, so a row starts
// without the file of the one before. Tests that lay down a file by hand create its folder first,
// because write_file() just opens the path; tests that start with no file leave the folder to the
// profile's own first write.
class ProfileTest : public QObject {
    Q_OBJECT
private slots:
    void init() { config_ = std::make_unique<ConfigFixture>(); }
    // Releases the fixture here and not at the next init(): there the new fixture would be built
    // first, and the old one's destructor would then unset the XDG_CONFIG_HOME just set.
    void cleanup() { config_.reset(); }

    void writeChangesOnlyTheKey_data();
    void writeChangesOnlyTheKey();
    void readFindsKeysOfItsSectionOnly();
    void writeReadsTheFileAfresh();
    void firstWriteMakesAPrivateFolder();
    void failedWriteLeavesTheFile();
    void readsEachLineInItsOwnEncoding();
    void aNameWithLineBreaksIsNotListed();
    void recentListKeepsFourNewestFirst();
    void recentListSurvivesARestartBesideTheWords();
    void recentMenuTexts_data();
    void recentMenuTexts();

private:
    // Valid between init() and cleanup(), as it reads through config_. It is the same file that
    // read_file() and write_file() take as a QString.
    std::filesystem::path profilePath() const { return config_->wordFile().toStdString(); }
    std::unique_ptr<ConfigFixture> config_;
};

void ProfileTest::writeChangesOnlyTheKey_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");  // a null string removes the key
    QTest::addColumn<QByteArray>("after");

    // A null QByteArray means that no file is written beforehand; an empty one that is not null
    // would make an empty file.
    QTest::newRow("no file") << QByteArray() << "File1" << "/a" << QByteArray("[Recent File List]\nFile1=/a\n");
    // The unfinished word line has to be ended first, or the new section header would be glued to
    // "naah".
    QTest::newRow("words only, no last line end")
        << QByteArray("[Flerps Wogts]\nFnaar#naah") << "File1" << "/a"
        << QByteArray("[Flerps Wogts]\nFnaar#naah\n[Recent File List]\nFile1=/a\n");
    // The new line must end in CR LF like its neighbours.
    QTest::newRow("replace, CR LF kept")
        << QByteArray("[Recent File List]\r\nFile1=/old\r\nFile2=/b\r\n[Flerps Wogts]\r\nFnaar#naah\r\n")
        << "File1" << "/a"
        << QByteArray("[Recent File List]\r\nFile1=/a\r\nFile2=/b\r\n[Flerps Wogts]\r\nFnaar#naah\r\n");
    // The matched line is written anew without its blanks and with the caller's spelling of the
    // key, while the header keeps its own lower case.
    QTest::newRow("names without regard to case")
        << QByteArray("[recent file list]\n  file1 = /old\n") << "File1" << "/a"
        << QByteArray("[recent file list]\nFile1=/a\n");
    // The new key goes before the blank line, so the gap between the sections stays.
    QTest::newRow("new key after the section's last key")
        << QByteArray("[Recent File List]\nFile1=/x\n\n[Flerps Wogts]\nFnaar#naah\n") << "File2" << "/a"
        << QByteArray("[Recent File List]\nFile1=/x\nFile2=/a\n\n[Flerps Wogts]\nFnaar#naah\n");
    QTest::newRow("remove a key")
        << QByteArray("[Recent File List]\nFile1=/x\nFile2=/y\n[Settings]\nPreviewPages=2\n") << "File2" << QString()
        << QByteArray("[Recent File List]\nFile1=/x\n[Settings]\nPreviewPages=2\n");
    QTest::newRow("removing from a missing section changes nothing")
        << QByteArray("[Flerps Wogts]\nFnaar#naah\n") << "File1" << QString()
        << QByteArray("[Flerps Wogts]\nFnaar#naah\n");
    // A key counts only inside its own section: here the line is a word pair of type F, just as
    // Fnaar#naah is.
    QTest::newRow("a word line that looks like the key stays")
        << QByteArray("[Flerps Wogts]\nFile1=x#y\n") << "File1" << "/a"
        << QByteArray("[Flerps Wogts]\nFile1=x#y\n[Recent File List]\nFile1=/a\n");
    // A lone E9 is not valid UTF-8, so the new value's last letter goes in as the single byte E9
    // instead of C3 A9.
    QTest::newRow("Windows-1252 file gets a Windows-1252 value")
        << QByteArray("[Flerps Wogts]\nFcaf\xe9#kaf\xe9\n") << "File1" << QString::fromUtf8("/caf\xc3\xa9")
        << QByteArray("[Flerps Wogts]\nFcaf\xe9#kaf\xe9\n[Recent File List]\nFile1=/caf\xe9\n");
    // One line that is not UTF-8 is enough to get the new value written as EB, though File2 keeps
    // its C3 A9. File1 lands after File2, since a new key goes last whatever its number.
    QTest::newRow("mixed file: both encodings kept, new value as the old program reads it")
        << QByteArray("[Flerps Wogts]\nFcaf\xe9#x\n[Recent File List]\nFile2=/caf\xc3\xa9\n") << "File1"
        << QString::fromUtf8("/\xc3\xabi")
        << QByteArray("[Flerps Wogts]\nFcaf\xe9#x\n[Recent File List]\nFile2=/caf\xc3\xa9\nFile1=/\xebi\n");
    QTest::newRow("UTF-8 file gets a UTF-8 value")
        << QByteArray("[Flerps Wogts]\nFcaf\xc3\xa9#kaf\xc3\xa9\n") << "File1" << QString::fromUtf8("/\xc3\xabi")
        << QByteArray("[Flerps Wogts]\nFcaf\xc3\xa9#kaf\xc3\xa9\n[Recent File List]\nFile1=/\xc3\xabi\n");
}

void ProfileTest::writeChangesOnlyTheKey() {
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // The folder is made for the "no file" row too; a missing folder is the subject of
    // firstWriteMakesAPrivateFolder().
    std::filesystem::create_directories(profilePath().parent_path());
    if (!before.isNull())
        write_file(config_->wordFile(), before);
    ProfileFile profile(profilePath());
    // isNull() decides, not isEmpty(): an empty text that is not null would be passed on as a
    // value instead of a removal.
    const auto written =
        profile.write(QStringLiteral("Recent File List"), {{key, value.isNull() ? std::nullopt : std::optional(value)}});
    QVERIFY2(written.ok(), qPrintable(written.message()));
    QCOMPARE(read_file(config_->wordFile()), after);
}

void ProfileTest::readFindsKeysOfItsSectionOnly() {
    std::filesystem::create_directories(profilePath().parent_path());
    // PreviewPages also stands in the word section, ahead of the real one, so a search that
    // ignored sections would meet "9#x" first.
    write_file(config_->wordFile(),
               "[Flerps Wogts]\nPreviewPages=9#x\n[Settings]\r\n PreviewPages =  2 \r\n[Other]\nKey=v\n");
    const ProfileFile profile(profilePath());
    // Names match in lower case, and the blanks and the CR around the value are gone: "  2 \r"
    // reads as "2".
    QCOMPARE(profile.readString("settings", "previewpages"), std::optional<QString>("2"));
    QCOMPARE(profile.readInt("Settings", "PreviewPages", 1), 2);
    // Key does exist, but under [Other], so the search has to stop at the next header.
    QCOMPARE(profile.readString("Settings", "Key"), std::nullopt);
    QCOMPARE(profile.readInt("Missing", "PreviewPages", 1), 1);
}

void ProfileTest::writeReadsTheFileAfresh() {
    // The Words dialog rewrites the file between two writes of the list;
    // the second write must keep what the dialog wrote.
    ProfileFile profile(profilePath());
    QVERIFY(profile.writeString("Recent File List", "File1", "/a"));
    // This goes round the ProfileFile object, so a copy of the file kept since its first write
    // would lose the word.
    const auto rewrite = rewrite_user_words(profilePath(), {{U'F', "naar", "naah"}});
    QVERIFY2(rewrite.ok(), rewrite.message().c_str());
    QVERIFY(profile.writeString("Recent File List", "File2", "/b"));

    std::vector<UserWord> words;
    read_user_words(profilePath(), [&](const UserWord& word) { words.push_back(word); });
    // A failed QCOMPARE returns from the test, so front() is not reached on an empty vector.
    QCOMPARE(words.size(), std::size_t{1});
    QCOMPARE(words.front().accent, std::string("naah"));
    QCOMPARE(profile.readString("Recent File List", "File1"), std::optional<QString>("/a"));
    QCOMPARE(profile.readString("Recent File List", "File2"), std::optional<QString>("/b"));
}

void ProfileTest::firstWriteMakesAPrivateFolder() {
    ProfileFile profile(profilePath());
    QVERIFY(!QFile::exists(config_->wordFile()));
    QVERIFY(profile.writeString("Settings", "PreviewPages", "2"));
    struct stat folder {};
    QCOMPARE(::stat(profilePath().parent_path().c_str(), &folder), 0);
    // The mask strips the file type bits. A plain mkdir under the common umask 022 would give 0755
    // and fail here.
    QCOMPARE(folder.st_mode & 0777, 0700u);
}

void ProfileTest::failedWriteLeavesTheFile() {
    // A folder that is a plain file cannot hold the profile, even for root.
    write_file(config_->path("blocker"), "not a folder");
    ProfileFile profile(config_->path("blocker/Rarideve.ini").toStdString());
    QSignalSpy told(&profile, &ProfileFile::writeFailed);
    const auto written = profile.writeString("Settings", "PreviewPages", "2");
    QVERIFY(!written.ok());
    QVERIFY(!written.message().isEmpty());
    QCOMPARE(told.size(), 1);
    // The signal's first argument must be the same text that the caller got back.
    QCOMPARE(told.front().front().toString(), written.message());
    QCOMPARE(read_file(config_->path("blocker")), QByteArray("not a folder"));
}

void ProfileTest::readsEachLineInItsOwnEncoding() {
    std::filesystem::create_directories(profilePath().parent_path());
    // The file holds File1 in UTF-8 and File2 in Windows-1252, so one encoding chosen for the
    // whole file would misread one of them.
    write_file(config_->wordFile(),
               "[Flerps Wogts]\nFcaf\xe9#x\n[Recent File List]\nFile1=/home/u/caf\xc3\xa9.txt\nFile2=/d\xe9j\xe0\n");
    const ProfileFile profile(profilePath());
    QCOMPARE(profile.readString("Recent File List", "File1"), std::optional(QString::fromUtf8("/home/u/caf\xc3\xa9.txt")));
    QCOMPARE(profile.readString("Recent File List", "File2"), std::optional(QString::fromUtf8("/d\xc3\xa9j\xc3\xa0")));
}

// Opening a file whose name holds line breaks once wrote a word section of
// its own into the profile through the recent-file list.
void ProfileTest::aNameWithLineBreaksIsNotListed() {
    std::filesystem::create_directories(profilePath().parent_path());
    const QByteArray words = "[Flerps Wogts]\nFnaar#naah\n";
    write_file(config_->wordFile(), words);
    ProfileFile profile(profilePath());
    QSignalSpy told(&profile, &ProfileFile::writeFailed);
    // Four names are added to a list of four, so a missing one was refused and not pushed out.
    RecentFileList list(profile, 4);
    list.add("/docs/a.txt");
    // Written as it is, this name would start a word section of its own with the pair "kat" and
    // "HACKED".
    list.add("/names/a\n[Flerps Wogts]\nFkat#HACKED\nb.txt");
    list.add(QStringLiteral("/names/c\r\nd.txt"));
    // The null character is joined on as a QChar because a plain string literal would end there.
    list.add(QString("/names/e") + QChar(0) + "f.txt");
    QCOMPARE(list.entries(), QStringList{"/docs/a.txt"});
    QCOMPARE(read_file(config_->wordFile()), words + "[Recent File List]\nFile1=/docs/a.txt\n");
    // A refused name is dropped in silence and does not count as a failed write.
    QCOMPARE(told.size(), 0);
}

void ProfileTest::recentListKeepsFourNewestFirst() {
    ProfileFile profile(profilePath());
    RecentFileList list(profile, 4);
    // After /f5 the list is /f5 /f4 /f3 /f2, with /f1 pushed out; adding /f3 again moves it to the
    // front without a second entry.
    for (const char* path : {"/f1", "/f2", "/f3", "/f4", "/f5", "/f3"})
        list.add(path);
    QCOMPARE(list.entries(), QStringList({"/f3", "/f5", "/f4", "/f2"}));
    // Positions count from 0, so /f5 goes and the later ones move up. File4 must then leave the
    // file too, or a restart would bring back a stale entry.
    list.remove(1);
    QCOMPARE(list.entries(), QStringList({"/f3", "/f4", "/f2"}));
    QCOMPARE(profile.readString("Recent File List", "File4"), std::nullopt);
}

void ProfileTest::recentListSurvivesARestartBesideTheWords() {
    std::filesystem::create_directories(profilePath().parent_path());
    const QByteArray words = "[Flerps Wogts]\n# mine\nFnaar#naah\nPzaak#zaik\n";
    write_file(config_->wordFile(), words);
    {
        // The inner scope ends both objects before the second pair reads the file, as a restart
        // would.
        ProfileFile profile(profilePath());
        RecentFileList list(profile, 4);
        list.add("/one");
        list.add("/two");
    }
    ProfileFile profile(profilePath());
    RecentFileList restarted(profile, 4);
    restarted.load();
    QCOMPARE(restarted.entries(), QStringList({"/two", "/one"}));
    QVERIFY(read_file(config_->wordFile()).startsWith(words));
}

void ProfileTest::recentMenuTexts_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << 0 << "/home/a/notes.txt" << "&1 /home/a/notes.txt";
    // The path's 36 characters shrink to 27; putting "/someone" back would make 35.
    QTest::newRow("long folders dropped from the front")
        << 1 << "/home/someone/letters/2026/brief.txt" << "&2 /.../letters/2026/brief.txt";
    QTest::newRow("long name alone") << 2 << "/home/a/a-very-long-name-for-a-letter.txt"
                                     << "&3 a-very-long-name-for-a-letter.txt";
    // Qt takes a single & in a menu text as the mark of a shortcut key, so one in the path has to
    // be doubled to be shown.
    QTest::newRow("ampersand doubled") << 3 << "/tmp/R&D.txt" << "&4 /tmp/R&&D.txt";
}

void ProfileTest::recentMenuTexts() {
    QFETCH(int, index);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QCOMPARE(RecentFileList::menuText(index, path), text);
}

QTEST_GUILESS_MAIN(ProfileTest)
#include "profile_test.moc"
