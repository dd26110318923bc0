// The edit view: one plain-text edit holding the document's whole text,
// lines wrapped at the right edge with no horizontal scroll bar. It reads
// and writes its text raw, replaces it whole as one undoable step, leaves
// the frame's command keys to the commands (so Ctrl+A opens a file and
// Ctrl+V runs the program's paste command), shows the actions added to it
// as its context menu, and leaves dropped files to the window.
#pragma once

#include <QList>
#include <QKeySequence>
#include <QPlainTextEdit>

class QAction;

class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    // The longest file the view loads, in bytes.
    static constexpr qint64 kMaxFileBytes = 1048575;

    explicit TextView(QWidget* parent = nullptr);

    // The whole text with line feeds as line ends, every character kept.
    QString wholeText() const;
    // Where the caret and the scroll stand once the whole text is replaced.
    enum class Place {
        Start,  // the caret at the start, the text scrolled to its top
        Kept,   // the caret's line and column and the first visible line as
                // before, each clamped to the new text
    };
    // Replaces the whole text in one step that Undo takes back; nothing
    // happens when the text is already the same.
    void setWholeText(const QString& text, Place place = Place::Start);

    void setCommandKeys(const QList<QKeySequence>& keys) { command_keys_ = keys; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    bool isCommandKey(const QKeyEvent* event) const;
    struct Position {
        int line, column;               // of the caret, from 0
        int top_line, top_line_offset;  // the first visible line, and which of its wrapped lines
    };
    Position position() const;
    void moveTo(const Position& position);

    QList<QKeySequence> command_keys_;
};

// The local files a drag carries; empty when it carries none.
QStringList dropped_local_files(const class QMimeData* data);
