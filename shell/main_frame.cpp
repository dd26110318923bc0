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
#include "words_dialog.h"

CMainFrame::CMainFrame(CWordsDialog& words_dialog)
    : DocumentWindow(resource_string), words_dialog_(words_dialog) {}

bool CMainFrame::OnCreate() {
    createActions();
    QToolBar* bar = createToolBar();
    if (!bar)
        return false;
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    setToolBar(bar);
    const QList<Indicator> indicators{
        {res::ID_INDICATOR_CAPS, resource_string(res::ID_INDICATOR_CAPS), LockKey::Caps},
        {res::ID_INDICATOR_NUM, resource_string(res::ID_INDICATOR_NUM), LockKey::Num},
        {res::ID_INDICATOR_SCRL, resource_string(res::ID_INDICATOR_SCRL), LockKey::Scroll},
    };
    createStatusBar(resource_string(res::AFX_IDS_IDLEMESSAGE), indicators);
    createStatusFields();
    setWindowIcon(resource_icon(res::IDR_MAINFRAME));
    return true;
}

void CMainFrame::createActions() {
    QMenu* file_menu = nullptr;
    for (const auto& popup : res::main_menu()) {
        QMenu* shown = menuBar()->addMenu(from_resource_text(popup.text));
        for (const auto& item : popup.items) {
            if (item.kind == res::MenuItemKind::Separator) {
                shown->addSeparator();
                continue;
            }
            QAction* action = commands().action(item.command);
            action->setText(from_resource_text(item.text));
            shown->addAction(action);
            if (item.command == res::ID_FILE_MRU_FIRST)
                file_menu = shown;
        }
    }
    for (const auto& accelerator : res::accelerators())
        commands().addKeys(accelerator.command,
                           QKeySequence(from_resource_text(accelerator.key), QKeySequence::PortableText));
    // Every command's keys work anywhere in the window, menu or not.
    for (int command : commands().commands())
        addAction(commands().action(command));

    QList<QAction*> recent_items;
    for (int i = 0; i < res::kRecentFiles; ++i)
        recent_items.append(commands().action(res::ID_FILE_MRU_FIRST + i));
    if (file_menu)
        setRecentFileItems(file_menu, recent_items);
}

QToolBar* CMainFrame::createToolBar() {
    const auto layout = res::read_toolbar_record(res::toolbar_record());
    if (!layout)
        return nullptr;
    const QPixmap images = resource_picture(res::IDB_TOOLBAR_IMAGES);
    const auto buttons = std::ranges::count_if(layout->entries, [](int entry) { return entry != 0; });
    if (images.isNull() || images.width() < buttons * layout->button_width)
        return nullptr;

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setIconSize(QSize(layout->button_width, layout->button_height));
    int image = 0;
    for (int entry : layout->entries) {
        if (entry == 0) {
            bar->addSeparator();
            continue;
        }
        QPixmap picture = images.copy(image++ * layout->button_width, 0, layout->button_width, layout->button_height);
        // The pictures' light gray is the button face: let the bar show through.
        picture.setMask(picture.createMaskFromColor(QColor(192, 192, 192)));
        QAction* action = commands().action(entry);
        action->setIcon(QIcon(picture));
        bar->addAction(action);
    }
    return bar;
}

void CMainFrame::createStatusFields() {
    // Left of the lock indicators, in reading order, after the message pane.
    int place = 1;
    for (QLabel** pane : {&caret_pane_, &encoding_pane_, &line_end_pane_}) {
        *pane = new QLabel(statusBar());
        (*pane)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        (*pane)->setContentsMargins(4, 0, 4, 0);
        (*pane)->setAlignment(Qt::AlignCenter);
        statusBar()->insertPermanentWidget(place++, *pane);
    }
    caret_pane_->setObjectName(QStringLiteral("caretPane"));
    encoding_pane_->setObjectName(QStringLiteral("encodingPane"));
    line_end_pane_->setObjectName(QStringLiteral("lineEndPane"));
    showCaret(1, 1);
    showFormat(DocumentFormat{});
}

void CMainFrame::showCaret(int line, int column) {
    caret_pane_->setText(QStringLiteral("Lain %1, Kol %2").arg(line).arg(column));
}

void CMainFrame::showFormat(const DocumentFormat& format) {
    encoding_pane_->setText(format.encoding == FileEncoding::Utf8 ? QStringLiteral("UTF-8")
                                                                  : QStringLiteral("Windows-1252"));
    line_end_pane_->setText(format.crlf ? QStringLiteral("CR LF") : QStringLiteral("LF"));
}

void CMainFrame::OnWords() {
    words_dialog_.doModal();
}
