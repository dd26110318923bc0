// The editor as a user meets it: start-up, opening, saving, New, Peest,
// Spelling, refused and failed files, the recent-file list across restarts
// beside the user's words, drops, the bars and their toggles, and the menu,
// toolbar, keys, prompts and indicators against the resource tables.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QtTest>

#include "about_box.h"
#include "file_document.h"
#include "frame_resources.h"
#include "main_frame.h"
#include "rarideve_app.h"
#include "rarideve_view.h"
#include "recent_files.h"
#include "resource_ids.h"
#include "shell_test_support.h"
#include "splash_dialogs.h"
#include "string_table.h"
#include "template_dialog.h"
#include "translation.h"
#include "word_file.h"
#include "words_dialog.h"

namespace {

// The expected translation of "water". It has five characters like its source, so caret offsets
// match, but takes six bytes in UTF-8 because of the â.
const QString kWater = QStringLiteral("watâh");

CommandLineInfo open_file(const QString& path) {
    return {CommandLineInfo::Action::FileOpen, path, {}};
}

}  // namespace

// Each slot drives an editor, a dialog or a resource table inside the test process, through
// actions, key clicks and events. init() makes a fresh configuration folder and prompt recorder,
// start() builds the editor on them, and cleanup() takes all three down. Tests queue answers and
// file names in prompts_ before the action that asks for them, and read what was asked afterwards.
// frame(), view() and document() go through app_, so start() must come first. Modal dialogs block
// the command that opens them, so a timer set beforehand does the work inside them.
class EditorTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUpShowsTheSplashThenTheFrame();
    void openShowsTheTranslatedFileUnmodified();
    void ctrlAOpensAFileAndSelectsNothing();
    void saveWritesTheScreenTextThenTranslatesAgain();
    void newEmptiesTheView();
    void pasteReplacesTheWholeTextInOneUndoStep();
    void pasteWithAnEmptyClipboardChangesNothing();
    void spellingTranslatesInOneUndoStep();
    void spellingKeepsTheCaretAndTheScroll();
    void tooLargeFileIsRefused();
    void fileAtTheLimitOpens();
    void zeroByteFileEmptiesTheView();
    void failedSaveKeepsTheDocumentModified();
    void fileIsSavedInTheFormItWasReadIn();
    void textWindows1252CannotHoldIsSavedOnlyWhenAllowed();
    void recentFilesSurviveARestartBesideTheWords();
    void recentFileThatFailsIsDropped();
    void closingAModifiedDocumentAsks();
    void droppedFileOpens();
    void scannerLimitIsReportedAndNothingLost();
    void linesWrapWithoutHorizontalScrollBar();
    void resourcesMatchTheTables();
    void manPageListsEveryKey();
    void barsDockAndToggle();
    void lockIndicatorsFollowTheKeys();
    void wordsAndAboutCommands();
    void redoAndSelectAll();
    void findFindNextAndReplace();
    void contextMenuPeestTranslates();
    void titleMarksUnsavedChanges();
    void statusBarShowsCaretEncodingAndLineEnds();
    void tracePaneShowsWhileAFlagIsOn();
    void windowPlacementSurvivesARestart();
    void placementThatCannotBeWrittenIsTold();
    void dialogsOpenCentredOverTheFrame();
    void previewShowsThePagesAndClosesWithItsOwnCommand();
    void saveAsAndPrintOfferTheDocumentsOwnNames();
    void printSetupChangesThePageQuietly();
    void messageBoxesCarryTheProgramTitle();

private:
    void start(const CommandLineInfo& info = {});
    void restart(const CommandLineInfo& info = {});
    QString write(const QString& name, const QByteArray& bytes) const;
    void activate();
    // Runs a command through its action, as a menu item or toolbar button does, so it needs
    // neither focus nor an active window.
    void trigger(int command) { frame()->commands().action(command)->trigger(); }
    void typeInto(const QString& text);
    void key(QKeyCombination combination);

    CMainFrame* frame() const { return static_cast<CMainFrame*>(app_->mainFrame()); }
    // The title as the window shows it, "*" marking unsaved changes.
    QString shownTitle() const { return frame()->windowHandle()->title(); }
    CRarideveView* view() const { return static_cast<CRarideveView*>(app_->view()); }
    FileDocument* document() const { return app_->document(); }

    // app_ is declared last so that it is destroyed first: it is built on *prompts_ and reads and
    // writes files in the folder of config_.
    std::unique_ptr<ConfigFixture> config_;
    std::unique_ptr<PromptRecorder> prompts_;
    std::unique_ptr<CRarideveApp> app_;
};

void EditorTest::init() {
    config_ = std::make_unique<ConfigFixture>();
    prompts_ = std::make_unique<PromptRecorder>();
}

// The editor goes before the recorder and the folder it uses. The clipboard belongs to the whole
// process, so it is emptied to keep one test's text out of the next one's Peest.
void EditorTest::cleanup() {
    app_.reset();
    prompts_.reset();
    config_.reset();
    QApplication::clipboard()->clear();
}

// Runs the editor's whole start-up but no event loop; the tests deliver events themselves. RunLoop
// is the outcome that tells a caller to go on to the loop. A failed check in this or another
// helper leaves only the helper, and the calling slot runs on.
void EditorTest::start(const CommandLineInfo& info) {
    app_ = make_editor(info, *prompts_);
    QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
}

// Destroys the old editor before the new one is built, so what the new one knows must come from
// the profile or from state held by the process. Calling start() twice would build the second
// editor while the first still exists.
void EditorTest::restart(const CommandLineInfo& info) {
    app_.reset();
    start(info);
}

// Returns the full path, so that a call can stand directly inside open_file() or a push onto the
// queue of file names.
QString EditorTest::write(const QString& name, const QByteArray& bytes) const {
    const QString path = config_->path(name);
    write_file(path, bytes);
    return path;
}

// Typing and shortcuts need the active window and the focus. This is called again after a dialog
// has taken them.
void EditorTest::activate() {
    frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame()));
    view()->setFocus();
}

void EditorTest::typeInto(const QString& text) {
    activate();
    QTest::keyClicks(view(), text);
}

// Qt Test offers the key to the shortcuts before the view gets it, so Ctrl+A here runs the frame's
// command and not the text widget's own binding.
void EditorTest::key(QKeyCombination combination) {
    QTest::keyClick(view(), combination.key(), combination.keyboardModifiers());
}

void EditorTest::startUpShowsTheSplashThenTheFrame() {
    std::vector<std::chrono::milliseconds> pauses;
    int splash_template = 0;
    // Starts as true, and splash_template as 0, so that the checks below fail if the pause hook
    // never runs.
    bool frame_during_pause = true;
    app_ = make_editor({}, *prompts_);
    // Hooks must be in place before initInstance(), which is why start() is not used. The first
    // stands in for the choice of splash: it counts from zero, so 3 gives IDD_SPLASH4. The second
    // stands in for the wait and looks at the windows at that moment, without spending the 1500
    // milliseconds.
    app_->setStartupHooks({[] { return 3; },
                           [&](std::chrono::milliseconds pause) {
                               pauses.push_back(pause);
                               for (QWidget* window : QApplication::topLevelWidgets())
                                   if (auto* splash = qobject_cast<SplashDialog*>(window); splash && splash->isVisible())
                                       splash_template = splash->dialogTemplate()->id;
                               frame_during_pause = app_->mainFrame() != nullptr;
                           }});
    QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
    QCOMPARE(pauses, std::vector{std::chrono::milliseconds(1500)});
    QCOMPARE(splash_template, res::IDD_SPLASH4);
    QVERIFY(!frame_during_pause);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<SplashDialog*>(window) && window->isVisible()));
    QVERIFY(frame()->isVisible());
    QCOMPARE(shownTitle(), QString("Untitled - flerpomaat"));
    QCOMPARE(view()->wholeText(), QString());
    QVERIFY(!document()->isModified());
}

