// Message boxes and file dialogs.
#include "user_prompts.h"

#include <QFileDialog>

// Goes through the virtual answer(), so a subclass that overrides it receives plain messages too;
// the result is dropped.
void UserPrompts::message(QWidget* parent, PromptKind kind, const QString& text) {
    answer(parent, {kind, AnswerSet::Ok, text});
}

Answer UserPrompts::ask(QWidget* parent, AnswerSet answers, const QString& text) {
    return answer(parent, {PromptKind::Question, answers, text});
}

Answer UserPrompts::answer(QWidget* parent, const Prompt& prompt) {
    // The casts need no table because PromptKind and AnswerSet take their numbers from
    // QMessageBox's own enums.
    QMessageBox box(QMessageBox::Icon(prompt.kind), title_, prompt.text,
                    QMessageBox::StandardButtons(int(prompt.answers)), parent);
    // Closed without a button (Escape where there is no Cancel): cancelled.
    const int chosen = box.exec();
    // A new button in AnswerSet must be listed here too, or pressing it comes back as Cancel.
    const bool answered = chosen == QMessageBox::Yes || chosen == QMessageBox::No || chosen == QMessageBox::Ok ||
                          chosen == QMessageBox::Retry;
    return answered ? Answer(chosen) : Answer::Cancel;
}

QString UserPrompts::fileName(QWidget* parent, FileNamePrompt kind, const QString& suggested) {
    const QString filter = QStringLiteral("All Files (*)");
    if (kind == FileNamePrompt::Open)
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), suggested, filter);
    // With no options passed, Qt's dialog itself asks before it returns an existing file's name.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), suggested, filter);
}
