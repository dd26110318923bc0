// The main window of a single-document program: a toolbar and a status bar
// with a message pane and lock-key indicators, which the View menu's items
// show and hide; the title "<document> - <program>" with Qt's mark of an
// unsaved document; the recent files in the File menu in place of their
// grayed placeholder; dropped files; the save prompt on closing; and the
// window's place, size and bars kept in the profile between runs. The
// program builds its menus, bars and actions in OnCreate.
#pragma once

#include <QMainWindow>
#include <functional>
#include <utility>

#include "command_table.h"
#include "lock_keys.h"
#include "ui_result.h"

class ProfileFile;
class QLabel;
class QToolBar;
class TextView;

// Makes `pane` a sunken status-bar pane whose text is centred with a margin
// inside the frame on either side.
void frame_status_pane(QLabel& pane);

class DocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DocumentWindow(CommandTable::CommandStrings command_strings);

    CommandTable& commands() { return commands_; }

    // Builds the menus, bars and actions; false when the frame cannot be made.
    virtual bool OnCreate() { return true; }

    QToolBar* toolBar() const { return tool_bar_; }
    QLabel* messagePane() const { return message_pane_; }
    // The pane of an indicator, or nothing when the status bar has none.
    QLabel* indicatorPane(int indicator) const;

    void setView(TextView* view);
    void setProgramTitle(const QString& title) { program_title_ = title; }
    void showDocumentTitle(const QString& document_title);
    // The File menu's recent-file items, in their place in the menu: the
    // first one is also the grayed placeholder shown while the list is empty.
    void setRecentFileItems(QList<QAction*> items);
    void showRecentFiles(const QStringList& paths);
    // Asked before the window closes; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { close_guard_ = std::move(guard); }

    // The View menu's items that show and hide the bars, checked while shown.
    void connectBarToggles(QAction* tool_bar_item, QAction* status_bar_item);

    // Place, size, maximised state and bars, as the last run left them.
    void restorePlacement(const ProfileFile& profile);
    UiResult<> savePlacement(ProfileFile& profile) const;

signals:
    void filesDropped(const QStringList& paths);

protected:
    struct Indicator {
        int number;
        QString text;
        bool LockState::* key;  // the lock key whose state it shows
    };
    void setToolBar(QToolBar* bar);
    // The status bar: a message pane (showing `idle_text` when nothing else)
    // followed by the indicators' panes, each showing its text while its
    // lock key is on.
    void createStatusBar(const QString& idle_text, const QList<Indicator>& indicators);

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showLockState(const LockState& state);

    CommandTable commands_;
    QToolBar* tool_bar_ = nullptr;
    QAction* tool_bar_item_ = nullptr;
    QAction* status_bar_item_ = nullptr;
    QLabel* message_pane_ = nullptr;
    QList<std::pair<QLabel*, Indicator>> indicators_;
    QList<QAction*> recent_items_;
    QString recent_placeholder_;
    QString program_title_;
    std::function<bool()> close_guard_;
};
