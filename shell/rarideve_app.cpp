// Start-up in its fixed order, and the About box.
#include "rarideve_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "about_box.h"
#include "command_table.h"
#include "main_frame.h"
#include "rarideve_doc.h"
#include "rarideve_view.h"
#include "resource_ids.h"
#include "resource_loader.h"
#include "splash_dialogs.h"
#include "user_prompts.h"
#include "word_file.h"
#include "words_dialog.h"

namespace {

constexpr int kRecentFiles = 4;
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

// Printing from the command line has nobody to answer a message box.
void report_on_standard_error() {
    UserPrompts::setResponder({[](const Prompt& prompt) {
                                   const QByteArray line = one_line(prompt.text).toLocal8Bit();
                                   std::fprintf(stderr, "rarideve: %s\n", line.constData());
                                   return Answer::Cancel;
                               },
                               [](FileNamePrompt, const QString&) { return QString(); }});
}

}  // namespace

CRarideveApp::CRarideveApp(CommandLineInfo command_line)
    : command_line_(std::move(command_line)),
      hooks_{[] { return std::rand() % kSplashScreens; },
             [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }} {}

UiResult<CRarideveApp::StartOutcome> CRarideveApp::initInstance() {
    UserPrompts::setTitle(resource_string(res::AFX_IDS_APP_TITLE));
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    auto splash = make_splash(hooks_.draw());
    draw_now(*splash);
    // The pause blocks: nothing is handled meanwhile, the splash stays.
    hooks_.pause(kSplashPause);

    loadProfile(user_word_file_path(), kRecentFiles);
    install_user_word_loader(user_word_file_path());
    CMainFrame::setWordsDialog([] { theWordsDialog().doModal(); });
    setDocumentTemplate({
        resource_string(res::IDR_MAINFRAME),
        [] { return std::make_unique<CRarideveDoc>(); },
        [] { return std::make_unique<CMainFrame>(); },
        [] { return new CRarideveView; },
    });
    if (command_line_.prints())
        report_on_standard_error();

    splash.reset();
    return runCommandLine(command_line_);
}

void CRarideveApp::bindCommands(CommandTable& commands) {
    DocumentApplication::bindCommands(commands);
    commands.bind(res::ID_APP_ABOUT, [this] { onAppAbout(); });
}

void CRarideveApp::onAppAbout() {
    CAboutBox about(mainFrame());
    about.doModal();
}
