// The Translation dialog: the two type buttons set by hand, the accent field
// filled with the engine's own rendering when the ABN field is left, and the
// refusal of a pair that the word list or the word file could not keep.
#include "translation_dialog.h"

#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "dialog_text.h"
#include "program_wide.h"
#include "resource_ids.h"
#include "translate.h"
#include "user_prompts.h"
#include "word_file.h"

namespace {

QString describe_character(char32_t c) {
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return code;  // a control shows as nothing
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&c, 1), code);
}

QString unusable_character_problem(const QString& label, char32_t c) {
    return QStringLiteral("The %1 text holds the character %2, which the translator cannot use: "
                          "it works with the characters of Windows-1252 only.")
        .arg(label, describe_character(c));
}

// Why the word list or the word file could not keep this pair as it is, or
// nothing when they can. The texts are the trimmed ones the file receives.
QString unstorable_pair_problem(char32_t type, const QString& abn, const QString& accent) {
    if (abn.contains(u'/'))
        return QStringLiteral("The ABN text cannot hold a \"/\": the word list parts the ABN text "
                              "from the Flerp text at the first \"/\".");
    if (const auto c = first_unusable_character(abn))
        return unusable_character_problem(QStringLiteral("ABN"), *c);
    if (const auto c = first_unusable_character(accent))
        return unusable_character_problem(QStringLiteral("Flerp"), *c);

    switch (find_user_word_fault(UserWord{type, abn.toStdString(), accent.toStdString()})) {
    case UserWordFault::None:
        return {};
    case UserWordFault::LineEndInText:
        return QStringLiteral("A word pair cannot hold a line end: the word file keeps each pair on one line.");
    case UserWordFault::HashInAccent:
        return QStringLiteral("The Flerp text cannot hold a \"#\": the word file parts the two texts "
                              "at the last \"#\" of the line.");
    case UserWordFault::LineTooLong:
        return QStringLiteral("The word pair is too long: a line of the word file holds at most 511 "
                              "characters, and this pair needs %1.")
            .arg(2 + abn.size() + accent.size());
    case UserWordFault::NotUtf8:
    case UserWordFault::UnusableType:
        break;
    }
    return QStringLiteral("The word file cannot hold this word pair.");
}

using namespace dlg;

constexpr unsigned kField = Border | AutoHorizontalScroll | TabStop;

constexpr std::array kTranslationControls{
    ControlTemplate{ControlKind::DefaultButton, kOk, "AUKE", {129, 7, 50, 14}, TabStop},
    ControlTemplate{ControlKind::Button, kCancel, "Cancel", {129, 24, 50, 14}, TabStop},
    ControlTemplate{ControlKind::Edit, res::IDC_ABN, {}, {33, 17, 85, 14}, kField},
    ControlTemplate{ControlKind::Text, kNoId, "ABN:", {7, 20, 18, 8}, AlignRight},
    ControlTemplate{ControlKind::Edit, res::IDC_ACCENT, {}, {33, 36, 85, 14}, kField},
    ControlTemplate{ControlKind::Text, kNoId, "Flerp:", {7, 39, 20, 8}, AlignRight},
    // Each radio button starts a group of its own: the dialog sets both.
    ControlTemplate{ControlKind::AutoRadio, res::IDC_PART_WORD, "Pagtial wogt", {33, 55, 62, 11}, Group},
    ControlTemplate{ControlKind::AutoRadio, res::IDC_FULL_WORD, "Full wogt", {33, 65, 69, 15}, Group},
};

constexpr DialogTemplate kTranslationTemplate{
    res::IDD_TRANSLATION, "Translation", {0, 0, 186, 95},
    DialogPopup | DialogCaption | DialogSystemMenu | DialogModalFrame, kTranslationControls};

}  // namespace

const DialogTemplate& translation_dialog_template() {
    return kTranslationTemplate;
}

CTranslationDialog::CTranslationDialog() : TemplateDialog(kTranslationTemplate) {
    connect(this, &TemplateDialog::controlLostFocus, this, [this](int id) {
        if (id == res::IDC_ABN)
            fillAccent();
    });
}

int CTranslationDialog::doModal(UserPrompts& prompts) {
    prompts_ = &prompts;
    const int result = TemplateDialog::doModal();
    prompts_ = nullptr;
    return result;
}

bool CTranslationDialog::onInitDialog() {
    m_fullWord = controlAs<QRadioButton>(res::IDC_FULL_WORD);
    m_partWord = controlAs<QRadioButton>(res::IDC_PART_WORD);
    m_accentField = controlAs<QLineEdit>(res::IDC_ACCENT);
    m_abnField = controlAs<QLineEdit>(res::IDC_ABN);
    m_abnField->setText(m_abn);
    m_accentField->setText(m_accent);
    connect(m_partWord, &QAbstractButton::clicked, this, &CTranslationDialog::choosePartWord);
    connect(m_fullWord, &QAbstractButton::clicked, this, &CTranslationDialog::chooseFullWord);
    showType();
    return true;
}

void CTranslationDialog::showType() {
    // Each button is a group of its own, so both are set by hand.
    m_fullWord->setChecked(m_type == U'F');
    m_partWord->setChecked(m_type != U'F');
}

void CTranslationDialog::choosePartWord() {
    m_type = U'P';  // at the click: a cancelled choice still sticks
    showType();
}

void CTranslationDialog::chooseFullWord() {
    m_type = U'F';
    showType();
}

void CTranslationDialog::fillAccent() {
    // Only focus that moves to another place: a closing or deactivated
    // window takes it too, and after OK has stored the fields as the user
    // saw and confirmed them, they must stay so.
    if (!isVisible() || !isActiveWindow())
        return;
    m_accent = m_accentField->text();
    if (!m_accent.isEmpty())
        return;  // even a single space is the user's text
    auto text = (m_abnField->text() + u' ').toStdU32String();
    translate_unicode(text);
    m_accent = trim_white_space(QString::fromStdU32String(text));
    m_accentField->setText(m_accent);
}

void CTranslationDialog::onOK() {
    if (refuseUnstorablePair())
        return;
    m_abn = m_abnField->text();
    m_accent = m_accentField->text();
    TemplateDialog::onOK();
}

bool CTranslationDialog::refuseUnstorablePair() {
    const QString problem = unstorable_pair_problem(m_type, trim_white_space(m_abnField->text()),
                                                    trim_white_space(m_accentField->text()));
    if (problem.isEmpty())
        return false;
    prompts_->message(this, PromptKind::Warning, problem);
    return true;
}

CTranslationDialog& theTranslationDialog() {
    return ProgramWide<CTranslationDialog>::object();
}
