// The main window: the edit view, the toolbar docked at the top (movable to
// any side and floatable), the status bar with "Reddy" and the Caps, Num and
// Scroll Lock indicators, and the "Wogts..." command.
#pragma once

#include <functional>

#include "document_window.h"

class CMainFrame : public DocumentWindow {
    Q_OBJECT
public:
    bool onCreate() override;
    void bindCommands(CommandTable& commands) override;

    // "Wogts..." runs what is set here: the Words dialog, modally.
    static void setWordsDialog(std::function<void()> run_modal);
    void onWords();
};
