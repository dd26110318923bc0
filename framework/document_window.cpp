// Building the frame from its resources, and its bars, title and drops.
#include "document_window.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

#include "lock_keys.h"
#include "recent_files.h"
#include "resource_ids.h"
#include "resource_loader.h"
#include "text_view.h"

DocumentWindow::DocumentWindow() {
    setAcceptDrops(true);
}

DocumentWindow::~DocumentWindow() = default;

bool DocumentWindow::onCreate() {
    if (!loadMenu(res::main_menu()))
        return false;
    loadAccelerators(res::accelerators());
    setWindowIcon(resource_icon(res::IDR_MAINFRAME));
    return true;
}

bool DocumentWindow::loadMenu(std::span<const res::MenuPopup> menu) {
    for (const auto& popup : menu) {
        QMenu* shown = menuBar()->addMenu(from_resource_text(popup.text));
        for (const auto& item : popup.items) {
            if (item.kind == res::MenuItemKind::Separator) {
                shown->addSeparator();
                continue;
            }
            QAction* action = commands_.action(item.command);
            action->setText(from_resource_text(item.text));
            shown->addAction(action);
            if (item.command == res::ID_FILE_MRU_FIRST)
                file_menu_ = shown;
        }
    }
    // Every command's keys work anywhere in the window, menu or not.
    for (int command : commands_.commands())
        addAction(commands_.action(command));
    return !menu.empty();
}

void DocumentWindow::loadAccelerators(std::span<const res::Accelerator> accelerators) {
    for (const auto& accelerator : accelerators) {
        const QKeySequence key(from_resource_text(accelerator.key), QKeySequence::PortableText);
        QAction* action = commands_.action(accelerator.command);
        commands_.addKeys(accelerator.command, key);
        addAction(action);
    }
}

QToolBar* DocumentWindow::createToolBar(std::span<const std::uint8_t> record, const QPixmap& images) {
    const auto layout = res::read_toolbar_record(record);
    if (!layout)
        return nullptr;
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
        QAction* action = commands_.action(entry);
        action->setIcon(QIcon(picture));
        bar->addAction(action);
    }
    tool_bar_ = bar;
    return bar;
}

bool DocumentWindow::createStatusBar(std::span<const int> indicators, const QString& idle_text) {
    QStatusBar* bar = statusBar();
    for (int indicator : indicators) {
        if (indicator == res::ID_SEPARATOR) {
            // A normal widget, which the bar hides while a prompt shows.
            message_pane_ = new QLabel(idle_text, bar);
            bar->addWidget(message_pane_, 1);
            continue;
        }
        const QString text = resource_string(indicator);
        if (text.isEmpty())
            return false;
        auto* pane = new QLabel(text, bar);
        pane->setObjectName(QStringLiteral("indicator%1").arg(indicator));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->sizeHint().width());
        pane->setProperty("indicatorText", text);
        bar->addPermanentWidget(pane);
        indicator_panes_.insert(indicator, pane);
    }
    lock_keys_ = new LockKeyMonitor(this);
    connect(lock_keys_, &LockKeyMonitor::changed, this, &DocumentWindow::showLockState);
    showLockState(lock_keys_->state());
    return true;
}

QLabel* DocumentWindow::indicatorPane(int indicator) const {
    return indicator_panes_.value(indicator);
}

void DocumentWindow::showLockState(const LockState& state) {
    // A pane shows its text while its key is on and stays blank otherwise.
    const auto show = [this](int indicator, bool on) {
        if (QLabel* pane = indicatorPane(indicator))
            pane->setText(on ? pane->property("indicatorText").toString() : QString());
    };
    show(res::ID_INDICATOR_CAPS, state.caps);
    show(res::ID_INDICATOR_NUM, state.num);
    show(res::ID_INDICATOR_SCRL, state.scroll);
}

void DocumentWindow::bindCommands(CommandTable& commands) {
    QAction* tool_bar_toggle = commands.action(res::AFX_IDW_TOOLBAR);
    QAction* status_bar_toggle = commands.action(res::AFX_IDW_STATUS_BAR);
    tool_bar_toggle->setCheckable(true);
    status_bar_toggle->setCheckable(true);
    commands.bind(res::AFX_IDW_TOOLBAR, [this] { toggleToolBar(); });
    commands.bind(res::AFX_IDW_STATUS_BAR, [this] { toggleStatusBar(); });
    commands.setEnabled(res::AFX_IDW_TOOLBAR, tool_bar_ != nullptr);
    tool_bar_toggle->setChecked(tool_bar_ && !tool_bar_->isHidden());
    status_bar_toggle->setChecked(!statusBar()->isHidden());
    if (tool_bar_)
        connect(tool_bar_, &QToolBar::visibilityChanged, tool_bar_toggle, [this, tool_bar_toggle] {
            tool_bar_toggle->setChecked(!tool_bar_->isHidden());
        });
}

void DocumentWindow::toggleToolBar() {
    tool_bar_->setHidden(!tool_bar_->isHidden());
    commands_.action(res::AFX_IDW_TOOLBAR)->setChecked(!tool_bar_->isHidden());
}

void DocumentWindow::toggleStatusBar() {
    statusBar()->setHidden(!statusBar()->isHidden());
    commands_.action(res::AFX_IDW_STATUS_BAR)->setChecked(!statusBar()->isHidden());
}

void DocumentWindow::setView(TextView* view) {
    setCentralWidget(view);
    view->setCommandKeys(commands_.allKeys());
    connect(view, &TextView::filesDropped, this, &DocumentWindow::filesDropped);
}

void DocumentWindow::showDocumentTitle(const QString& document_title) {
    setWindowTitle(document_title + QStringLiteral(" - ") + program_title_);
}

void DocumentWindow::showRecentFiles(const QStringList& paths) {
    if (!file_menu_)
        return;
    QAction* first = commands_.action(res::ID_FILE_MRU_FIRST);
    const QList<QAction*> items = file_menu_->actions();
    const qsizetype place = items.indexOf(first);
    if (!recent_files_end_ && place >= 0 && place + 1 < items.size())
        recent_files_end_ = items[place + 1];
    for (int command = res::ID_FILE_MRU_FIRST; command <= res::ID_FILE_MRU_LAST; ++command)
        if (commands_.has(command))
            file_menu_->removeAction(commands_.action(command));

    if (paths.isEmpty()) {
        first->setText(QStringLiteral("Recent File"));
        commands_.setEnabled(res::ID_FILE_MRU_FIRST, false);
        file_menu_->insertAction(recent_files_end_, first);
        return;
    }
    for (int i = 0; i < paths.size() && res::ID_FILE_MRU_FIRST + i <= res::ID_FILE_MRU_LAST; ++i) {
        const int command = res::ID_FILE_MRU_FIRST + i;
        QAction* entry = commands_.action(command);
        entry->setText(RecentFileList::menuText(i, paths[i]));
        commands_.setEnabled(command, true);
        file_menu_->insertAction(recent_files_end_, entry);
    }
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (close_guard_ && !close_guard_()) {
        event->ignore();
        return;
    }
    event->accept();
}

void DocumentWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_local_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DocumentWindow::dropEvent(QDropEvent* event) {
    const QStringList files = dropped_local_files(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(files);
}
