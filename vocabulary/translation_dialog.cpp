// The Translation dialog: the two type buttons set by hand, the accent field
// filled with the engine's own rendering when the ABN field is left, and the
// refusal of a pair that the word list or the word file could not keep.
#include "translation_dialog.h"

#include <QLineEdit>

#include "dialog_controls.h"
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

}  // namespace

CTranslationDialog::CTranslationDialog() : TemplateDialog(res::IDD_TRANSLATION) {
    onControlEvent(res::IDC_ABN, ControlEvent::FocusLost, [this] { fillAccent(); });
    onControlEvent(res::IDC_PART_WORD, ControlEvent::Clicked, [this] { choosePartWord(); });
    onControlEvent(res::IDC_FULL_WORD, ControlEvent::Clicked, [this] { chooseFullWord(); });
}

void CTranslationDialog::doDataExchange(DataExchange& exchange) {
    exchange.control(res::IDC_FULL_WORD, m_fullWord);
    exchange.control(res::IDC_PART_WORD, m_partWord);
    exchange.control(res::IDC_ACCENT, m_accentField);
    exchange.control(res::IDC_ABN, m_abnField);
    exchange.text(res::IDC_ABN, m_abn);
    exchange.text(res::IDC_ACCENT, m_accent);
}

bool CTranslationDialog::onInitDialog() {
    TemplateDialog::onInitDialog();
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
    TemplateDialog::onOK();
}

bool CTranslationDialog::refuseUnstorablePair() {
    const QString problem = unstorable_pair_problem(m_type, trim_white_space(m_abnField->text()),
                                                    trim_white_space(m_accentField->text()));
    if (problem.isEmpty())
        return false;
    UserPrompts::message(this, PromptKind::Warning, problem);
    return true;
}

CTranslationDialog& theTranslationDialog() {
    return ProgramWide<CTranslationDialog>::object();
}
