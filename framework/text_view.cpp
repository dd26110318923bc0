// The edit view's text handling, command keys, context menu and drops.
#include "text_view.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString TextView::wholeText() const {
    // The raw text keeps no-break spaces, which toPlainText would turn into
    // plain spaces; paragraph separators are the view's line ends.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void TextView::setWholeText(const QString& text, Place place) {
    // The lengths first: a text of another length differs, and needs no
    // copy out of the view to tell.
    if (text.size() == document()->characterCount() - 1 && text == wholeText())
        return;
    const Position before = place == Place::Kept ? position() : Position{0, 0, 0, 0};
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    moveTo(before);
}

TextView::Position TextView::position() const {
    const QTextCursor caret = textCursor();
    // The scroll bar counts the wrapped lines of the blocks above the top.
    const QTextBlock top = firstVisibleBlock();
    return {caret.blockNumber(), caret.positionInBlock(), top.blockNumber(),
            verticalScrollBar()->value() - top.firstLineNumber()};
}

void TextView::moveTo(const Position& position) {
    const QTextBlock line = document()->findBlockByNumber(std::min(position.line, document()->blockCount() - 1));
    QTextCursor caret(line);
    caret.setPosition(line.position() + std::min(position.column, line.length() - 1));
    setTextCursor(caret);
    const QTextBlock top = document()->findBlockByNumber(std::min(position.top_line, document()->blockCount() - 1));
    const int offset = std::clamp(position.top_line_offset, 0, std::max(top.lineCount() - 1, 0));
    verticalScrollBar()->setValue(top.firstLineNumber() + offset);
}

bool TextView::isCommandKey(const QKeyEvent* event) const {
    const QKeySequence pressed(event->keyCombination());
    return std::ranges::any_of(command_keys_, [&](const QKeySequence& key) { return key == pressed; });
}

bool TextView::event(QEvent* event) {
    // Left unaccepted, the override lets the key reach the command's action.
    if (event->type() == QEvent::ShortcutOverride && isCommandKey(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TextView::keyPressEvent(QKeyEvent* event) {
    // A command key whose command is disabled reaches the view: the edit's
    // own meaning of it (select all for Ctrl+A) must not take its place.
    if (isCommandKey(event) || event->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QStringList dropped_local_files(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

void TextView::dragEnterEvent(QDragEnterEvent* event) {
    // Files are not text to insert: ignored here, the drag goes on to the
    // window, which opens them.
    if (dropped_local_files(event->mimeData()).isEmpty())
        QPlainTextEdit::dragEnterEvent(event);
    else
        event->ignore();
}
