// The frame's actions, menus, bars and status fields from the resource
// tables, and the Words command.
#include "main_frame.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "document_format.h"
#include "frame_resources.h"
#include "resource_ids.h"
#include "resource_loader.h"
#include "translation.h"
#include "words_dialog.h"

// Builds the window's interface by turning numbered table entries into actions, then keeps the
// status fields current. A command number is the common key: the menus, toolbar and shortcuts all
// fetch their QAction from commands() by it, so text, icon and enabled state are shared. OnCreate
// has to run before any of the show methods, because it leads to the labels they write to. After
// that, the application pushes caret and format changes in, while the trace flags arrive through a
// signal from TraceFlagsWatch.
CMainFrame::CMainFrame(CWordsDialog& words_dialog, UserPrompts& prompts)
    : DocumentWindow(resource_string), words_dialog_(words_dialog), prompts_(prompts) {}

// Returns false when the toolbar can't be built. That exit comes before createStatusFields, so the
// four pane pointers are still null then and no show method may be called.
bool CMainFrame::OnCreate() {
    createActions();
    QToolBar* bar = createToolBar();
    if (!bar)
        return false;
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    setToolBar(bar);
    // Each entry pairs an indicator's number and text with a pointer to the LockState member that
    // holds its state.
    const QList<Indicator> indicators{
        {res::ID_INDICATOR_CAPS, resource_string(res::ID_INDICATOR_CAPS), &LockState::caps},
        {res::ID_INDICATOR_NUM, resource_string(res::ID_INDICATOR_NUM), &LockState::num},
        {res::ID_INDICATOR_SCRL, resource_string(res::ID_INDICATOR_SCRL), &LockState::scroll},
    };
    createStatusBar(resource_string(res::AFX_IDS_IDLEMESSAGE), indicators);
    createStatusFields();
    setWindowIcon(resource_icon(res::IDR_MAINFRAME));
    return true;
}

void CMainFrame::createActions() {
    // With kRecentFiles at 4 these are commands 57616 to 57619, the same range connectCommands
    // hooks up.
    QList<QAction*> recent_items;
    for (int i = 0; i < res::kRecentFiles; ++i)
        recent_items.append(commands().action(res::ID_FILE_MRU_FIRST + i));
    for (const auto& popup : res::main_menu()) {
        QMenu* shown = menuBar()->addMenu(from_resource_text(popup.text));
        for (const auto& item : popup.items) {
            if (item.kind == res::MenuItemKind::Separator) {
                shown->addSeparator();
                continue;
            }
            QAction* action = commands().action(item.command);
            action->setText(from_resource_text(item.text));
            // The recent files' placeholder makes room for all of them.
            if (item.command == res::ID_FILE_MRU_FIRST)
                shown->addActions(recent_items);
            else
                shown->addAction(action);
        }
    }
    // PortableText makes Qt read names such as "Ctrl+A" the same way whatever the user's language.
    for (const auto& accelerator : res::accelerators())
        commands().addKeys(accelerator.command,
                           QKeySequence(from_resource_text(accelerator.key), QKeySequence::PortableText));
    // Every command's keys work anywhere in the window, menu or not.
    for (int command : commands().commands())
        addAction(commands().action(command));
    setRecentFileItems(recent_items);
}

QToolBar* CMainFrame::createToolBar() {
    const auto layout = res::read_toolbar_record(res::toolbar_record());
    if (!layout)
        return nullptr;
    const QSize button_size(layout->button_width, layout->button_height);
    // Separators are stored as 0 and have no picture, so entries 5, 0, 7 ask for two icons.
    const auto buttons = std::ranges::count_if(layout->entries, [](int entry) { return entry != 0; });
    const QList<QIcon> images = resource_button_icons(res::IDB_TOOLBAR_IMAGES, button_size, int(buttons));
    if (images.isEmpty())
        return nullptr;

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setIconSize(button_size);
    int image = 0;
    // The image index advances only for buttons: with entries 5, 0, 7, command 7 takes images[1],
    // not images[2]. The list must therefore hold an icon for each nonzero entry.
    for (int entry : layout->entries) {
        if (entry == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = commands().action(entry);
        action->setIcon(images[image++]);
        bar->addAction(action);
    }
    return bar;
}

// Needs the status bar from createStatusBar, whose message pane keeps index 0.
void CMainFrame::createStatusFields() {
    // Left of the lock indicators, in reading order, after the message pane.
    int place = 1;
    // Looping over the addresses of the members lets one body create and store all three labels,
    // at indexes 1, 2 and 3.
    for (QLabel** pane : {&caret_pane_, &encoding_pane_, &line_end_pane_}) {
        *pane = new QLabel(statusBar());
        frame_status_pane(**pane);
        statusBar()->insertPermanentWidget(place++, *pane);
    }
    // Beside the lock keys, the other switches that stay on.
    trace_pane_ = new QLabel(statusBar());
    frame_status_pane(*trace_pane_);
    // The loop has left place at 4, directly after the line-end field.
    statusBar()->insertPermanentWidget(place, trace_pane_);
    trace_pane_->setObjectName(QStringLiteral("tracePane"));
    caret_pane_->setObjectName(QStringLiteral("caretPane"));
    encoding_pane_->setObjectName(QStringLiteral("encodingPane"));
    line_end_pane_->setObjectName(QStringLiteral("lineEndPane"));
    // Gives the fields a first text, since later updates come only when something changes.
    showCaret(1, 1);
    showFormat(DocumentFormat{});
    connect(&TraceFlagsWatch::instance(), &TraceFlagsWatch::changed, this, &CMainFrame::showTraceFlags);
    // The signal reports changes only, so flags already on are fetched here.
    showTraceFlags(TraceFlagsWatch::instance().flags());
}

// Both numbers count from 1; the caller adds 1 to Qt's zero-based block and position.
void CMainFrame::showCaret(int line, int column) {
    caret_pane_->setText(QStringLiteral("Lain %1, Kol %2").arg(line).arg(column));
}

void CMainFrame::showFormat(const DocumentFormat& format) {
    encoding_pane_->setText(format.encoding == FileEncoding::Utf8 ? QStringLiteral("UTF-8")
                                                                  : QStringLiteral("Windows-1252"));
    line_end_pane_->setText(format.crlf ? QStringLiteral("CR LF") : QStringLiteral("LF"));
}

// With rules and syllables on, the field reads "TRAIS d s" and its tooltip has two lines.
void CMainFrame::showTraceFlags(const TraceFlags& flags) {
    struct Shown {
        bool on;
        QString letter;
        QString tip;
    };
    const Shown shown[] = {
        {flags.rules, QStringLiteral("d"), QStringLiteral("Rool naims: #%-d swiches dem auf")},
        {flags.lines, QStringLiteral("l"), QStringLiteral("Rool numbâhs: #%-l swiches dem auf")},
        {flags.syllables, QStringLiteral("s"), QStringLiteral("Sillabuls an strais: #%-s swiches dem auf")},
    };
    QStringList letters{QStringLiteral("TRAIS")};
    QStringList tips;
    for (const Shown& flag : shown) {
        if (!flag.on)
            continue;
        letters.append(flag.letter);
        tips.append(flag.tip);
    }
    trace_pane_->setText(letters.join(u' '));
    trace_pane_->setToolTip(tips.join(u'\n'));
    // Tests tips rather than letters, because letters always holds the "TRAIS" heading and is
    // never empty.
    trace_pane_->setVisible(!tips.isEmpty());
}

void CMainFrame::OnWords() {
    words_dialog_.doModal(prompts_);
    // The Translation dialog translates too, directives and all.
    TraceFlagsWatch::instance().look();
}
