// The document: its text lives in its one view. Every load and every save
// translates the text: a file's text is shown translated, and after a save
// the file keeps the text as it was on the screen and the screen then shows
// it translated once more. A loaded text is translated before it reaches
// the view, which is so filled once; what the user sees is the same as if
// the file's own text had been shown first.
#pragma once

#include "file_document.h"

class CRarideveDoc : public FileDocument {
    Q_OBJECT
public:
    using FileDocument::FileDocument;
    void onNewDocument() override;

protected:
    QString loadedText(const QString& file_text) override;
    void textTransferred() override;
};
