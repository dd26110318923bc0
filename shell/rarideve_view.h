// The edit view of the document, with the two commands that translate:
// Spelling (the whole text) and Paste (the clipboard's text, which then
// replaces the whole text). Each is one step for Undo. Find, Find Next and
// Replace search the text. The view empties the engine's word tables when
// it goes.
#pragma once

#include "text_view.h"

class FindDialog;

class CRarideveView : public TextView {
    Q_OBJECT
public:
    explicit CRarideveView(QWidget* parent = nullptr);
    ~CRarideveView() override;

    void OnSpelling();
    void OnEditPaste();
    void OnEditFind();
    void OnEditRepeat();  // Find Next
    void OnEditReplace();

private:
    QString search_text_;
    FindDialog* find_dialog_ = nullptr;  // made at first use, children of the view
    FindDialog* replace_dialog_ = nullptr;
};