void EditorTest::openShowsTheTranslatedFileUnmodified() {
    const QString path = write("water.txt", "water\n");
    start(open_file(path));
    QCOMPARE(view()->wholeText(), kWater);
    QVERIFY(!document()->isModified());
    QCOMPARE(shownTitle(), QString("water.txt - flerpomaat"));
    QCOMPARE(app_->recentFiles()->entries(), QStringList{path});

    // The view holds the translation only: the file's own text never shows.
    QStringList shown;
    // Connected once the first file is in place, so the list holds just the states the view passes
    // through while the second file opens. An empty text is accepted, since the old text may be
    // cleared first.
    connect(view()->document(), &QTextDocument::contentsChanged, this, [&] { shown.append(view()->wholeText()); });
    prompts_->file_names.push_back(write("huis.txt", "naar huis"));
    trigger(res::ID_FILE_OPEN);
    QVERIFY(!shown.isEmpty());
    for (const QString& text : shown)
        QVERIFY2(text.isEmpty() || text == QString::fromUtf8("naah hùis"), qPrintable(text));
    QVERIFY(!document()->isModified());
    // With no undo step left by the opening, Ctrl+Z cannot bring back the previous file's text
    // under the new file's name.
    QVERIFY(!view()->document()->isUndoAvailable());
}

// Ctrl+A is the Aupe command in this program. The typed text has made the document modified, so an
// answer to the save question is queued as well as a file name. The last check shows that the text
// widget did not also select everything.
void EditorTest::ctrlAOpensAFileAndSelectsNothing() {
    start();
    typeInto("ik ga");
    prompts_->answers.push_back(Answer::No);
    prompts_->file_names.push_back(write("huis.txt", "naar huis"));
    key(Qt::CTRL | Qt::Key_A);
    QCOMPARE(prompts_->file_prompts, QList{FileNamePrompt::Open});
    QCOMPARE(view()->wholeText(), QString::fromUtf8("naah hùis"));
    QVERIFY(!view()->textCursor().hasSelection());
}

void EditorTest::saveWritesTheScreenTextThenTranslatesAgain() {
    start();
    typeInto("water");
    QVERIFY(document()->isModified());
    const QString path = config_->path("saved.txt");
    prompts_->file_names.push_back(path);
    key(Qt::CTRL | Qt::Key_S);
    // The file gets "water", the text as it stood on the screen, and the view is translated only
    // after that. The file is thus one translation behind the view until the next save, which
    // writes "watâh".
    QCOMPARE(read_file(path), QByteArray("water"));
    QCOMPARE(view()->wholeText(), kWater);
    // The caret stays where the typing left it.
    QCOMPARE(view()->textCursor().position(), kWater.size());
    QVERIFY(!document()->isModified());
    QCOMPARE(shownTitle(), QString("saved.txt - flerpomaat"));

    // Saving again writes the new screen text to the same file, unasked.
    key(Qt::CTRL | Qt::Key_S);
    QCOMPARE(read_file(path), kWater.toUtf8());
    // Still the one prompt of the first save: the second found a path already set.
    QCOMPARE(prompts_->file_prompts.size(), 1);
}

void EditorTest::newEmptiesTheView() {
    start(open_file(write("water.txt", "water")));
    typeInto(" koud");
    // No discards the edit and lets the command go on. The question names the file, so it also
    // shows that the document knew its title before it was emptied.
    prompts_->answers.push_back(Answer::No);
    trigger(res::ID_FILE_NEW);
    QCOMPARE(prompts_->texts(), QStringList{"Save changes to water.txt?"});
    QCOMPARE(view()->wholeText(), QString());
    QCOMPARE(shownTitle(), QString("Untitled - flerpomaat"));
    QVERIFY(!document()->isModified());
}

