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

void DocumentWindow::setToolBar(QToolBar* bar) {
    tool_bar_ = bar;
    addToolBar(Qt::TopToolBarArea, bar);
}

void frame_status_pane(QLabel& pane) {
    pane.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane.setAlignment(Qt::AlignCenter);
    // Padding lies inside the frame; contents margins would move the frame
    // inwards together with the text, which would still touch it.
    pane.setStyleSheet(QStringLiteral("QLabel { padding: 0 4px; }"));
}

void DocumentWindow::createStatusBar(const QString& idle_text, const QList<Indicator>& indicators) {
    QStatusBar* bar = statusBar();
    // A normal widget, which the bar hides while a prompt shows.
    message_pane_ = new QLabel(idle_text, bar);
    bar->addWidget(message_pane_, 1);
    for (const Indicator& indicator : indicators) {
        auto* pane = new QLabel(indicator.text, bar);
        pane->setObjectName(QStringLiteral("indicator%1").arg(indicator.number));
        frame_status_pane(*pane);
        // Room for the text and its margins, whether shown or not.
        pane->setMinimumWidth(pane->sizeHint().width());
        pane->setProperty("indicatorText", indicator.text);
        bar->addPermanentWidget(pane);
        indicators_.append({pane, indicator});
    }
    auto* lock_keys = new LockKeyMonitor(this);
    connect(lock_keys, &LockKeyMonitor::changed, this, &DocumentWindow::showLockState);
    showLockState(lock_keys->state());
}

QLabel* DocumentWindow::indicatorPane(int indicator) const {
    for (const auto& [pane, shown] : indicators_)
        if (shown.number == indicator)
            return pane;
    return nullptr;
}

void DocumentWindow::showLockState(const LockState& state) {
    // A pane shows its text while its key is on and stays blank otherwise.
    for (const auto& [pane, indicator] : indicators_)
        pane->setText(state.*indicator.key ? indicator.text : QString());
}

void DocumentWindow::connectBarToggles(QAction* tool_bar_item, QAction* status_bar_item) {
    // The bar follows its item's check, whoever sets it.
    const auto toggle = [](QAction* item, QWidget* bar) {
        item->setCheckable(true);
        item->setChecked(!bar->isHidden());
        item->setEnabled(true);
        connect(item, &QAction::toggled, bar, [bar](bool on) { bar->setHidden(!on); });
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
}

void DocumentWindow::showDocumentTitle(const QString& document_title) {
    // "[*]" shows as "*" while the document holds unsaved changes.
    setWindowTitle(document_title + QStringLiteral(" - ") + program_title_ + QStringLiteral("[*]"));
}

void DocumentWindow::setRecentFileItems(QList<QAction*> items) {
    recent_items_ = std::move(items);
    if (!recent_items_.isEmpty())
        recent_placeholder_ = recent_items_.front()->text();
}

void DocumentWindow::showRecentFiles(const QStringList& paths) {
    for (qsizetype i = 0; i < recent_items_.size(); ++i) {
        QAction* item = recent_items_[i];
        const bool listed = i < paths.size();
        const bool placeholder = i == 0 && !listed;
        item->setText(listed        ? RecentFileList::menuText(static_cast<int>(i), paths[i])
                      : placeholder ? recent_placeholder_
                                    : QString());
        item->setEnabled(listed);
        item->setVisible(listed || placeholder);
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
    if (tool_bar_item_)
        tool_bar_item_->setChecked(profile.readInt(kSettings, kToolBar, 1) != 0);
    if (status_bar_item_)
        status_bar_item_->setChecked(profile.readInt(kSettings, kStatusBar, 1) != 0);
}

UiResult<> DocumentWindow::savePlacement(ProfileFile& profile) const {
    // The normal place, so that a maximised window comes back to it.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    const auto number = [](int value) { return std::optional<QString>(QString::number(value)); };
    return profile.write(kSettings, {{kLeft, number(normal.x())},
                                     {kTop, number(normal.y())},
                                     {kWidth, number(normal.width())},
                                     {kHeight, number(normal.height())},
                                     {kMaximized, number(isMaximized() ? 1 : 0)},
                                     {kToolBar, number(tool_bar_ && !tool_bar_->isHidden() ? 1 : 0)},
                                     {kStatusBar, number(statusBar()->isHidden() ? 0 : 1)}});
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    event->setAccepted(!close_guard_ || close_guard_());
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
