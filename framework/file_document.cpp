// The document's life cycle: new, open, save, the modified flag and title.
#include "file_document.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include "archive.h"
#include "text_view.h"
#include "user_prompts.h"

namespace {
const QString kUntitled = QStringLiteral("Untitled");
}

FileDocument::FileDocument() : title_(kUntitled) {}

void FileDocument::attachView(TextView* view) {
    view_ = view;
}

bool FileDocument::onNewDocument() {
    format_ = DocumentFormat{};
    path_.clear();
    setTitle(kUntitled);
    setModifiedFlag(false);
    return true;
}

FileDocument::OpenResult FileDocument::onOpenDocument(const QString& path) {
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
        reportFailure(QStringLiteral("Cannot open %1.\n%2").arg(path, probe.errorString()));
        return OpenResult::Unreadable;
    }
    DocumentFormat loaded;
    Archive archive(Archive::Direction::Load, path, loaded);
    try {
        serialize(archive);
    } catch (const FileTooLarge& error) {
        reportFailure(error.message());
        return OpenResult::Refused;
    } catch (const DocumentError& error) {
        reportFailure(error.message());
        return OpenResult::Unreadable;
    }
    format_ = loaded;
    // Undo must not lead back into the document shown before.
    view_->document()->clearUndoRedoStacks();
    setModifiedFlag(false);
    return OpenResult::Opened;
}

bool FileDocument::onSaveDocument(const QString& path) {
    DocumentFormat pending = format_;
    Archive archive(Archive::Direction::Store, path, pending);
    try {
        serialize(archive);
    } catch (const DocumentError& error) {
        reportFailure(error.message());
        return false;
    } catch (const DocumentCancelled&) {
        return false;
    }
    format_ = pending;
    setModifiedFlag(false);
    return true;
}

bool FileDocument::saveTo(const QString& path) {
    if (!onSaveDocument(path))
        return false;
    setPathName(path);
    return true;
}

bool FileDocument::doFileSave() {
    return path_.isEmpty() ? doSave(title_) : saveTo(path_);
}

bool FileDocument::doSave(const QString& suggested) {
    const QString path = UserPrompts::fileName(view_, FileNamePrompt::SaveAs, suggested);
    return !path.isEmpty() && saveTo(path);
}

bool FileDocument::saveModified() {
    if (!isModified())
        return true;
    switch (UserPrompts::ask(view_, AnswerSet::YesNoCancel, QStringLiteral("Save changes to %1?").arg(title_))) {
    case Answer::Yes: return doFileSave();
    case Answer::No: return true;
    default: return false;
    }
}

void FileDocument::setPathName(const QString& path) {
    path_ = QFileInfo(path).absoluteFilePath();
    setTitle(QFileInfo(path).fileName());
    emit pathNameSet(path_);
}

void FileDocument::setTitle(const QString& title) {
    title_ = title;
    emit titleChanged(title_);
}

bool FileDocument::isModified() const {
    return view_->document()->isModified();
}

void FileDocument::setModifiedFlag(bool modified) {
    view_->document()->setModified(modified);
}

void FileDocument::reportFailure(const QString& message) const {
    UserPrompts::message(view_, PromptKind::Error, message);
}
