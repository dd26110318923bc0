// The edit view: one plain-text edit holding the document's whole text,
// lines wrapped at the right edge with no horizontal scroll bar. It reads
// and writes its text raw, replaces it whole as one undoable step, leaves
// the frame's command keys to the commands (so Ctrl+A opens a file and
// Ctrl+V runs the view's paste command), prints, and opens dropped files.
#pragma once

#include <QList>
#include <QKeySequence>
#include <QPlainTextEdit>

class CommandTable;
class FileDocument;
class PrintService;

class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    // The longest file the view loads, in bytes.
    static constexpr qint64 kMaxFileBytes = 1048575;

    explicit TextView(QWidget* parent = nullptr);

    FileDocument* owner() const { return owner_; }
    void setOwner(FileDocument* owner) { owner_ = owner; }
    void setPrintService(PrintService* service) { print_service_ = service; }

    // The whole text with line feeds as line ends, every character kept.
    QString wholeText() const;
    // Replaces the whole text in one step that Undo takes back; nothing
    // happens when the text is already the same.
    void setWholeText(const QString& text);

    // Binds the view's commands: Undo, Cut, Copy, Paste and printing.
    virtual void bindCommands(CommandTable& commands);
    void setCommandKeys(const QList<QKeySequence>& keys) { command_keys_ = keys; }

signals:
    void filesDropped(const QStringList& paths);

protected:
    virtual void onEditPaste();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool isCommandKey(const QKeyEvent* event) const;

    FileDocument* owner_ = nullptr;
    PrintService* print_service_ = nullptr;
    QList<QKeySequence> command_keys_;
};

// The local files a drag carries; empty when it carries none.
QStringList dropped_local_files(const class QMimeData* data);
