// Every question and message put to the user, and the file name prompts,
// go through one UserPrompts object that the application owns and hands to
// whatever asks: message boxes titled with the program's title, and Qt's
// file dialogs. Where nobody can answer a window (printing from the command
// line) or a test answers instead, an object of a subclass takes its place.
#pragma once

#include <QMessageBox>
#include <QString>
#include <utility>

// A message box's icon, buttons and answer, by the values Qt gives them.
enum class PromptKind {
    Information = QMessageBox::Information,
    Warning = QMessageBox::Warning,
    Error = QMessageBox::Critical,
    Question = QMessageBox::Question,
};
enum class Answer {
    Ok = QMessageBox::Ok,
    Yes = QMessageBox::Yes,
    No = QMessageBox::No,
    Retry = QMessageBox::Retry,
    Cancel = QMessageBox::Cancel,
};
enum class AnswerSet {
    Ok = QMessageBox::Ok,
    YesNo = QMessageBox::Yes | QMessageBox::No,
    YesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
    RetryCancel = QMessageBox::Retry | QMessageBox::Cancel,
};

struct Prompt {
    PromptKind kind;
    AnswerSet answers;
    QString text;
};

enum class FileNamePrompt { Open, SaveAs };

class UserPrompts {
public:
    explicit UserPrompts(QString title = {}) : title_(std::move(title)) {}
    virtual ~UserPrompts() = default;

    void message(QWidget* parent, PromptKind kind, const QString& text);
    Answer ask(QWidget* parent, AnswerSet answers, const QString& text);

    // Shows the prompt and waits for the answer.
    virtual Answer answer(QWidget* parent, const Prompt& prompt);
    // An empty result means the user cancelled.
    virtual QString fileName(QWidget* parent, FileNamePrompt kind, const QString& suggested);

private:
    QString title_;
};
