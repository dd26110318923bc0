// The Words dialog (template 131): lists the pairs of the user word file,
// edits, adds and deletes them through the Translation dialog, and writes
// the whole list back to the file when it closes, however it is closed.
#pragma once

#include <QString>
#include <vector>

#include "template_dialog.h"
#include "word_file.h"

class ListBox;
class UserPrompts;

class CWordsDialog : public TemplateDialog {
    Q_OBJECT
public:
    CWordsDialog();

    // Runs the dialog modal; it and its Translation dialog tell what went
    // wrong through `prompts`, which they hold only while the run lasts.
    int doModal(UserPrompts& prompts);

protected:
    bool onInitDialog() override;
    void onDestroy() override;

private:
    void OnEditWord();  // the Edit... button, or a double-click on an item
    void OnAddWord();
    void OnDeleteWord();

    void addItem(char32_t type, const QString& abn, const QString& accent);
    UserWord splitItem(int index) const;
    std::vector<UserWord> listedPairs() const;

    UserPrompts* prompts_ = nullptr;  // set for one run only
    ListBox* m_wordList = nullptr;
    std::vector<UserWord> m_pairsAsOpened;  // what the closing compares the list with
};

// The template the dialog is made from, number 131.
const dlg::DialogTemplate& words_dialog_template();

// The one Words dialog of the program.
CWordsDialog& theWordsDialog();
