// The document: its text lives in its one view. Every load and every save
// translates the view's text afterwards, so the file keeps the text as it
// was on the screen and the screen then shows it translated once more.
#pragma once

#include "file_document.h"

class CRarideveDoc : public FileDocument {
    Q_OBJECT
public:
    void onNewDocument() override;

protected:
    void textTransferred() override;
};
