// Start-up in its fixed order, and the About box.
#include "rarideve_app.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "about_box.h"
#include "command_table.h"
#include "file_document.h"
#include "main_frame.h"
#include "page_layout_dialog.h"
#include "rarideve_doc.h"
#include "rarideve_view.h"
#include "resource_ids.h"
#include "resource_loader.h"
#include "splash_dialogs.h"
#include "user_prompts.h"
#include "word_file.h"
#include "words_dialog.h"

namespace {

constexpr int kSplashScreens = 6;

// Lets the splash reach the screen and paint before the thread blocks.
void draw_now(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (window.windowHandle() && !window.windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    window.repaint();
    QCoreApplication::processEvents();
}

// A message as one line of standard error: its lines joined by ": ", each
// line but the last without its full stop.
QString one_line(const QString& message) {
    QStringList lines = message.split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].endsWith(u'.'))
            lines[i].chop(1);
    return lines.join(QStringLiteral(": "));
}

// Printing from the command line has nobody to answer a message box: what
// it has to say goes to standard error, and every question is cancelled.
class StandardErrorReport : public UserPrompts {
public:
    Answer answer(QWidget*, const Prompt& prompt) override {
        const QByteArray line = one_line(prompt.text).toLocal8Bit();
        std::fprintf(stderr, "rarideve: %s\n", line.constData());
        return Answer::Cancel;
    }
    QString fileName(QWidget*, FileNamePrompt, const QString&) override { return {}; }
};

}  // namespace

CRarideveApp::CRarideveApp(CommandLineInfo command_line)
    : DocumentApplication(resource_string(res::AFX_IDS_APP_TITLE)),
      command_line_(std::move(command_line)),
      hooks_{[] { return std::rand() % kSplashScreens; },
             [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }} {}

UiResult<CRarideveApp::StartOutcome> CRarideveApp::initInstance() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    auto splash = make_splash(hooks_.draw());
    draw_now(*splash);
    // The pause blocks: nothing is handled meanwhile, the splash stays.
    hooks_.pause(kSplashPause);

    loadProfile(user_word_file_path(), res::kRecentFiles);
    install_user_word_loader(user_word_file_path());
    connect(this, &DocumentApplication::mainFrameCreated, this, &CRarideveApp::connectCommands);
    if (command_line_.prints()) {
        standard_error_ = std::make_unique<StandardErrorReport>();
        setPrompts(*standard_error_);
    }

    splash.reset();
    return runCommandLine(command_line_);
}

