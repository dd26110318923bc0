// New documents and serialisation with translation.
#include "rarideve_doc.h"

#include "text_view.h"
#include "translation.h"

bool CRarideveDoc::onNewDocument() {
    if (!FileDocument::onNewDocument())
        return false;
    firstView()->setPlainText(QString());
    return true;
}

void CRarideveDoc::serialize(Archive& archive) {
    TextView* view = firstView();
    view->serializeRaw(archive);
    view->setWholeText(translated(view->wholeText(), view));
}
