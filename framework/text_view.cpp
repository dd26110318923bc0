// The edit view's text handling, command keys, context menu and drops.
#include "text_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>


TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
}

QString TextView::wholeText() const {
    // The raw text keeps no-break spaces, which toPlainText would turn into
    // plain spaces; paragraph separators are the view's line ends.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void TextView::setWholeText(const QString& text) {
    if (text == wholeText())
        return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    QTextCursor caret(document());
    caret.movePosition(QTextCursor::Start);
    setTextCursor(caret);
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    for (QAction* item : context_items_) {
        if (item)
            menu.addAction(item);
        else
            menu.addSeparator();
    }
    menu.exec(event->globalPos());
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
    if (dropped_local_files(event->mimeData()).isEmpty())
        return QPlainTextEdit::dragEnterEvent(event);
    event->acceptProposedAction();
}

void TextView::dragMoveEvent(QDragMoveEvent* event) {
    if (dropped_local_files(event->mimeData()).isEmpty())
        return QPlainTextEdit::dragMoveEvent(event);
    event->acceptProposedAction();
}

void TextView::dropEvent(QDropEvent* event) {
    const QStringList files = dropped_local_files(event->mimeData());
    if (files.isEmpty())
        return QPlainTextEdit::dropEvent(event);
    event->acceptProposedAction();
    emit filesDropped(files);
}
