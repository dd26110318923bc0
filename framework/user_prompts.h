// Every question and message put to the user, and the file name prompts,
// go through one UserPrompts object that the application owns and hands to
// whatever asks: message boxes titled with the program's title, and Qt's
// file dialogs. Where nobody can answer a window (printing from the command
// line) or a test answers instead, an object of a subclass takes its place.
#pragma once

#include <QString>
#include <utility>

class QWidget;

enum class PromptKind { Information, Warning, Error, Question };
enum class Answer { Ok, Yes, No, Cancel };
enum class AnswerSet { Ok, YesNo, YesNoCancel };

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
