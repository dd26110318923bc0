// A document kept in a file and shown in one edit view, whose edit control
// holds the text: new, open, save and save as, the modified flag, the title
// (the file's name, or "Untitled") and the save prompt. A subclass says what
// serialisation means (serialize) and what a new document is (onNewDocument).
#pragma once

#include <QObject>
#include <QString>

#include "document_format.h"

class Archive;
class TextView;

class FileDocument : public QObject {
    Q_OBJECT
public:
    FileDocument();

    void attachView(TextView* view);
    TextView* firstView() const { return view_; }

    // Makes the document new: untitled, unmodified, to be saved as UTF-8.
    // A subclass empties its view.
    virtual bool onNewDocument();
    virtual void serialize(Archive& archive) = 0;

    enum class OpenResult {
        Opened,
        Unreadable,  // reported; the document is as it was
        Refused,     // reported; the document's contents are gone
    };
    OpenResult onOpenDocument(const QString& path);
    // Writes the document to `path`; a failure is reported and leaves the
    // document modified and its text as it was.
    bool onSaveDocument(const QString& path);

    // File Save: to the document's file, or as Save As when it has none.
    bool doFileSave();
    // Save As: asks for a name (suggesting `suggested`) and saves there.
    bool doSave(const QString& suggested);
    // Offers to save a modified document; false when the user cancels or
    // the save fails, so that whatever asked must not go on.
    bool saveModified();

    const QString& pathName() const { return path_; }
    void setPathName(const QString& path);
    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    bool isModified() const;
    void setModifiedFlag(bool modified);

    const DocumentFormat& format() const { return format_; }

signals:
    void titleChanged(const QString& title);
    // The document now belongs to this file (opened or saved): the
    // recent-file list takes it.
    void pathNameSet(const QString& path);

private:
    bool saveTo(const QString& path);
    void reportFailure(const QString& message) const;

    TextView* view_ = nullptr;
    QString path_;
    QString title_;
    DocumentFormat format_;
};
