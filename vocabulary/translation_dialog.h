// The Translation dialog (template 132): edits one user word pair for the
// Words dialog's Add and Edit. Its members outlive each run, so a type chosen
// in one run is the starting type of the next Add.
#pragma once

#include <QString>

#include "template_dialog.h"

class QRadioButton;
class QLineEdit;
class UserPrompts;

class CTranslationDialog : public TemplateDialog {
    Q_OBJECT
public:
    CTranslationDialog();

    // Runs the dialog modal, telling a refused pair through `prompts`,
    // which it holds only while the run lasts.
    int doModal(UserPrompts& prompts);

    // 'F' for a full word, 'P' for a part word, or the type character of an
    // edited pair as the word file held it.
    char32_t m_type = U'F';
    QString m_abn;
    QString m_accent;  // also the work string of the fill

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    void showType();
    void choosePartWord();
    void chooseFullWord();
    void fillAccent();
    bool refuseUnstorablePair();

    UserPrompts* prompts_ = nullptr;  // set for one run only
    QRadioButton* m_fullWord = nullptr;
    QRadioButton* m_partWord = nullptr;
    QLineEdit* m_accentField = nullptr;
    QLineEdit* m_abnField = nullptr;
};

// The template the dialog is made from, number 132.
const dlg::DialogTemplate& translation_dialog_template();

// The one Translation dialog of the program.
CTranslationDialog& theTranslationDialog();
