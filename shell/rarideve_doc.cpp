// New documents, and the translation after every load and save.
#include "rarideve_doc.h"

#include "text_view.h"
#include "translation.h"

void CRarideveDoc::onNewDocument() {
    FileDocument::onNewDocument();
    firstView()->setPlainText(QString());
}

QString CRarideveDoc::loadedText(const QString& file_text) {
    return translated(file_text, prompts(), firstView());
}

void CRarideveDoc::textTransferred() {
    TextView* view = firstView();
    view->setWholeText(translated(view->wholeText(), prompts(), view), TextView::Place::Kept);
}
