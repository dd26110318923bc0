// The Faind and Reiplais dialogs: modeless, over the main window, searching
// the edit view from the caret onwards and round from its start, without
// regard to case. Find Next (F3) repeats the last search without a dialog.
#pragma once

#include "template_dialog.h"

class QPlainTextEdit;

class FindDialog : public TemplateDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };
    // `search_text` is the last search, shared with the other dialog and F3.
    FindDialog(Kind kind, QPlainTextEdit& view, QString& search_text, QWidget* parent);

    // Shows the dialog, or brings it to the front when it is already open.
    void open();

protected:
    bool onInitDialog() override;
    void onOK() override;  // Faind Nekst

private:
    void replace();
    void replaceAll();

    QPlainTextEdit& view_;
    QString& search_text_;
};

// Selects the next place of `text` after the caret (round from the start
// when there is none below); says so when there is none at all.
bool find_next(QPlainTextEdit& view, const QString& text);
