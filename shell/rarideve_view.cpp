// Spelling, translated Paste, searching, and the word tables' end.
#include "rarideve_view.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "find_dialog.h"
#include "translate.h"
#include "translation.h"

CRarideveView::CRarideveView(UserPrompts& prompts, QWidget* parent) : TextView(parent), prompts_(prompts) {}

CRarideveView::~CRarideveView() {
    // The word tables belong to the whole program, not to this view; a translation made after this
    // point builds them anew.
    clear_word_tables();
}

void CRarideveView::OnSpelling() {
    // Works on what the view shows now, so a second call translates the result of the first.
    setWholeText(translated(wholeText(), prompts_, this), Place::Kept);
}

void CRarideveView::OnEditPaste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // A clipboard holding just a picture has no text; the view then stays as it is.
    if (!data || !data->hasText())
        return;
    QString text = data->text();
    // Without this check an empty clipboard text would wipe the whole view.
    if (text.isEmpty())
        return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // What the view held goes: the caret and any selection make no difference.
    setWholeText(translated(text, prompts_, this));
}

void CRarideveView::OnEditFind() {
    if (!find_dialog_)
        find_dialog_ = new FindDialog(FindDialog::Kind::Find, *this, search_text_, prompts_);
    find_dialog_->open();
}

void CRarideveView::OnEditRepeat() {
    // Before a first search there is nothing to repeat, so the Find dialog asks for the text.
    if (search_text_.isEmpty())
        OnEditFind();
    else
        find_next(*this, search_text_, prompts_);
}

void CRarideveView::OnEditReplace() {
    if (!replace_dialog_)
        replace_dialog_ = new FindDialog(FindDialog::Kind::Replace, *this, search_text_, prompts_);
    replace_dialog_->open();
}
