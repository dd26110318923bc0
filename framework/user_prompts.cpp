// Message boxes and file dialogs, or a test's responder in their place.
#include "user_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

QString& shared_title() {
    // Built on first use, so the title can be set even while other static objects are being
    // initialised.
    static QString title;
    return title;
}

UserPrompts::Responder& responder() {
    static UserPrompts::Responder installed;
    return installed;
}

QMessageBox::Icon icon_of(PromptKind kind) {
    switch (kind) {
    case PromptKind::Information: return QMessageBox::Information;
    case PromptKind::Warning: return QMessageBox::Warning;
    case PromptKind::Error: return QMessageBox::Critical;
    case PromptKind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttons_of(AnswerSet answers) {
    switch (answers) {
    case AnswerSet::Ok: return QMessageBox::Ok;
    case AnswerSet::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case AnswerSet::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer answer_of(int button) {
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    // Any code not listed, Cancel's own included, counts as Cancel, so an unexpected result is not
    // taken for agreement.
    default: return Answer::Cancel;
    }
}

}  // namespace

void UserPrompts::setTitle(const QString& title) {
    shared_title() = title;
}

const QString& UserPrompts::title() {
    return shared_title();
}

void UserPrompts::message(QWidget* parent, PromptKind kind, const QString& text) {
    // With Ok as the only button the answer carries no information and is dropped.
    show(parent, {kind, AnswerSet::Ok, text});
}

Answer UserPrompts::ask(QWidget* parent, AnswerSet answers, const QString& text) {
    return show(parent, {PromptKind::Question, answers, text});
}

Answer UserPrompts::show(QWidget* parent, const Prompt& prompt) {
    // Each half of the responder is tested by itself: one that supplies only file_name still gets
    // real message boxes, and an empty function is not called, which would throw.
    if (responder().answer)
        return responder().answer(prompt);
    QMessageBox box(icon_of(prompt.kind), shared_title(), prompt.text, buttons_of(prompt.answers), parent);
    // exec() blocks until the box is answered, so the box can live on the stack even though it has
    // a parent.
    return answer_of(box.exec());
}

QString UserPrompts::fileName(QWidget* parent, FileNamePrompt kind, const QString& suggested) {
    if (responder().file_name)
        return responder().file_name(kind, suggested);
    const QString filter = QStringLiteral("All Files (*)");
    if (kind == FileNamePrompt::Open)
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), suggested, filter);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), suggested, filter);
}

void UserPrompts::setResponder(Responder installed) {
    // Both functions are replaced together; one left empty in the new responder brings its window
    // back.
    responder() = std::move(installed);
}

void UserPrompts::clearResponder() {
    responder() = {};
}
