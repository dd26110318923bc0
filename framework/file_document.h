// A document kept in a file and shown in one edit view, whose edit control
// holds the text: new, open, save and save as, the modified flag, the title
// (the file's name, or "Untitled") and the save prompt. Opening and saving
// are where the user is asked and told: whether to save changes first,
// whether to save in UTF-8 what Windows-1252 cannot hold, whether to save a
// text longer than the editor opens, whether to overwrite a file another
// program has changed, whether to save under another name what is
// read-only; and why a file could not be opened or saved. A subclass says
// what a new document is (onNewDocument), what the view shows of a file's
// text (loadedText) and what follows every save (textTransferred).
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "document_file.h"
#include "document_format.h"
#include "ui_result.h"

class TextView;
class UserPrompts;

class FileDocument : public QObject {
    Q_OBJECT
public:
    // Questions and failures go to `prompts`.
    explicit FileDocument(UserPrompts& prompts);

    void attachView(TextView* view);
    TextView* firstView() const { return view_; }

    // Makes the document new: untitled, unmodified, to be saved as UTF-8.
    // A subclass empties its view.
    virtual void onNewDocument();

    // Offers to save changes, then reads the file into the view. A file
    // that cannot be read leaves the document as it was; a file longer
    // than the view holds leaves a new, empty document. Failures have been
    // told to the user when this returns.
    UiResult<> open(const QString& path);
    // File Save: to the document's file, or as Save As when it has none.
    // A read-only file is not written: the user may save under another
    // name instead, and the document stays modified otherwise.
    UiResult<> save();
    // Save As: asks for a name (suggesting `suggested`) and saves there.
    UiResult<> saveAs(const QString& suggested);
    // Offers to save a modified document; a failure (the user cancelled or
    // the save failed) means that whatever asked must not go on.
    UiResult<> saveModified();

    // Kept with its bytes (file_names.h); empty for a new document.
    const QString& pathName() const { return path_; }
    const QString& title() const { return title_; }

    bool isModified() const;
    void setModifiedFlag(bool modified);

    const DocumentFormat& format() const { return format_; }

signals:
    void titleChanged(const QString& title);
    // The document now belongs to this file (opened or saved): the
    // recent-file list takes it.
    void pathNameSet(const QString& path);

protected:
    UserPrompts& prompts() const { return prompts_; }
    // What the view shows of a file's text: the text itself, unless a
    // subclass makes it over. The view is filled once, with the result.
    virtual QString loadedText(const QString& file_text) { return file_text; }
    // Runs after every save, once the file holds the view's text.
    virtual void textTransferred() {}

private:
    UiResult<> saveTo(const QString& path);
    UiResult<> offerSaveAs(const QString& read_only_path);
    UiResult<FileIdentity> writeText(const QString& path);
    UiResult<QByteArray> encodedText();
    UiResult<> confirmLength(qint64 bytes) const;
    UiResult<> confirmOverwrite(const QString& path) const;
    // Asks a yes-or-no question; anything but Yes calls the save off.
    UiResult<> confirmed(const QString& question) const;
    void setPathName(const QString& path);
    void setTitle(const QString& title);
    Failure reported(Failure failure) const;

    UserPrompts& prompts_;
    TextView* view_ = nullptr;
    QString path_;
    QString title_;
    DocumentFormat format_;
    std::optional<FileIdentity> identity_;  // the file as it was opened or last saved
};
