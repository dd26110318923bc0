// The edit view of the document, with the two commands that translate:
// Spelling (the whole text) and Paste (the clipboard's text, which then
// replaces the whole text). Each is one step for Undo. The view empties the
// engine's word tables when it goes.
#pragma once

#include "text_view.h"

class CRarideveView : public TextView {
    Q_OBJECT
public:
    explicit CRarideveView(QWidget* parent = nullptr);
    ~CRarideveView() override;

    void onSpelling();
    void onEditPaste() override;
    void bindCommands(CommandTable& commands) override;
};
