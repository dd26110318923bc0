// The edit view's text handling, command keys, drops and commands.
#include "text_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>

#include "command_table.h"
#include "print_service.h"
#include "resource_ids.h"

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

void TextView::bindCommands(CommandTable& commands) {
    commands.bind(res::ID_EDIT_UNDO, [this] { undo(); });
    commands.bind(res::ID_EDIT_CUT, [this] { cut(); });
    commands.bind(res::ID_EDIT_COPY, [this] { copy(); });
    commands.bind(res::ID_EDIT_PASTE, [this] { onEditPaste(); });
    commands.bind(res::ID_FILE_PRINT, [this] { print_service_->printWithDialog(*this); });
    commands.bind(res::ID_FILE_PRINT_DIRECT, [this] { print_service_->printDirect(*this); });
    commands.bind(res::ID_FILE_PRINT_PREVIEW, [this] { print_service_->preview(*this); });

    auto update_undo = [this, &commands] { commands.setEnabled(res::ID_EDIT_UNDO, document()->isUndoAvailable()); };
    auto update_selection = [&commands](bool has_selection) {
        commands.setEnabled(res::ID_EDIT_CUT, has_selection);
        commands.setEnabled(res::ID_EDIT_COPY, has_selection);
    };
    auto update_paste = [&commands] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        commands.setEnabled(res::ID_EDIT_PASTE, data && data->hasText());
    };
    connect(document(), &QTextDocument::undoAvailable, &commands, update_undo);
    connect(this, &QPlainTextEdit::copyAvailable, &commands, update_selection);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, &commands, update_paste);
    update_undo();
    update_selection(textCursor().hasSelection());
    update_paste();
}

void TextView::onEditPaste() {
    paste();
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