// Every command's action to the handler that runs it, and the enabling of
// the edit commands, in one place.
void CRarideveApp::connectCommands() {
    auto* frame = static_cast<CMainFrame*>(mainFrame());
    auto* view = static_cast<CRarideveView*>(this->view());
    CommandTable& commands = frame->commands();

    commands.connectTo(res::ID_FILE_NEW, this, &CRarideveApp::onFileNew);
    commands.connectTo(res::ID_FILE_OPEN, this, &CRarideveApp::onFileOpen);
    commands.connectTo(res::ID_FILE_SAVE, this, &CRarideveApp::onFileSave);
    commands.connectTo(res::ID_FILE_SAVE_AS, this, &CRarideveApp::onFileSaveAs);
    commands.connectTo(res::ID_FILE_PRINT, this, &CRarideveApp::onFilePrint);
    commands.connectTo(res::ID_FILE_PRINT_DIRECT, this, &CRarideveApp::onFilePrintDirect);
    commands.connectTo(res::ID_FILE_PRINT_PREVIEW, this, &CRarideveApp::onFilePrintPreview);
    commands.connectTo(res::ID_FILE_PRINT_SETUP, this, &CRarideveApp::OnFilePrintSetup);
    for (int i = 0; i < res::kRecentFiles; ++i)
        commands.connectTo(res::ID_FILE_MRU_FIRST + i, this, [this, i] { onOpenRecentFile(i); });
    commands.connectTo(res::ID_APP_EXIT, frame, &QWidget::close);
    commands.connectTo(res::ID_APP_ABOUT, this, &CRarideveApp::OnAppAbout);

    commands.connectTo(res::ID_EDIT_UNDO, view, &QPlainTextEdit::undo);
    commands.connectTo(res::ID_EDIT_REDO, view, &QPlainTextEdit::redo);
    commands.connectTo(res::ID_EDIT_CUT, view, &QPlainTextEdit::cut);
    commands.connectTo(res::ID_EDIT_COPY, view, &QPlainTextEdit::copy);
    commands.connectTo(res::ID_EDIT_PASTE, view, &CRarideveView::OnEditPaste);
    commands.connectTo(res::ID_EDIT_SELECT_ALL, view, &QPlainTextEdit::selectAll);
    commands.connectTo(res::ID_EDIT_FIND, view, &CRarideveView::OnEditFind);
    commands.connectTo(res::ID_EDIT_REPEAT, view, &CRarideveView::OnEditRepeat);
    commands.connectTo(res::ID_EDIT_REPLACE, view, &CRarideveView::OnEditReplace);
    commands.connectTo(res::ID_EDIT_SPELLING, view, &CRarideveView::OnSpelling);
    commands.connectTo(res::ID_VIEW_WORDS, frame, &CMainFrame::OnWords);
    frame->connectBarToggles(commands.action(res::AFX_IDW_TOOLBAR), commands.action(res::AFX_IDW_STATUS_BAR));

    // The edit view's own enabling: Undau and Reidau while there is a step,
    // Cut and Caupy while text is selected, Peest while the clipboard holds text.
    const auto enable = [&commands](int command) {
        return [action = commands.action(command)](bool on) { action->setEnabled(on); };
    };
    const auto clipboard_has_text = [] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && data->hasText();
    };
    connect(view->document(), &QTextDocument::undoAvailable, frame, enable(res::ID_EDIT_UNDO));
    connect(view->document(), &QTextDocument::redoAvailable, frame, enable(res::ID_EDIT_REDO));
    connect(view, &QPlainTextEdit::copyAvailable, frame, enable(res::ID_EDIT_CUT));
    connect(view, &QPlainTextEdit::copyAvailable, frame, enable(res::ID_EDIT_COPY));
    connect(QApplication::clipboard(), &QClipboard::dataChanged, frame,
            [paste = enable(res::ID_EDIT_PASTE), clipboard_has_text] { paste(clipboard_has_text()); });
    enable(res::ID_EDIT_UNDO)(view->document()->isUndoAvailable());
    enable(res::ID_EDIT_REDO)(view->document()->isRedoAvailable());
    enable(res::ID_EDIT_CUT)(view->textCursor().hasSelection());
    enable(res::ID_EDIT_COPY)(view->textCursor().hasSelection());
    enable(res::ID_EDIT_PASTE)(clipboard_has_text());

    // Right-click offers the same commands, so Peest translates there too;
    // 0 stands for a separator.
    for (int command : {res::ID_EDIT_UNDO, res::ID_EDIT_REDO, 0, res::ID_EDIT_CUT, res::ID_EDIT_COPY,
                        res::ID_EDIT_PASTE, 0, res::ID_EDIT_SELECT_ALL, 0, res::ID_EDIT_SPELLING}) {
        if (command)
            view->addAction(commands.action(command));
        else
            view->addAction(QString())->setSeparator(true);
    }

    // The title's mark of unsaved changes, the caret, encoding and line ends.
    // Queued: replacing the whole text passes through "modified" on its way
    // to the flag's final state, which is the one to show.
    connect(
        view->document(), &QTextDocument::modificationChanged, frame,
        [frame, view] { frame->setWindowModified(view->document()->isModified()); }, Qt::QueuedConnection);
    connect(view, &QPlainTextEdit::cursorPositionChanged, frame, [frame, view] {
        const QTextCursor caret = view->textCursor();
        frame->showCaret(caret.blockNumber() + 1, caret.positionInBlock() + 1);
    });
    connect(document(), &FileDocument::titleChanged, frame, [frame, this] { frame->showFormat(document()->format()); });

    QAction* close_preview = commands.action(res::AFX_IDS_PREVIEW_CLOSE);
    close_preview->setText(QStringLiteral("&Clause"));
    printService().setPreviewClose(close_preview);
}

std::unique_ptr<DocumentWindow> CRarideveApp::createFrame() {
    return std::make_unique<CMainFrame>(theWordsDialog(), prompts());
}

std::unique_ptr<FileDocument> CRarideveApp::createDocument(UserPrompts& prompts) {
    return std::make_unique<CRarideveDoc>(prompts);
}

TextView* CRarideveApp::createView(UserPrompts& prompts) {
    return new CRarideveView(prompts);
}

void CRarideveApp::OnFilePrintSetup() {
    PageLayoutDialog dialog(printService().pageLayout(), mainFrame());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (auto changed = printService().setPageLayout(dialog.pageLayout()); !changed)
        prompts().message(mainFrame(), PromptKind::Error, changed.message());
}

void CRarideveApp::OnAppAbout() {
    CAboutBox about(mainFrame());
    about.doModal();
}
