// The main window of a single-document program: menu bar, accelerators and
// icon from the resources, a toolbar loaded from a toolbar record, a status
// bar with a message pane and key indicators, the View menu's bar toggles,
// the title "<document> - <program>", the recent files in the File menu in
// place of the grayed "Recent File", dropped files and the save prompt on
// closing. A subclass builds its bars in onCreate.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <span>

#include "command_table.h"
#include "frame_resources.h"

class LockKeyMonitor;
class QLabel;
class QToolBar;
class TextView;
struct LockState;

class DocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    DocumentWindow();
    ~DocumentWindow() override;

    CommandTable& commands() { return commands_; }

    // Menu, accelerators and icon; false when the frame cannot be made.
    virtual bool onCreate();

    QToolBar* toolBar() const { return tool_bar_; }
    QLabel* messagePane() const { return message_pane_; }
    // The pane of an indicator, or nothing when the status bar has none.
    QLabel* indicatorPane(int indicator) const;

    void setView(TextView* view);
    void setProgramTitle(const QString& title) { program_title_ = title; }
    void showDocumentTitle(const QString& document_title);
    void showRecentFiles(const QStringList& paths);
    // Asked before the window closes; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { close_guard_ = std::move(guard); }

    // The frame's own commands: the bar toggles.
    virtual void bindCommands(CommandTable& commands);

signals:
    void filesDropped(const QStringList& paths);

protected:
    bool loadMenu(std::span<const res::MenuPopup> menu);
    void loadAccelerators(std::span<const res::Accelerator> accelerators);
    // A toolbar of the record's buttons, its images cut from `images`
    // side by side in button order; null when the record cannot be read or
    // the images do not cover its buttons.
    QToolBar* createToolBar(std::span<const std::uint8_t> record, const QPixmap& images);
    // The status bar: a message pane (showing `idle_text` when nothing else)
    // followed by one pane per indicator, ID_SEPARATOR standing for the
    // message pane. False when an indicator has no text.
    bool createStatusBar(std::span<const int> indicators, const QString& idle_text);

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showLockState(const LockState& state);
    void toggleToolBar();
    void toggleStatusBar();

    CommandTable commands_;
    QToolBar* tool_bar_ = nullptr;
    QLabel* message_pane_ = nullptr;
    QMap<int, QLabel*> indicator_panes_;
    LockKeyMonitor* lock_keys_ = nullptr;
    QMenu* file_menu_ = nullptr;
    QAction* recent_files_end_ = nullptr;  // the item after the recent files
    QString program_title_;
    std::function<bool()> close_guard_;
};
