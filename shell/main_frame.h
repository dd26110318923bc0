// The main window: the edit view, the toolbar docked at the top (movable to
// any side and floatable), the status bar with "Reddy", the caret's line and
// column, the document's encoding and line ends, the trace flags while any
// is on, and the Caps, Num and Scroll Lock indicators, and the "Wogts..."
// command. Every command's action is
// made here from the resource tables, with its menu text and keys.
#pragma once

#include "document_window.h"
#include "translate.h"

class CWordsDialog;
class QLabel;
class UserPrompts;
struct DocumentFormat;

class CMainFrame : public DocumentWindow {
    Q_OBJECT
public:
    CMainFrame(CWordsDialog& words_dialog, UserPrompts& prompts);

    bool OnCreate() override;
    void OnWords();

    void showCaret(int line, int column);
    void showFormat(const DocumentFormat& format);
    // Shown while any flag is on, with the directives that switch them off.
    void showTraceFlags(const TraceFlags& flags);

private:
    void createActions();
    QToolBar* createToolBar();
    void createStatusFields();

    CWordsDialog& words_dialog_;
    UserPrompts& prompts_;  // the application's, which outlives this window
    QLabel* caret_pane_ = nullptr;
    QLabel* encoding_pane_ = nullptr;
    QLabel* line_end_pane_ = nullptr;
    QLabel* trace_pane_ = nullptr;
};
