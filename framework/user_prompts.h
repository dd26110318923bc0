// Every question and message the framework puts to the user, and the file
// name prompts, in one place: message boxes carry the application's title,
// and a test can install a responder that answers them instead of a window.
#pragma once

#include <QString>
#include <functional>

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
    static void setTitle(const QString& title);
    static const QString& title();

    static void message(QWidget* parent, PromptKind kind, const QString& text);
    static Answer ask(QWidget* parent, AnswerSet answers, const QString& text);
    // An empty result means the user cancelled.
    static QString fileName(QWidget* parent, FileNamePrompt kind, const QString& suggested);

    // For tests: prompts go to these instead of a window while installed.
    struct Responder {
        std::function<Answer(const Prompt&)> answer;
        std::function<QString(FileNamePrompt, const QString& suggested)> file_name;
    };
    static void setResponder(Responder responder);
    static void clearResponder();

private:
    static Answer show(QWidget* parent, const Prompt& prompt);
};
