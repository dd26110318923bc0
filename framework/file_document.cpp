// The document's life cycle: new, open, save, the modified flag and title.
#include "file_document.h"

#include <QLocale>
#include <QTextDocument>

#include "file_names.h"
#include "replace_file.h"
#include "text_view.h"
#include "user_prompts.h"

namespace {

const QString kUntitled = QStringLiteral("Untitled");

QString byte_count(qint64 bytes) {
    return QLocale(QLocale::English).toString(bytes);
}

}  // namespace

FileDocument::FileDocument(UserPrompts& prompts) : prompts_(prompts), title_(kUntitled) {}

void FileDocument::attachView(TextView* view) {
    view_ = view;
}

void FileDocument::onNewDocument() {
    format_ = DocumentFormat{};
    identity_.reset();
    path_.clear();
    setTitle(kUntitled);
    setModifiedFlag(false);
}

UiResult<> FileDocument::open(const QString& path) {
    // A failed save of the changes has been told; the file to open is not
    // at fault, so the open counts as called off.
    if (!saveModified())
        return cancelled();
    auto contents = read_document_file(path, TextView::kMaxFileBytes);
    if (!contents)
        return reported(contents.failure());
    if (contents.value().too_large) {
        // The contents shown before are gone: a new document takes their place.
        onNewDocument();
        return reported(failed(QStringLiteral("The file is too large to open.")));
    }
    // Refused before anything changes: the document shown stays.
    if (const QString refusal = document_refusal(contents.value().bytes); !refusal.isEmpty())
        return reported(failed(QStringLiteral("%1: %2").arg(shown_file_name(path), refusal)));
    const DecodedDocument decoded = decode_document(contents.value().bytes);
    view_->setPlainText(loadedText(decoded.text));
    format_ = decoded.format;
    identity_ = contents.value().identity;
    // Undo must not lead back into the document shown before.
    view_->document()->clearUndoRedoStacks();
    setModifiedFlag(false);
    setPathName(path);
    return {};
}

UiResult<> FileDocument::save() {
    return path_.isEmpty() ? saveAs(title_) : saveTo(path_);
}

UiResult<> FileDocument::saveAs(const QString& suggested) {
    const QString path = prompts_.fileName(view_, FileNamePrompt::SaveAs, suggested);
    if (path.isEmpty())
        return cancelled();
    return saveTo(path);
}

UiResult<> FileDocument::saveModified() {
    if (!isModified())
        return {};
    switch (prompts_.ask(view_, AnswerSet::YesNoCancel,
                         QStringLiteral("Save changes to %1?").arg(shown_file_name(title_)))) {
    case Answer::Yes: return save();
    case Answer::No: return {};
    default: return cancelled();
    }
}

UiResult<> FileDocument::saveTo(const QString& path) {
    if (is_read_only(file_path(path)))
        return offerSaveAs(path);
    const DocumentFormat old_format = format_;
    auto written = writeText(path);
    if (!written) {
        format_ = old_format;
        return reported(written.failure());
    }
    identity_ = written.value();
    textTransferred();
    setModifiedFlag(false);
    setPathName(path);
    return {};
}

// The file stays as it is; a new name, if the user gives one, takes the text.
UiResult<> FileDocument::offerSaveAs(const QString& read_only_path) {
    if (auto asked = confirmed(QStringLiteral("%1 is read-only.\nSave it under another name?")
                                   .arg(shown_file_name(read_only_path)));
        !asked)
        return asked.failure();
    return saveAs(read_only_path);
}

// The questions come before anything is written, so that a "No" to any of
// them leaves the file as it was.
UiResult<FileIdentity> FileDocument::writeText(const QString& path) {
    auto bytes = encodedText();
    if (!bytes)
        return bytes.failure();
    if (auto asked = confirmLength(bytes.value().size()); !asked)
        return asked.failure();
    if (auto asked = confirmOverwrite(path); !asked)
        return asked.failure();
    return write_document_file(path, bytes.value());
}

// The text in the file's own form; when Windows-1252 cannot hold it, the
// user may have it in UTF-8 instead, and the document's format follows.
UiResult<QByteArray> FileDocument::encodedText() {
    const QString text = view_->wholeText();
    if (auto bytes = encode_document(text, format_))
        return *bytes;
    if (auto asked = confirmed(QStringLiteral("The text holds characters that the file's encoding (Windows-1252) "
                                              "cannot hold.\nSave %1 in UTF-8 instead?")
                                   .arg(shown_file_name(path_.isEmpty() ? title_ : path_)));
        !asked)
        return asked.failure();
    format_.encoding = FileEncoding::Utf8;
    format_.byte_order_mark = false;
    return *encode_document(text, format_);
}

// The editor never writes, unasked, a file it would refuse to open.
UiResult<> FileDocument::confirmLength(qint64 bytes) const {
    if (bytes <= TextView::kMaxFileBytes)
        return {};
    return confirmed(QStringLiteral("The text takes %1 bytes, more than the %2 bytes this editor opens.\n"
                                    "Once saved, the file will not open here again. Save it all the same?")
                         .arg(byte_count(bytes), byte_count(TextView::kMaxFileBytes)));
}

// Saving over the document's own file asks first when another program has
// changed or replaced it since it was opened or last saved.
UiResult<> FileDocument::confirmOverwrite(const QString& path) const {
    if (!identity_ || absolute_file_name(path) != path_)
        return {};
    const auto now = file_identity(file_path(path_));
    if (!now || *now == *identity_)
        return {};
    return confirmed(QStringLiteral("%1 has been changed on disk since it was opened or last saved.\n"
                                    "Save over it all the same?")
                         .arg(shown_file_name(path_)));
}

UiResult<> FileDocument::confirmed(const QString& question) const {
    return prompts_.ask(view_, AnswerSet::YesNo, question) == Answer::Yes ? UiResult<>() : cancelled();
}

void FileDocument::setPathName(const QString& path) {
    path_ = absolute_file_name(path);
    setTitle(base_file_name(path_));
    emit pathNameSet(path_);
}

void FileDocument::setTitle(const QString& title) {
    title_ = title;
    emit titleChanged(shown_file_name(title_));
}

bool FileDocument::isModified() const {
    return view_->document()->isModified();
}

void FileDocument::setModifiedFlag(bool modified) {
    view_->document()->setModified(modified);
}

Failure FileDocument::reported(Failure failure) const {
    if (!failure.message.isEmpty())
        prompts_.message(view_, PromptKind::Error, failure.message);
    return failure;
}