void EditorTest::pasteReplacesTheWholeTextInOneUndoStep() {
    start();
    typeInto("ik ga");
    view()->selectAll();
    QApplication::clipboard()->setText("water");
    QVERIFY(frame()->commands().action(res::ID_EDIT_PASTE)->isEnabled());
    // Moving the caret to 2, between "ik" and " ga", drops the selection. Peest must still replace
    // the whole text, so the result does not depend on what was selected.
    QTextCursor caret = view()->textCursor();
    caret.setPosition(2);
    view()->setTextCursor(caret);
    key(Qt::CTRL | Qt::Key_V);
    QCOMPARE(view()->wholeText(), kWater);
    // One undo brings back all of "ik ga", so removing the old text and inserting the translation
    // form a single step.
    key(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(view()->wholeText(), QString("ik ga"));
    key(Qt::SHIFT | Qt::Key_Insert);
    QCOMPARE(view()->wholeText(), kWater);
}

void EditorTest::pasteWithAnEmptyClipboardChangesNothing() {
    start(open_file(write("water.txt", "water")));
    QApplication::clipboard()->clear();
    QVERIFY(!frame()->commands().action(res::ID_EDIT_PASTE)->isEnabled());
    // Called directly because the disabled action would keep the command from running. The method
    // must itself leave the text alone when the clipboard is empty.
    view()->OnEditPaste();
    QCOMPARE(view()->wholeText(), kWater);
    QVERIFY(!document()->isModified());
}

void EditorTest::spellingTranslatesInOneUndoStep() {
    start();
    typeInto("De water");
    key(Qt::Key_F5);
    QCOMPARE(view()->wholeText(), QString::fromUtf8("De watâh"));
    key(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(view()->wholeText(), QString("De water"));
    trigger(res::ID_EDIT_SPELLING);
    QCOMPARE(view()->wholeText(), QString::fromUtf8("De watâh"));

    // Characters beyond the Windows-1252 bytes, beyond the BMP among them,
    // come back in place; a lone surrogate comes back as U+FFFD.
    view()->setPlainText(QString::fromUtf8("water 😀 € ı ") + QChar(0xD800) + QString(" water"));
    key(Qt::Key_F5);
    QCOMPARE(view()->wholeText(), QString::fromUtf8("watâh 😀 € ı � watâh"));
}

void EditorTest::spellingKeepsTheCaretAndTheScroll() {
    start();
    frame()->resize(600, 400);
    activate();
    // Paragraphs that wrap onto several lines each.
    view()->setPlainText(QString("water en koffie ").repeated(30).append('\n').repeated(100));
    // Block numbers count from zero, so this is paragraph 61. The caret is then put seven
    // characters into it.
    QTextCursor caret(view()->document()->findBlockByNumber(60));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 7);
    view()->setTextCursor(caret);
    QScrollBar* scroll = view()->verticalScrollBar();
    const QTextBlock top = view()->document()->findBlockByNumber(50);
    QVERIFY(top.lineCount() > 2);
    // The scroll value counts wrapped lines, not paragraphs, so the block's first line number is
    // needed here and 50 itself would land far higher up.
    scroll->setValue(top.firstLineNumber() + 1);  // the second line of paragraph 51
    // The position under the viewport's top left corner tells which paragraph is shown first. The
    // layout of that block then tells which of its wrapped lines it is; 1 is the second.
    const QTextCursor first_shown = view()->cursorForPosition(QPoint(1, 1));
    QCOMPARE(first_shown.blockNumber(), 50);
    const int first_shown_line = first_shown.block().layout()->lineForTextPosition(first_shown.positionInBlock()).lineNumber();
    QCOMPARE(first_shown_line, 1);

    key(Qt::Key_F5);
    QVERIFY(view()->wholeText().startsWith(kWater));
    // Paragraph and offset are compared, not the absolute position, because a translation may
    // change the length of the paragraphs before the caret.
    QCOMPARE(view()->textCursor().blockNumber(), 60);
    QCOMPARE(view()->textCursor().positionInBlock(), 7);
    // The pane counts from one where the cursor counts from zero: block 60 and offset 7 read as 61
    // and 8.
    QCOMPARE(frame()->findChild<QLabel*>("caretPane")->text(), QString("Lain 61, Kol 8"));
    const QTextCursor shown_after = view()->cursorForPosition(QPoint(1, 1));
    QCOMPARE(shown_after.blockNumber(), 50);
    QCOMPARE(shown_after.block().layout()->lineForTextPosition(shown_after.positionInBlock()).lineNumber(), 1);

    // Clamped to a shorter text: the directive's line goes, and the trailing blanks.
    view()->setPlainText("#%-d\nwater   ");
    // The caret goes to paragraph 1, offset 8. The translated text has one paragraph of five
    // characters, so both values are cut back, to paragraph 0 and offset 5.
    view()->moveCursor(QTextCursor::End);
    key(Qt::Key_F5);
    QCOMPARE(view()->wholeText(), kWater);
    QCOMPARE(view()->textCursor().blockNumber(), 0);
    QCOMPARE(view()->textCursor().positionInBlock(), kWater.size());

    // Peest's text is new: it starts at the top.
    view()->setPlainText(QString("water\n").repeated(200));
    view()->moveCursor(QTextCursor::End);
    // The clipboard holds the same text as the view, so a caret or scroll position carried over
    // would still be a valid place and would show up here as a value other than 0.
    QApplication::clipboard()->setText(QString("water\n").repeated(200));
    key(Qt::CTRL | Qt::Key_V);
    QCOMPARE(view()->textCursor().position(), 0);
    QCOMPARE(scroll->value(), 0);
}

void EditorTest::tooLargeFileIsRefused() {
    start(open_file(write("water.txt", "water")));
    // 1048576 bytes is the smallest size that is refused; the next test opens a file of one byte
    // less.
    prompts_->file_names.push_back(write("large.txt", QByteArray(1048576, 'a')));
    trigger(res::ID_FILE_OPEN);
    QCOMPARE(prompts_->texts(), QStringList{"The file is too large to open."});
    // The earlier document is not kept after a refusal: the view is empty and untitled. The recent
    // list still has its one entry, so the refused path was not added.
    QCOMPARE(view()->wholeText(), QString());
    QCOMPARE(shownTitle(), QString("Untitled - flerpomaat"));
    QCOMPARE(app_->recentFiles()->entries().size(), 1);
}

void EditorTest::fileAtTheLimitOpens() {
    // 1048575 / 6 gives 174762 whole words, or 1048572 bytes, and the next line fills the last
    // three with dots to reach the limit exactly.
    QByteArray text = QByteArray("water ").repeated(1048575 / 6);
    text += QByteArray(1048575 - text.size(), '.');
    start(open_file(write("limit.txt", text)));
    QVERIFY(prompts_->prompts.isEmpty());
    QVERIFY(view()->wholeText().startsWith(kWater + " " + kWater));
    QCOMPARE(shownTitle(), QString("limit.txt - flerpomaat"));
}

void EditorTest::zeroByteFileEmptiesTheView() {
    start(open_file(write("water.txt", "water")));
    // An empty file opens as a document of its own: it gives the window its name, and no question
    // or warning is shown.
    prompts_->file_names.push_back(write("empty.txt", QByteArray()));
    trigger(res::ID_FILE_OPEN);
    QCOMPARE(view()->wholeText(), QString());
    QCOMPARE(shownTitle(), QString("empty.txt - flerpomaat"));
    QVERIFY(prompts_->prompts.isEmpty());
}

void EditorTest::failedSaveKeepsTheDocumentModified() {
    start();
    typeInto("water");
    // "blocker" is a plain file, so a path below it cannot be created, whatever rights the test
    // runs with.
    write("blocker", "a file, not a folder");
    prompts_->file_names.push_back(config_->path("blocker/saved.txt"));
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(prompts_->prompts.size(), 1);
    QVERIFY(prompts_->prompts.front().text.startsWith("Cannot save " + config_->path("blocker/saved.txt")));
    QVERIFY(document()->isModified());
    QCOMPARE(view()->wholeText(), QString("water"));
    // Polled, because the title of the platform window may follow the change of the document a
    // little later.
    QTRY_COMPARE(shownTitle(), QString("Untitled - flerpomaat*"));
    QCOMPARE(read_file(config_->path("blocker")), QByteArray("a file, not a folder"));
}

void EditorTest::fileIsSavedInTheFormItWasReadIn() {
    // Windows-1252 with CR LF, a text the accent leaves as it is.
    const QByteArray bytes("12 \x80 34\r\n\xe9\xa0 56");
    const QString path = write("cp1252.txt", bytes);
    start(open_file(path));
    // QTextDocument::toPlainText() turns U+00A0 into an ordinary space, so wholeText() must get
    // the text in another way. Otherwise byte A0 would come back from saving as 20.
    QCOMPARE(view()->wholeText(), QString::fromUtf8("12 € 34\né\u00a0 56"));
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(read_file(path), bytes);
}

void EditorTest::textWindows1252CannotHoldIsSavedOnlyWhenAllowed() {
    const QString path = write("cp1252.txt", "caf\xe9");
    start(open_file(path));
    view()->textCursor().insertText(QString::fromUtf8(" 😀"));
    // Assigning the list replaces whatever is queued, so the next question gets exactly this
    // answer.
    prompts_->answers = {Answer::No};
    trigger(res::ID_FILE_SAVE);
    QCOMPARE(prompts_->prompts.size(), 1);
    QCOMPARE(prompts_->prompts.front().answers, AnswerSet::YesNo);
    // No must leave the file's old bytes in place and the document modified, so that the text can
    // still be saved some other way.
    QCOMPARE(read_file(path), QByteArray("caf\xe9"));
    QVERIFY(document()->isModified());

    prompts_->answers = {Answer::Yes};
    trigger(res::ID_FILE_SAVE);
    // Yes saves as UTF-8 instead. The view is read after the save has translated it again, so the
    // comparison holds only for a text that the translation leaves as it is.
    QCOMPARE(read_file(path), (view()->wholeText()).toUtf8());
    QVERIFY(!document()->isModified());
}

void EditorTest::recentFilesSurviveARestartBesideTheWords() {
    // The word file is written before the editor's first start, so its folder has to be made here.
    std::filesystem::create_directories(std::filesystem::path(config_->wordFile().toStdString()).parent_path());
    const QByteArray words("; mine\n[Flerps Wogts]\n# comment\nFnaar#naah\nPzaak#zaik\n");
    write_file(config_->wordFile(), words);
    const QString first = write("first.txt", "water");
    const QString second = write("second.txt", "koffie");
    start(open_file(first));
    QVERIFY(app_->openDocumentFile(second));

    // The Words dialog rewrites the file while the editor runs.
    QVERIFY(rewrite_user_words(config_->wordFile().toStdString(), {{U'F', "naar", "naah"}, {U'F', "thee", "tee"}}).ok());
    // Keeps just the part before the recent-file section. That section changes again when the
    // first file is reopened, while everything above it must stay the same to the byte.
    const QByteArray rewritten_words = read_file(config_->wordFile()).left(
        read_file(config_->wordFile()).indexOf("[Recent File List]"));
    QVERIFY(app_->openDocumentFile(first));
    restart();

    // The files were opened in the order first, second, first. Reopening moves a path to the front
    // without a second entry, so two remain.
    QCOMPARE(app_->recentFiles()->entries(), QStringList({first, second}));
    QStringList file_menu;
    for (QAction* item : frame()->menuBar()->actions().front()->menu()->actions())
        file_menu.append(item->text());
    QVERIFY(file_menu.contains(RecentFileList::menuText(0, first)));
    QVERIFY(file_menu.contains(RecentFileList::menuText(1, second)));
    // The "Recent File" item holds the place while the list is empty and must give way to the real
    // entries.
    QVERIFY(!file_menu.contains("Recent File"));
    QVERIFY(read_file(config_->wordFile()).startsWith(rewritten_words));
    QVERIFY(rewritten_words.contains("[Flerps Wogts]\nFnaar#naah\nFthee#tee\n"));

    // Entries count from zero, so this is the second one, second.txt.
    trigger(res::ID_FILE_MRU_FIRST + 1);
    QCOMPARE(shownTitle(), QString("second.txt - flerpomaat"));
}

void EditorTest::recentFileThatFailsIsDropped() {
    const QString kept = write("kept.txt", "water");
    const QString gone = write("gone.txt", "water");
    start(open_file(kept));
    QVERIFY(app_->openDocumentFile(gone));
    // Opening "kept" again puts "gone" in second place, which is the entry that ID_FILE_MRU_FIRST
    // + 1 stands for below.
    QVERIFY(app_->openDocumentFile(kept));
    QFile::remove(gone);
    // Makes the document modified, so choosing a recent file first asks about saving. Cancel there
    // means the missing file was never tried, which is no reason to drop its entry.
    typeInto("x");
    prompts_->answers = {Answer::Cancel};
    trigger(res::ID_FILE_MRU_FIRST + 1);  // cancelled at the save prompt: the entry stays
    QCOMPARE(app_->recentFiles()->entries(), QStringList({kept, gone}));
    prompts_->answers = {Answer::No};
    trigger(res::ID_FILE_MRU_FIRST + 1);
    QCOMPARE(app_->recentFiles()->entries(), QStringList{kept});
    // The failure is told as well as acted on; the save question came before it, so the last
    // prompt is the one to look at.
    QVERIFY(prompts_->texts().last().startsWith("Cannot open " + gone));
}

void EditorTest::closingAModifiedDocumentAsks() {
    start();
    typeInto("water");
    prompts_->answers = {Answer::Cancel};
    // Two ways out are tried, the exit command with Cancel and closing the window with No. Both
    // must ask, which makes two prompts in all.
    trigger(res::ID_APP_EXIT);
    QVERIFY(frame()->isVisible());
    QCOMPARE(view()->wholeText(), QString("water"));
    prompts_->answers = {Answer::No};
    frame()->close();
    QVERIFY(!frame()->isVisible());
    QCOMPARE(prompts_->prompts.size(), 2);
}

void EditorTest::droppedFileOpens() {
    start();
    QMimeData data;
    // The events hold only a pointer to the data, so it has to live until the drop has been sent.
    data.setUrls({QUrl::fromLocalFile(write("dropped.txt", "water"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A text widget gets its drag and drop events on the viewport, not on the widget itself. Qt
    // sends a drop only where the drag was accepted, hence the check before the drop.
    QApplication::sendEvent(view()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &drop);
    QCOMPARE(view()->wholeText(), kWater);
    QCOMPARE(shownTitle(), QString("dropped.txt - flerpomaat"));
}

void EditorTest::scannerLimitIsReportedAndNothingLost() {
    start();
    // A single word of 9000 letters is more than the scanner takes. One warning is expected, and
    // the word and what follows it must still be in the view.
    const QString word(9000, u'a');
    QApplication::clipboard()->setText("water " + word + " water");
    view()->OnEditPaste();
    QCOMPARE(prompts_->prompts.size(), 1);
    QCOMPARE(prompts_->prompts.front().kind, PromptKind::Warning);
    QVERIFY(view()->wholeText().contains(word + " water"));
}

void EditorTest::linesWrapWithoutHorizontalScrollBar() {
    start();
    frame()->resize(400, 300);
    view()->setPlainText(QString("water ").repeated(200));
    QCOMPARE(view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The 1200 characters do not fit in a window 400 pixels wide. The check polls because the
    // layout may catch up with the resize later.
    QTRY_VERIFY(view()->document()->firstBlock().layout()->lineCount() > 1);
}

void EditorTest::resourcesMatchTheTables() {
    start();
    // The menu: popups, items with their mnemonics and keys, separators.
    const QList<QPair<QString, QStringList>> menu{
        {"&File",
         {"&New\tCtrl+N", "&Aupe...\tCtrl+A", "&Save\tCtrl+S", "Save &As...", "-", "&Print...\tCtrl+P",
          "Print Prei&view", "P&rint Seitup...", "-", "Recent File", "-", QString::fromUtf8("&kap nâh")}},
        {"&Edit",
         {"&Undau\tCtrl+Z", "&Reidau\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Caupy\tCtrl+C", "&Peest\tCtrl+V",
          "Seilect &Ol\tCtrl+Shift+A", "-", "&Faind...\tCtrl+F", "Faind &Nekst\tF3", "Reipl&ais...\tCtrl+H", "-",
          "&Spelling\tF5"}},
        {"&View", {"&Taulbar", "&Status Bar", "-", "Wogts..."}},
        {"&Hellep", {"&Abaht rarideve..."}},
    };
    QList<QPair<QString, QStringList>> shown;
    for (QAction* popup : frame()->menuBar()->actions()) {
        QStringList items;
        // Hidden items are skipped, so the list is what a user sees on opening the menu.
        for (QAction* item : popup->menu()->actions())
            if (item->isVisible())
                items.append(item->isSeparator() ? "-" : item->text());
        shown.append({popup->text(), items});
    }
    QCOMPARE(shown, menu);
    QVERIFY(!frame()->commands().action(res::ID_FILE_MRU_FIRST)->isEnabled());

    // Prompts in the status bar, tool tips after the line break.
    const QList<QPair<int, QString>> strings{
        {32771, "Apply correct spelling toe current daucument\nSpelling"},
        {32773, "Add new wogts toe Flerps vauculabry"},
        {57600, "Create a new daucument\nNew"},
        {57601, "Aupe an eixisting daucument\nAupe"},
        {57603, "Save de active daucument\nSave"},
        {57604, "Save de active daucument wit a new name\nSave As"},
        {57606, QString::fromUtf8("Change de printâh and printing options\nPrint Setup")},
        {57607, "Print the active daucument\nPrint"},
        {57609, "Display full pages\nPrint Preiview"},
        {57616, "Aupe this daucument"},
        {57634, "Caupy de seilection and put it on de Clipboagt\nCaupy"},
        {57635, "Cut de seilection and put it on de Clipboagt\nCut"},
        {57636, "Find de speisified text\nFind"},
        {57637, "Insegt Clipboagt contents\nPeest"},
        {57640, "Reipeat de las action\nRepeat"},
        {57641, "Replace speisific text wit different text\nReplace"},
        {57642, "Seilect de entire daucument\nSeilect Ol"},
        {57643, "Undau de las action\nUndau"},
        {57644, "Reidau de preiviahsly undaune action\nReidau"},
        {57664, QString::fromUtf8("Display program information, vesion numbâh and caupyright\nAbaht")},
        {57665, "Quit de application; prompts toe save daucuments\nKappe"},
        {57680, "Switch toe de next window pane\nNext Pane"},
        {57681, "Switch back toe de preiviahs window pane\nPreiviahs Pane"},
        {59392, "Show or hide de taulbar\nToggle TaulBar"},
        {59393, "Show or hide de status bar\nToggle StatusBar"},
    };
    // The part before the first line break is the status tip and the rest is the tool tip. A
    // string without a break, such as 57616, has only its status tip checked.
    for (const auto& [command, text] : strings) {
        QAction* action = frame()->commands().action(command);
        QCOMPARE(action->statusTip(), text.section('\n', 0, 0));
        if (text.contains('\n'))
            QCOMPARE(action->toolTip(), text.section('\n', 1));
    }
    // Strings no action shows, kept in the table all the same.
    const QList<QPair<int, const char*>> kept{
        {128, "flerpomaat\n\nflerpomaat\n\n\nflerpomaat.Document\nflerpomaat Document"},
        {57344, "flerpomaat"}, {57602, "Clause de active daucument\nClause"},
        {57605, "Change de printing options\nPage Setup"}, {57631, "Aupe this daucument"},
        {57632, "Eirase de selection\nEirase"}, {57633, "Eirase eiveirything\nEirase Ol"},
        {57636, "Find de speisified text\nFind"}, {57640, "Reipeat de las action\nRepeat"},
        {57641, "Replace speisific text wit different text\nReplace"},
        {57642, "Seilect de entire daucument\nSeilect Ol"},
        {57644, "Reidau de preiviahsly undaune action\nReidau"},
        {57653, "Split de active window intau panes\nSplit"},
        {59136, "EXT"}, {59140, "OVR"}, {59141, "REC"},
        {61184, "Change de window size"}, {61185, "Change de window pausition"},
        {61186, "Reiduce de window toe an icon"}, {61187, "Enlarge de window toe full size"},
        {61188, "Switch toe de next daucument window"}, {61189, "Switch toe de preiviahs daucument window"},
        {61190, "Clause de active window and prompts toe save de daucuments"},
        {61202, "Restaure de window toe normal size"}, {61203, "Activate Task Lis"},
        {61445, "Clause print preiview maude\nCancel Preiview"},
    };
    // data() is read up to its null, so the strings in the table must be null-terminated. A number
    // missing from the table gives an empty string and fails the comparison.
    for (const auto& [number, text] : kept)
        QCOMPARE(QString::fromUtf8(res::find_string(number).value_or("").data()), QString::fromUtf8(text));

    // The toolbar: its order, separators, images and tool tips.
    QMap<QAction*, int> command_of;
    // The toolbar gives back actions only, so this map leads from an action to its command number.
    for (int command : frame()->commands().commands())
        command_of.insert(frame()->commands().action(command), command);
    QList<int> buttons;
    for (QAction* button : frame()->toolBar()->actions()) {
        // Separators count as 0. An action that belongs to no command would give 0 as well and
        // show up as an extra entry in the list.
        buttons.append(button->isSeparator() ? 0 : command_of.value(button));
        QVERIFY(button->isSeparator() || !button->icon().isNull());
    }
    QCOMPARE(buttons, QList<int>({57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664, 32771}));
    QCOMPARE(frame()->toolBar()->iconSize(), QSize(16, 15));

    // The accelerators, and no others.
    const QList<QPair<QString, int>> accelerators{
        {"Ctrl+A", 57601}, {"Ctrl+C", 57634}, {"Ctrl+N", 57600}, {"Ctrl+P", 57607}, {"Ctrl+S", 57603},
        {"Ctrl+V", 57637}, {"Alt+Backspace", 57643}, {"Shift+Del", 57635}, {"F5", 32771}, {"F6", 57680},
        {"Shift+F6", 57681}, {"Ctrl+Ins", 57634}, {"Shift+Ins", 57637}, {"Ctrl+X", 57635}, {"Ctrl+Z", 57643},
        // Beside them, and taking none of theirs.
        {"Ctrl+Y", 57644}, {"Ctrl+Shift+Z", 57644}, {"Ctrl+Shift+A", 57642}, {"Ctrl+F", 57636}, {"F3", 57640},
        {"Ctrl+H", 57641},
    };
    QList<QPair<QString, int>> bound;
    // Gathers each shortcut of each command. The portable form spells keys the same in all
    // languages and on all platforms, so the table can name them as plain text.
    for (int command : frame()->commands().commands())
        for (const QKeySequence& key : frame()->commands().action(command)->shortcuts())
            bound.append({key.toString(QKeySequence::PortableText), command});
    // The commands come in their own order, so both lists are sorted by key before comparing. A
    // key bound twice still fails, because the bound list is then longer than the expected one.
    auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
    auto expected = accelerators;
    std::ranges::sort(expected, by_key);
    std::ranges::sort(bound, by_key);
    QCOMPARE(bound, expected);

    // The status bar: the idle text and the three indicators in order.
    QCOMPARE(frame()->messagePane()->text(), QString("Reddy"));
    QStringList indicators;
    // The labels are empty while their lock is off, so the text each one would show is read from a
    // property.
    for (int indicator : {59137, 59138, 59139})
        indicators.append(frame()->indicatorPane(indicator)->property("indicatorText").toString());
    QCOMPARE(indicators, QStringList({QString::fromUtf8("KAP NâH"), "NUM", "SCRL"}));
    // The message pane, the caret, encoding, line-end and trace fields, the indicators.
    const auto panes = frame()->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(panes.size(), 8);
    QVERIFY(frame()->indicatorPane(59137)->x() < frame()->indicatorPane(59138)->x());
    QVERIFY(frame()->indicatorPane(59138)->x() < frame()->indicatorPane(59139)->x());
}

// Compares the KEYS section of the manual page with the accelerator table, both ways: a bound key
// that is not described fails, and so does a described key that is not bound. No editor is
// started.
void EditorTest::manPageListsEveryKey() {
    QFile page(RARIDEVE_MAN_PAGE);
    QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll());
    const qsizetype keys_at = text.indexOf("\n.SH KEYS\n");
    QVERIFY(keys_at >= 0);
    // The search for the next section starts one character later, so that it does not find the
    // KEYS heading itself.
    const QString keys = text.mid(keys_at, text.indexOf("\n.SH ", keys_at + 1) - keys_at);
    // The keys stand on the line after each ".TP".
    const QRegularExpression heading("\\.TP\\n\\.BR? ([^\\n]+)");
    // Matches any number of modifiers and then a function key, a named key or a single capital.
    // The lookahead keeps the first letter of an ordinary word from counting as a key.
    const QRegularExpression key("(?:(?:Ctrl|Shift|Alt)\\+)*(?:F\\d+|Backspace|Delete|Insert|[A-Z](?![a-z]))");
    QSet<QKeySequence> described;
    for (const auto& line : heading.globalMatch(keys))
        for (const auto& name : key.globalMatch(line.captured(1)))
            described.insert(QKeySequence(name.captured(0), QKeySequence::PortableText));
    // F6 and Shift+F6 move between the panes of a split view, which is never split.
    QSet<QKeySequence> bound;
    for (const auto& accelerator : res::accelerators())
        if (accelerator.command != res::ID_NEXT_PANE && accelerator.command != res::ID_PREV_PANE)
            bound.insert(QKeySequence(QString::fromUtf8(accelerator.key.data(), accelerator.key.size()),
                                      QKeySequence::PortableText));
    QCOMPARE(described, bound);
}

void EditorTest::barsDockAndToggle() {
    start();
    QToolBar* bar = frame()->toolBar();
    QCOMPARE(frame()->toolBarArea(bar), Qt::TopToolBarArea);
    QVERIFY(bar->isMovable() && bar->isFloatable());
    QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
    // The round ends at the top, so the bar is back where it started before the toggles are tried.
    for (Qt::ToolBarArea side : {Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea}) {
        frame()->addToolBar(side, bar);
        QCOMPARE(frame()->toolBarArea(bar), side);
    }

    QAction* tool_bar_item = frame()->commands().action(res::AFX_IDW_TOOLBAR);
    QAction* status_bar_item = frame()->commands().action(res::AFX_IDW_STATUS_BAR);
    QVERIFY(tool_bar_item->isChecked() && status_bar_item->isChecked());
    trigger(res::AFX_IDW_TOOLBAR);
    trigger(res::AFX_IDW_STATUS_BAR);
    // isHidden() reports whether the bar itself was hidden, whatever the state of the window
    // around it, which is what the toggle sets.
    QVERIFY(bar->isHidden() && frame()->statusBar()->isHidden());
    QVERIFY(!tool_bar_item->isChecked() && !status_bar_item->isChecked());
    trigger(res::AFX_IDW_TOOLBAR);
    trigger(res::AFX_IDW_STATUS_BAR);
    QVERIFY(!bar->isHidden() && !frame()->statusBar()->isHidden());
    QVERIFY(tool_bar_item->isChecked() && status_bar_item->isChecked());
}

void EditorTest::lockIndicatorsFollowTheKeys() {
    start();
    activate();
    QLabel* caps = frame()->indicatorPane(res::ID_INDICATOR_CAPS);
    QCOMPARE(caps->text(), QString());
    // Sent to the platform window and not to the view, so that the key takes the way of a real key
    // press. The label is empty before the first press and must be empty again after the second.
    QTest::keyClick(frame()->windowHandle(), Qt::Key_CapsLock);
    QCOMPARE(caps->text(), QString::fromUtf8("KAP NâH"));
    QTest::keyClick(frame()->windowHandle(), Qt::Key_CapsLock);
    QCOMPARE(caps->text(), QString());
    QTest::keyClick(frame()->windowHandle(), Qt::Key_NumLock);
    QCOMPARE(frame()->indicatorPane(res::ID_INDICATOR_NUM)->text(), QString("NUM"));
}

void EditorTest::wordsAndAboutCommands() {
    start();
    QStringList words_titles;
    // Run twice to show that the command opens the dialog again after it has been closed.
    for (int run = 0; run < 2; ++run) {
        // trigger() does not return until the dialog closes. The timer is therefore set first and
        // fires in the dialog's own event loop, where Escape ends it.
        QTimer::singleShot(0, [&words_titles] {
            QTRY_VERIFY(qobject_cast<CWordsDialog*>(QApplication::activeModalWidget()));
            words_titles.append(QApplication::activeModalWidget()->windowTitle());
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        });
        trigger(res::ID_VIEW_WORDS);
    }
    QCOMPARE(words_titles, QStringList({"Wogts Dialog", "Wogts Dialog"}));

    QString about_title;
    QTimer::singleShot(0, [&about_title] {
        QTRY_VERIFY(qobject_cast<CAboutBox*>(QApplication::activeModalWidget()));
        about_title = QApplication::activeModalWidget()->windowTitle();
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
    });
    trigger(res::ID_APP_ABOUT);
    QCOMPARE(about_title, QString("Abaht rarideve"));
}

void EditorTest::redoAndSelectAll() {
    start();
    typeInto("water");
    key(Qt::Key_F5);
    // The undo makes the translation available for redo; the two redo keys are then each tried on
    // the same step.
    key(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(view()->wholeText(), QString("water"));
    key(Qt::CTRL | Qt::Key_Y);
    QCOMPARE(view()->wholeText(), kWater);
    key(Qt::CTRL | Qt::Key_Z);
    key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QCOMPARE(view()->wholeText(), kWater);
    // The last redo has used up the only step, so the command must be disabled again.
    QVERIFY(!frame()->commands().action(res::ID_EDIT_REDO)->isEnabled());

    key(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
    QCOMPARE(view()->textCursor().selectedText(), kWater);
    QVERIFY(frame()->commands().action(res::ID_EDIT_CUT)->isEnabled());
}

void EditorTest::findFindNextAndReplace() {
    start();
    typeInto("een kat, een Kat, een hond");
    QTextCursor caret = view()->textCursor();
    caret.setPosition(0);
    view()->setTextCursor(caret);

    key(Qt::CTRL | Qt::Key_F);
    auto* find = qobject_cast<TemplateDialog*>(QApplication::activeWindow());
    // Assigns and tests in one expression, so the wait goes on until the active window is the
    // dialog. The dialog is not modal: the test goes on using the frame while it is open.
    QTRY_VERIFY((find = qobject_cast<TemplateDialog*>(QApplication::activeWindow())));
    QCOMPARE(find->windowTitle(), QString("Faind"));
    // Two pixels of slack allow for the rounding of odd sizes when the centres are computed.
    QVERIFY((find->frameGeometry().center() - frame()->frameGeometry().center()).manhattanLength() <= 2);
    find->controlAs<QLineEdit>(res::IDC_FIND_WHAT)->setText("kat");
    QTest::mouseClick(find->control(res::IDOK), Qt::LeftButton);
    // In "een kat, een Kat, een hond" the first match starts at 4 and the second at 13.
    QCOMPARE(view()->textCursor().selectionStart(), 4);
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    // The dialog had the focus. F3 goes to the frame and must still know the text sought, although
    // the dialog is now hidden.
    activate();
    key(Qt::Key_F3);  // without regard to case
    QCOMPARE(view()->textCursor().selectionStart(), 13);
    key(Qt::Key_F3);  // round from the start
    QCOMPARE(view()->textCursor().selectionStart(), 4);

    key(Qt::CTRL | Qt::Key_H);
    TemplateDialog* replace = nullptr;
    // The comparison with the first dialog keeps an activation of that one from passing for the
    // new dialog.
    QTRY_VERIFY((replace = qobject_cast<TemplateDialog*>(QApplication::activeWindow())) && replace != find);
    QCOMPARE(replace->controlAs<QLineEdit>(res::IDC_FIND_WHAT)->text(), QString("kat"));
    replace->controlAs<QLineEdit>(res::IDC_REPLACE_WITH)->setText("muis");
    // "kat" at 4 is still selected from the last F3, so one click replaces it and moves on to the
    // next match, "Kat".
    QTest::mouseClick(replace->control(res::IDC_REPLACE), Qt::LeftButton);
    QCOMPARE(view()->wholeText(), QString("een muis, een Kat, een hond"));
    QCOMPARE(view()->textCursor().selectedText(), QString("Kat"));
    replace->controlAs<QLineEdit>(res::IDC_FIND_WHAT)->setText("een");
    replace->controlAs<QLineEdit>(res::IDC_REPLACE_WITH)->setText("de");
    QTest::mouseClick(replace->control(res::IDC_REPLACE_ALL), Qt::LeftButton);
    QCOMPARE(view()->wholeText(), QString("de muis, de Kat, de hond"));
    trigger(res::ID_EDIT_UNDO);  // Reiplais Ol is one step
    QCOMPARE(view()->wholeText(), QString("een muis, een Kat, een hond"));

    replace->controlAs<QLineEdit>(res::IDC_FIND_WHAT)->setText("vogel");
    // The default button looks for a text that is not there. The message is the first prompt of
    // this test, so none of the earlier steps may have asked anything.
    QTest::mouseClick(replace->control(res::IDOK), Qt::LeftButton);
    QCOMPARE(prompts_->texts(), QStringList{"Cannot faind \"vogel\"."});
    QTest::keyClick(replace, Qt::Key_Escape);
}

void EditorTest::contextMenuPeestTranslates() {
    start();
    typeInto("ik ga");
    QApplication::clipboard()->setText("water");
    QStringList items;
    // The menu's own loop blocks sendEvent() below, so its items are read, and the menu closed,
    // from a timer set beforehand.
    QTimer::singleShot(0, [&items, this] {
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QAction* paste = nullptr;
        for (QAction* item : menu->actions()) {
            items.append(item->isSeparator() ? "-" : item->text());
            // Compares the action itself, not its text: the menu must hold the frame's own Peest,
            // so that it shares the enabled state and the translation with the key.
            if (item == frame()->commands().action(res::ID_EDIT_PASTE))
                paste = item;
        }
        menu->close();
        QVERIFY(paste);
        paste->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view()->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view()->viewport(), &event);
    QCOMPARE(items, QStringList({"&Undau\tCtrl+Z", "&Reidau\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Caupy\tCtrl+C",
                                 "&Peest\tCtrl+V", "-", "Seilect &Ol\tCtrl+Shift+A", "-", "&Spelling\tF5"}));
    // "ik ga" is gone altogether. The text widget's own paste would have inserted "water" at the
    // caret, untranslated.
    QCOMPARE(view()->wholeText(), kWater);
}

void EditorTest::titleMarksUnsavedChanges() {
    const QString path = write("water.txt", "water");
    start(open_file(path));
    // The title is checked three times: after opening, after typing, when an asterisk is added at
    // the very end, and after saving, when it goes again.
    QTRY_COMPARE(shownTitle(), QString("water.txt - flerpomaat"));
    typeInto(" koud");
    QTRY_COMPARE(shownTitle(), QString("water.txt - flerpomaat*"));
    trigger(res::ID_FILE_SAVE);
    QTRY_COMPARE(shownTitle(), QString("water.txt - flerpomaat"));
}

void EditorTest::statusBarShowsCaretEncodingAndLineEnds() {
    // The labels are found by object name, so those names have to stay as they are when the status
    // bar changes.
    const auto field = [this](const char* name) {
        return frame()->statusBar()->findChild<QLabel*>(name)->text();
    };
    start();
    QCOMPARE(field("caretPane"), QString("Lain 1, Kol 1"));
    QCOMPARE(field("encodingPane"), QString("UTF-8"));
    QCOMPARE(field("lineEndPane"), QString("LF"));

    start(open_file(write("cp1252.txt", "12 \x80 34\r\n56 78")));
    QCOMPARE(field("encodingPane"), QString("Windows-1252"));
    QCOMPARE(field("lineEndPane"), QString("CR LF"));
    QTextCursor caret = view()->textCursor();
    caret.setPosition(view()->document()->findBlockByNumber(1).position() + 2);
    view()->setTextCursor(caret);
    QCOMPARE(field("caretPane"), QString("Lain 2, Kol 3"));

    // The indicators stay to the right of the new fields.
    QVERIFY(frame()->statusBar()->findChild<QLabel*>("lineEndPane")->x() <
            frame()->indicatorPane(res::ID_INDICATOR_CAPS)->x());
}

void EditorTest::tracePaneShowsWhileAFlagIsOn() {
    // The flags outlive the editor's windows: every test after this one
    // starts with them off.
    const auto all_off = qScopeGuard([] {
        PromptRecorder quiet;
        static_cast<void>(translated("#%-d\n#%-l\n#%-s\n", quiet, nullptr));
    });
    start();
    const QLabel* pane = frame()->statusBar()->findChild<QLabel*>("tracePane");
    QVERIFY(pane);
    QVERIFY(!pane->isVisible());
    // A line such as "#%+s" at the top of the text switches a flag on, and the same with a minus
    // switches it off. F5 runs the translation that acts on it.
    const auto spell = [this](const QString& text) {
        view()->setPlainText(text);
        key(Qt::Key_F5);
    };
    activate();
    spell("#%+s\nwater");
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->text(), QString("TRAIS s"));
    QCOMPARE(pane->toolTip(), QString("Sillabuls an strais: #%-s swiches dem auf"));

    // The s flag is still on from the text before. The pane lists the flags in an order of its
    // own, so d comes before s although it was switched on later.
    spell("#%+d\nwater");
    QCOMPARE(pane->text(), QString("TRAIS d s"));
    QCOMPARE(pane->toolTip(), QString("Rool naims: #%-d swiches dem auf\nSillabuls an strais: #%-s swiches dem auf"));

    // Still on for a file opened later, and in a window made later.
    prompts_->answers.push_back(Answer::No);
    prompts_->file_names.push_back(write("naar.txt", "naar"));
    trigger(res::ID_FILE_OPEN);
    // With the d flag on, the trace is written into the text itself, in front of the translated
    // word.
    QVERIFY(view()->wholeText().contains("[translate(naar)]naah"));
    QVERIFY(pane->isVisible());
    restart();
    // The restart destroyed the old frame with its labels, so the pointer has to be fetched again.
    pane = frame()->statusBar()->findChild<QLabel*>("tracePane");
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->text(), QString("TRAIS d s"));

    activate();
    spell("#%-s\nwater");
    QCOMPARE(pane->text(), QString("TRAIS d"));
    // One text may carry several directives. With s already off, l goes on and d goes off, which
    // leaves l alone.
    spell("#%+l\n#%-d\nwater");
    QCOMPARE(pane->text(), QString("TRAIS l"));
    QCOMPARE(pane->toolTip(), QString("Rool numbâhs: #%-l swiches dem auf"));
    spell("#%-l\nwater");
    QVERIFY(!pane->isVisible());
    QCOMPARE(view()->wholeText(), kWater);

    // The Translation dialog calls the engine itself; the window looks once
    // the Words dialog, which runs it, has closed.
    QTimer::singleShot(0, [] {
        QWidget* words = nullptr;
        QTRY_VERIFY((words = QApplication::activeModalWidget()));
        std::u32string filled = U"#%+s\nnaar ";  // as the dialog fills in an accent form
        static_cast<void>(translate_unicode(filled));
        QTest::keyClick(words, Qt::Key_Escape);
    });
    trigger(res::ID_VIEW_WORDS);
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->text(), QString("TRAIS s"));
}

void EditorTest::windowPlacementSurvivesARestart() {
    start();
    frame()->resize(500, 400);
    frame()->move(40, 30);
    trigger(res::AFX_IDW_TOOLBAR);
    const QRect placed = frame()->geometry();
    // Closing is what writes the placement to the profile, so the size, the position and the
    // hidden toolbar must be set before it.
    QVERIFY(frame()->close());
    const QByteArray profile = read_file(config_->wordFile());
    QVERIFY(profile.contains("[Settings]"));
    QVERIFY(profile.contains("WindowWidth=500"));

    restart();
    QCOMPARE(frame()->geometry().size(), placed.size());
    QCOMPARE(frame()->geometry().topLeft(), placed.topLeft());
    QVERIFY(frame()->toolBar()->isHidden());
    QVERIFY(!frame()->commands().action(res::AFX_IDW_TOOLBAR)->isChecked());
    // The status bar was not touched and acts as a control: the state of each bar is kept
    // separately.
    QVERIFY(!frame()->statusBar()->isHidden());
}

void EditorTest::placementThatCannotBeWrittenIsTold() {
    // A plain file where the configuration folder belongs: no write can succeed.
    write("rarideve", "not a folder");
    start();
    // A placement that cannot be written must not keep the window open, so close() still succeeds
    // and the failure is told in one prompt.
    QVERIFY(frame()->close());
    QCOMPARE(prompts_->prompts.size(), 1);
    QCOMPARE(prompts_->prompts.front().kind, PromptKind::Error);
    QVERIFY2(prompts_->prompts.front().text.startsWith(
                 "The change could not be saved; Rarideve.ini stays as it was.\n"),
             qPrintable(prompts_->prompts.front().text));
    QCOMPARE(read_file(config_->path("rarideve")), QByteArray("not a folder"));
}

void EditorTest::dialogsOpenCentredOverTheFrame() {
    start();
    frame()->resize(700, 500);
    frame()->move(50, 40);
    activate();
    QRect about_place;
    Qt::WindowFlags flags;
    QTimer::singleShot(0, [&] {
        QWidget* about = nullptr;
        QTRY_VERIFY((about = QApplication::activeModalWidget()));
        // The frame geometry takes in the title bar, and both windows are measured that way, so
        // their centres can be compared.
        about_place = about->frameGeometry();
        flags = about->windowFlags();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    trigger(res::ID_APP_ABOUT);
    QVERIFY((about_place.center() - frame()->frameGeometry().center()).manhattanLength() <= 2);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QRect words_place;
    QSize fixed;
    QTimer::singleShot(0, [&] {
        QWidget* words = nullptr;
        QTRY_VERIFY((words = QApplication::activeModalWidget()));
        words_place = words->frameGeometry();
        // A window cannot be resized when its smallest and largest size are equal. Otherwise an
        // invalid size is stored, and the check at the end fails.
        fixed = words->minimumSize() == words->maximumSize() ? words->size() : QSize();
        QTest::keyClick(words, Qt::Key_Escape);
    });
    trigger(res::ID_VIEW_WORDS);
    QVERIFY((words_place.center() - frame()->frameGeometry().center()).manhattanLength() <= 2);
    QVERIFY(fixed.isValid());
}

namespace {

// Whether every pixel of `image` has the same colour.
bool one_colour(const QImage& image) {
    // The conversion drops transparency, so only the visible colour counts. An image with no
    // pixels also gives true, and a grab that yields nothing is thus taken as blank.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.pixel(x, y) != pixels.pixel(0, 0))
                return false;
    return true;
}

}  // namespace

void EditorTest::previewShowsThePagesAndClosesWithItsOwnCommand() {
    // pdf_pages() needs this tool to count the pages of the printed file.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    start();
    frame()->resize(800, 600);
    // Enough lines for three pages.
    view()->setPlainText(QString("watâh\n").repeated(150));
    const QString pdf = config_->path("printed.pdf");
    // The same text goes to a PDF first, to give the number of pages the preview has to match.
    QVERIFY(app_->printService().printTo(*view(), pdf));
    const int printed_pages = pdf_pages(pdf);
    QCOMPARE(printed_pages, 3);

    QAction* close = frame()->commands().action(res::AFX_IDS_PREVIEW_CLOSE);
    QCOMPARE(close->statusTip(), QString("Clause print preiview maude"));
    QCOMPARE(close->toolTip(), QString("Cancel Preiview"));
    // The starting values are chosen to fail: blank is true, the page count 0 and the view a
    // single page. If the timer's code stops early, the checks after the preview notice it.
    struct Seen {
        bool bar_visible = false, close_in_bar = false, pages_visible = false, blank = true;
        int pages = 0;
        QPrintPreviewWidget::ViewMode two_page_mode = QPrintPreviewWidget::SinglePageView;
        QString status;
    } seen;
    QTimer::singleShot(0, [&] {
        QWidget* preview = nullptr;
        QTRY_VERIFY((preview = QApplication::activeModalWidget()));
        // Closed whatever the checks find, so that a failure ends the test.
        const auto closing = qScopeGuard([close] { close->trigger(); });
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        auto* bar = preview->findChild<QToolBar*>();
        auto* pages = preview->findChild<QPrintPreviewWidget*>();
        QVERIFY(bar && pages);
        seen.bar_visible = bar->isVisible();
        seen.close_in_bar = bar->actions().contains(close);
        seen.pages_visible = pages->isVisible();
        // The pages may be made a little after the window appears, so the count is polled for up
        // to two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(pages->pageCount() > 0, 2000);
        seen.pages = pages->pageCount();
        // What the window shows where the pages sit: pages on a ground.
        const QRect area(pages->mapTo(preview, QPoint(0, 0)), pages->size());
        seen.blank = one_colour(preview->grab(area).toImage());
        // The status line shows the prompt of the command under the mouse.
        QStatusTipEvent tip(close->statusTip());
        QApplication::sendEvent(bar, &tip);
        if (const auto* status = preview->findChild<QStatusBar*>())
            seen.status = status->currentMessage();
        const QList<QAction*> commands = bar->actions();
        // The button has no number to be found by here, so it is looked up by its text, with the
        // mnemonic sign included.
        const auto two_pages = std::find_if(commands.begin(), commands.end(),
                                            [](const QAction* each) { return each->text() == "&Two Page"; });
        QVERIFY(two_pages != commands.end());
        (*two_pages)->trigger();
        seen.two_page_mode = pages->viewMode();
    });
    trigger(res::ID_FILE_PRINT_PREVIEW);
    QVERIFY(seen.bar_visible);
    QVERIFY(seen.close_in_bar);
    QVERIFY(seen.pages_visible);
    QCOMPARE(seen.pages, printed_pages);
    QVERIFY(!seen.blank);
    QCOMPARE(seen.status, close->statusTip());
    QCOMPARE(seen.two_page_mode, QPrintPreviewWidget::FacingPagesView);
    // The guard has triggered the close command by now, so no preview window may remain. The
    // choice of two pages must have reached the profile.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(read_file(config_->wordFile()).contains("PreviewPages=2"));
}

void EditorTest::saveAsAndPrintOfferTheDocumentsOwnNames() {
    // The folder must exist before a file is written into it. It is a folder below the fixture's
    // own, so a dialog that opens somewhere else is noticed.
    QVERIFY(QDir(config_->path("")).mkdir("letters"));
    const QString path = write("letters/water.txt", "water");
    start(open_file(path));
    trigger(res::ID_FILE_SAVE_AS);
    QCOMPARE(prompts_->suggestions, QStringList{path});

    // The file dialog that suggestion opens: in the document's folder, on its name.
    QString folder, name;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
        folder = dialog->directory().absolutePath();
        // This is the name of the input in Qt's own file dialog; a dialog drawn by the platform
        // would have no such child.
        name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        dialog->reject();
    });
    // Uses the real prompts, because the recorder shows no dialog. Rejecting the dialog gives an
    // empty name.
    QCOMPARE(UserPrompts().fileName(frame(), FileNamePrompt::SaveAs, path), QString());
    QCOMPARE(folder, config_->path("letters"));
    QCOMPARE(name, QString("water.txt"));

    // The print dialog's printer carries the document's name, which names its PDF file.
    QString document_name;
    QTimer::singleShot(0, [&] {
        QPrintDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())));
        document_name = dialog->printer()->docName();
        // Rejected, so nothing is printed, and cancelling must not bring up a message either.
        dialog->reject();
    });
    trigger(res::ID_FILE_PRINT);
    QCOMPARE(document_name, QString("water.txt"));
    QVERIFY(prompts_->prompts.isEmpty());
}

// What Qt logs meanwhile: nothing, in normal use.
QStringList logged_messages;

void EditorTest::printSetupChangesThePageQuietly() {
    start();
    const QPageLayout before = app_->printService().pageLayout();
    QCOMPARE(before.margins(QPageLayout::Millimeter), QMarginsF(15, 15, 15, 15));
    // A message handler is a plain function pointer, so the lambda cannot capture anything and
    // writes to the list at namespace scope.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged_messages.append(text); });
    logged_messages.clear();
    QString title;
    const auto answer = [&title](bool accept) {
        // The timer fires after answer() has returned, so accept is copied. title is a variable of
        // the slot, which outlives the dialog.
        QTimer::singleShot(0, [&title, accept] {
            QDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())));
            title = dialog->windowTitle();
            // The controls are found by type and position: the only or first combo box, the last
            // radio button, the first spin box. The order in the dialog therefore matters to this
            // test.
            dialog->findChild<QComboBox*>()->setCurrentText("A5");
            dialog->findChildren<QRadioButton*>().last()->setChecked(true);  // Landskaip
            dialog->findChildren<QDoubleSpinBox*>().first()->setValue(20);   // the left margin
            accept ? dialog->accept() : dialog->reject();
        });
    };
    // The same changes are made twice. The first dialog is rejected and must leave the margins at
    // 15, the second is accepted and must apply them.
    answer(false);
    trigger(res::ID_FILE_PRINT_SETUP);
    QCOMPARE(app_->printService().pageLayout().margins(QPageLayout::Millimeter), QMarginsF(15, 15, 15, 15));
    answer(true);
    trigger(res::ID_FILE_PRINT_SETUP);
    // The former handler goes back before the checks, so that messages from a failing check are
    // printed again.
    qInstallMessageHandler(previous);

    QCOMPARE(title, QString("Print Seitup"));
    const QPageLayout after = app_->printService().pageLayout();
    QCOMPARE(after.pageSize().id(), QPageSize::A5);
    QCOMPARE(after.orientation(), QPageLayout::Landscape);
    // The order is left, top, right, bottom. Only the left margin was changed, and turning the
    // page to landscape must not move it to another side.
    QCOMPARE(after.margins(QPageLayout::Millimeter), QMarginsF(20, 15, 15, 15));
    QVERIFY2(logged_messages.isEmpty(), qPrintable(logged_messages.join('\n')));
    QVERIFY(prompts_->prompts.isEmpty());
}

void EditorTest::messageBoxesCarryTheProgramTitle() {
    // An editor that is never started and is not given the recorder, so its prompts are the real
    // message boxes.
    const CRarideveApp app(CommandLineInfo{});
    QString title;
    QTimer::singleShot(0, [&title] {
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())));
        title = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(app.prompts().ask(nullptr, AnswerSet::YesNoCancel, "Save changes to water.txt?"), Answer::No);
    QCOMPARE(title, QString("flerpomaat"));
}

// Makes the QApplication that the widgets need before the first slot runs.
QTEST_MAIN(EditorTest)
#include "editor_test.moc"
