// The frame's bars, title, recent files, drops and placement.
#include "document_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "lock_keys.h"
#include "profile_file.h"
#include "recent_files.h"
#include "text_view.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kLeft = QStringLiteral("WindowLeft");
const QString kTop = QStringLiteral("WindowTop");
const QString kWidth = QStringLiteral("WindowWidth");
const QString kHeight = QStringLiteral("WindowHeight");
const QString kMaximized = QStringLiteral("WindowMaximized");
const QString kToolBar = QStringLiteral("ToolBar");
const QString kStatusBar = QStringLiteral("StatusBar");
constexpr int kUnset = -1;

}  // namespace

DocumentWindow::DocumentWindow(CommandTable::CommandStrings command_strings) : commands_(std::move(command_strings)) {
    setAcceptDrops(true);
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::setToolBar(QToolBar* bar) {
    tool_bar_ = bar;
    addToolBar(Qt::TopToolBarArea, bar);
}

void DocumentWindow::createStatusBar(const QString& idle_text, const QList<Indicator>& indicators) {
    QStatusBar* bar = statusBar();
    // A normal widget, which the bar hides while a prompt shows.
    message_pane_ = new QLabel(idle_text, bar);
    bar->addWidget(message_pane_, 1);
    for (const Indicator& indicator : indicators) {
        auto* pane = new QLabel(indicator.text, bar);
        pane->setObjectName(QStringLiteral("indicator%1").arg(indicator.number));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // Room for the text and a margin on each side, whether shown or not.
        pane->setContentsMargins(4, 0, 4, 0);
        pane->setMinimumWidth(pane->sizeHint().width());
        pane->setProperty("indicatorText", indicator.text);
        bar->addPermanentWidget(pane);
        indicator_panes_.insert(indicator.number, pane);
        indicator_keys_.insert(pane, indicator.key);
    }
    lock_keys_ = new LockKeyMonitor(this);
    connect(lock_keys_, &LockKeyMonitor::changed, this, &DocumentWindow::showLockState);
    showLockState(lock_keys_->state());
}

QLabel* DocumentWindow::indicatorPane(int indicator) const {
    return indicator_panes_.value(indicator);
}

void DocumentWindow::showLockState(const LockState& state) {
    // A pane shows its text while its key is on and stays blank otherwise.
    for (auto pane = indicator_keys_.begin(); pane != indicator_keys_.end(); ++pane) {
        const bool on = pane.value() == LockKey::Caps ? state.caps
                        : pane.value() == LockKey::Num ? state.num
                                                        : state.scroll;
        pane.key()->setText(on ? pane.key()->property("indicatorText").toString() : QString());
    }
}

void DocumentWindow::connectBarToggles(QAction* tool_bar_item, QAction* status_bar_item) {
    const auto toggle = [](QAction* item, QWidget* bar) {
        item->setCheckable(true);
        item->setChecked(!bar->isHidden());
        item->setEnabled(true);
        connect(item, &QAction::triggered, bar, [item, bar] {
            bar->setHidden(!bar->isHidden());
            item->setChecked(!bar->isHidden());
        });
    };
    tool_bar_item_ = tool_bar_item;
    status_bar_item_ = status_bar_item;
    if (tool_bar_) {
        toggle(tool_bar_item, tool_bar_);
        connect(tool_bar_, &QToolBar::visibilityChanged, tool_bar_item,
                [this, tool_bar_item] { tool_bar_item->setChecked(!tool_bar_->isHidden()); });
    }
    toggle(status_bar_item, statusBar());
}

void DocumentWindow::setView(TextView* view) {
    setCentralWidget(view);
    view->setCommandKeys(commands_.allKeys());
    connect(view, &TextView::filesDropped, this, &DocumentWindow::filesDropped);
}

void DocumentWindow::showDocumentTitle(const QString& document_title) {
    // "[*]" shows as "*" while the document holds unsaved changes.
    setWindowTitle(document_title + QStringLiteral(" - ") + program_title_ + QStringLiteral("[*]"));
}

void DocumentWindow::setRecentFileItems(QMenu* menu, QList<QAction*> items) {
    recent_menu_ = menu;
    recent_items_ = std::move(items);
    if (recent_items_.isEmpty())
        return;
    recent_placeholder_ = recent_items_.front()->text();
    const QList<QAction*> shown = menu->actions();
    const qsizetype place = shown.indexOf(recent_items_.front());
    if (place >= 0 && place + 1 < shown.size())
        recent_files_end_ = shown[place + 1];
}

void DocumentWindow::showRecentFiles(const QStringList& paths) {
    if (!recent_menu_ || recent_items_.isEmpty())
        return;
    for (QAction* item : recent_items_)
        recent_menu_->removeAction(item);
    if (paths.isEmpty()) {
        QAction* placeholder = recent_items_.front();
        placeholder->setText(recent_placeholder_);
        placeholder->setEnabled(false);
        recent_menu_->insertAction(recent_files_end_, placeholder);
        return;
    }
    for (qsizetype i = 0; i < paths.size() && i < recent_items_.size(); ++i) {
        QAction* entry = recent_items_[i];
        entry->setText(RecentFileList::menuText(static_cast<int>(i), paths[i]));
        entry->setEnabled(true);
        recent_menu_->insertAction(recent_files_end_, entry);
    }
}

void DocumentWindow::restorePlacement(const ProfileFile& profile) {
    const QRect saved(profile.readInt(kSettings, kLeft, kUnset), profile.readInt(kSettings, kTop, kUnset),
                      profile.readInt(kSettings, kWidth, kUnset), profile.readInt(kSettings, kHeight, kUnset));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (saved.width() > 0 && saved.height() > 0 && (area.isNull() || area.intersects(saved))) {
        setGeometry(saved);
    } else if (screen) {
        // Like a new window of the desktop's choosing: three quarters of the screen.
        resize(area.size() * 3 / 4);
    }
    if (profile.readInt(kSettings, kMaximized, 0) == 1)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (tool_bar_ && profile.readInt(kSettings, kToolBar, 1) == 0)
        tool_bar_->hide();
    if (profile.readInt(kSettings, kStatusBar, 1) == 0)
        statusBar()->hide();
    if (tool_bar_item_ && tool_bar_)
        tool_bar_item_->setChecked(!tool_bar_->isHidden());
    if (status_bar_item_)
        status_bar_item_->setChecked(!statusBar()->isHidden());
}

void DocumentWindow::savePlacement(ProfileFile& profile) const {
    // The normal place, so that a maximised window comes back to it.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    const auto number = [](int value) { return std::optional<QString>(QString::number(value)); };
    profile.write(kSettings, {{kLeft, number(normal.x())},
                              {kTop, number(normal.y())},
                              {kWidth, number(normal.width())},
                              {kHeight, number(normal.height())},
                              {kMaximized, number(isMaximized() ? 1 : 0)},
                              {kToolBar, number(tool_bar_ && !tool_bar_->isHidden() ? 1 : 0)},
                              {kStatusBar, number(statusBar()->isHidden() ? 0 : 1)}});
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
