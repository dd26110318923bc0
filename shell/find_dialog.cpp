// Searching and replacing in the edit view.
#include "find_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <array>

#include "resource_ids.h"
#include "user_prompts.h"

namespace {

using namespace dlg;

// Lays out the Find and Replace dialogs as constant templates and runs the searches behind their
// buttons. find_next does a single search for both dialogs and needs only a view and a text, while
// replaceAll walks the document itself. The button handlers first copy the field into
// search_text_, a reference to a string the caller owns, so that string has to outlive the dialog,
// as the view does.
constexpr unsigned kModeless = DialogPopup | DialogCaption | DialogSystemMenu | DialogModalFrame;
constexpr unsigned kField = Border | AutoHorizontalScroll | TabStop;

// The buttons end at 170 + 56 = 226 across and 25 + 14 = 39 down; a margin of 7 makes the 233 by
// 46 of kFindTemplate, which has to grow with any added row.
constexpr std::array kFindControls{
    ControlTemplate{ControlKind::Text, kNoId, "Faind &wot:", {7, 9, 42, 8}, 0},
    ControlTemplate{ControlKind::Edit, res::IDC_FIND_WHAT, {}, {52, 7, 110, 14}, kField},
    ControlTemplate{ControlKind::DefaultButton, kOk, "Faind &Nekst", {170, 7, 56, 14}, TabStop},
    ControlTemplate{ControlKind::Button, kCancel, "Clause", {170, 25, 56, 14}, TabStop},
};

// The buttons step down by 18 (7, 25, 43, 61), so the last ends at 75 and the template is 82 high.
// The search field keeps the id it has in the Find dialog, which lets onInitDialog and onOK serve
// both.
constexpr std::array kReplaceControls{
    ControlTemplate{ControlKind::Text, kNoId, "Faind &wot:", {7, 9, 42, 8}, 0},
    ControlTemplate{ControlKind::Edit, res::IDC_FIND_WHAT, {}, {52, 7, 110, 14}, kField},
    ControlTemplate{ControlKind::Text, kNoId, "Reiplais w&it:", {7, 27, 42, 8}, 0},
    ControlTemplate{ControlKind::Edit, res::IDC_REPLACE_WITH, {}, {52, 25, 110, 14}, kField},
    ControlTemplate{ControlKind::DefaultButton, kOk, "Faind &Nekst", {170, 7, 56, 14}, TabStop},
    ControlTemplate{ControlKind::Button, res::IDC_REPLACE, "&Reiplais", {170, 25, 56, 14}, TabStop},
    ControlTemplate{ControlKind::Button, res::IDC_REPLACE_ALL, "Reiplais &Ol", {170, 43, 56, 14}, TabStop},
    ControlTemplate{ControlKind::Button, kCancel, "Clause", {170, 61, 56, 14}, TabStop},
};

constexpr DialogTemplate kFindTemplate{res::IDD_FIND, "Faind", {0, 0, 233, 46}, kModeless, kFindControls};
constexpr DialogTemplate kReplaceTemplate{res::IDD_REPLACE, "Reiplais", {0, 0, 233, 82}, kModeless,
                                          kReplaceControls};

// Case is ignored because find() ignores it by default: a found "Huis" has to count as a match for
// "huis".
bool selection_is(const QPlainTextEdit& view, const QString& text) {
    return QString::compare(view.textCursor().selectedText(), text, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool find_next(QPlainTextEdit& view, const QString& text) {
    // An empty text ends here without a message.
    if (text.isEmpty())
        return false;
    if (view.find(text))
        return true;
    // A new cursor stands at position 0. If the only match is the one already selected, it is
    // found again here and counts as a success.
    QTextCursor from_start(view.document());
    if (QTextCursor found = view.document()->find(text, from_start); !found.isNull()) {
        view.setTextCursor(found);
        return true;
    }
    UserPrompts::message(&view, PromptKind::Information, QStringLiteral("Cannot faind \"%1\".").arg(text));
    return false;
}

FindDialog::FindDialog(Kind kind, QPlainTextEdit& view, QString& search_text, QWidget* parent)
    : TemplateDialog(kind == Kind::Find ? kFindTemplate : kReplaceTemplate, parent),
      view_(view),
      search_text_(search_text) {}

void FindDialog::open() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // A closed dialog is built again rather than shown as it was left.
    destroyWindow();
    create();
    show();
}

bool FindDialog::onInitDialog() {
    auto* what = controlAs<QLineEdit>(res::IDC_FIND_WHAT);
    // The selection, when there is one on one line, else the last search.
    const QString selected = view_.textCursor().selectedText();
    // selectedText() marks a line break with U+2029 and not with a newline, hence this test.
    what->setText(!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) ? selected
                                                                                        : search_text_);
    what->selectAll();
    // The Find template has no such control, so the pointer is null there and nothing is
    // connected.
    if (auto* button = controlAs<QPushButton>(res::IDC_REPLACE))
        connect(button, &QPushButton::clicked, this, &FindDialog::replace);
    if (auto* button = controlAs<QPushButton>(res::IDC_REPLACE_ALL))
        connect(button, &QPushButton::clicked, this, &FindDialog::replaceAll);
    return true;
}

void FindDialog::onOK() {
    search_text_ = controlAs<QLineEdit>(res::IDC_FIND_WHAT)->text();
    find_next(view_, search_text_);
}

void FindDialog::replace() {
    search_text_ = controlAs<QLineEdit>(res::IDC_FIND_WHAT)->text();
    if (search_text_.isEmpty())
        return;
    // Only a selection that matches is overwritten. With "a" to "b" in "a a" and the caret at the
    // start, the first press selects the first "a", the second replaces it and selects the next,
    // and the third replaces that and reports that none is left.
    if (selection_is(view_, search_text_))
        view_.textCursor().insertText(controlAs<QLineEdit>(res::IDC_REPLACE_WITH)->text());
    find_next(view_, search_text_);
}

void FindDialog::replaceAll() {
    const QString text = controlAs<QLineEdit>(res::IDC_FIND_WHAT)->text();
    const QString replacement = controlAs<QLineEdit>(res::IDC_REPLACE_WITH)->text();
    search_text_ = text;
    if (text.isEmpty())
        return;
    // One step for Undau.
    QTextCursor edit(view_.document());
    edit.beginEditBlock();
    int replaced = 0;
    for (QTextCursor found = view_.document()->find(text); !found.isNull();
         found = view_.document()->find(text, found)) {
        // The cursor ends up behind the inserted text, and the next search begins there. Replacing
        // "a" with "aa" in "aba" therefore stops after two rounds with "aabaa" instead of matching
        // its own output for ever.
        found.insertText(replacement);
        ++replaced;
    }
    edit.endEditBlock();
    if (replaced == 0)
        UserPrompts::message(&view_, PromptKind::Information, QStringLiteral("Cannot faind \"%1\".").arg(text));
}
