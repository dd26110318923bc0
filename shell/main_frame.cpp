// Creating the frame's bars, and the Words command.
#include "main_frame.h"

#include <QToolBar>
#include <array>

#include "resource_ids.h"
#include "resource_loader.h"

namespace {

constexpr std::array kIndicators{
    res::ID_SEPARATOR,
    res::ID_INDICATOR_CAPS,
    res::ID_INDICATOR_NUM,
    res::ID_INDICATOR_SCRL,
};

std::function<void()>& words_dialog() {
    static std::function<void()> run_modal;
    return run_modal;
}

}  // namespace

bool CMainFrame::onCreate() {
    if (!DocumentWindow::onCreate())
        return false;
    QToolBar* bar = createToolBar(res::toolbar_record(), resource_picture(res::IDB_TOOLBAR_IMAGES));
    if (!bar)
        return false;
    if (!createStatusBar(kIndicators, resource_string(res::AFX_IDS_IDLEMESSAGE)))
        return false;
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, bar);
    return true;
}

void CMainFrame::bindCommands(CommandTable& commands) {
    DocumentWindow::bindCommands(commands);
    commands.bind(res::ID_VIEW_WORDS, [this] { onWords(); });
}

void CMainFrame::setWordsDialog(std::function<void()> run_modal) {
    words_dialog() = std::move(run_modal);
}

void CMainFrame::onWords() {
    if (words_dialog())
        words_dialog()();
}
