// The Words dialog: the list of "ABN / accent" items, sorted without regard
// to case, with the type character as item data; Edit, Add and Delete; and
// the rewrite of the word file from the list when the window goes.
#include "words_dialog.h"

#include <QListWidgetItem>
#include <QPushButton>
#include <array>

#include "dialog_controls.h"
#include "dialog_text.h"
#include "file_lock.h"
#include "profile_file.h"
#include "program_wide.h"
#include "resource_ids.h"
#include "translate.h"
#include "translation_dialog.h"
#include "user_prompts.h"

namespace {

const QString kSeparator = QStringLiteral(" / ");

// Where an item's ABN text ends. The text splits there rather than at its
// first '/', so a pair of the file whose ABN text holds a '/' comes back
// whole.
constexpr int kAbnLengthRole = Qt::UserRole + 1;
constexpr int kTypeRole = Qt::UserRole;

using namespace dlg;

constexpr ControlTemplate button(ControlKind kind, int id, std::string_view text, DialogRect rect) {
    return {kind, id, text, rect, TabStop};
}

constexpr std::array kWordsControls{
    button(ControlKind::DefaultButton, kOk, "AUKE", {129, 7, 50, 14}),
    button(ControlKind::Button, kCancel, "Cancel", {129, 26, 50, 14}),
    ControlTemplate{ControlKind::ListBox, res::IDC_WORD_LIST, {}, {7, 7, 114, 118},
                    Sorted | Notify | NoIntegralHeight | VerticalScroll | Border | TabStop},
    button(ControlKind::Button, res::IDC_EDIT_WORD, "Edit...", {129, 45, 50, 14}),
    button(ControlKind::Button, res::IDC_ADD_WORD, "Add...", {129, 65, 50, 14}),
    button(ControlKind::Button, res::IDC_DELETE_WORD, "Delete...", {129, 84, 50, 14}),
};

constexpr DialogTemplate kWordsTemplate{res::IDD_WORDS, "Wogts Dialog", {0, 0, 186, 132},
                                        DialogPopup | DialogCaption | DialogSystemMenu | DialogModalFrame,
                                        kWordsControls};

}  // namespace

const DialogTemplate& words_dialog_template() {
    return kWordsTemplate;
}

CWordsDialog::CWordsDialog() : TemplateDialog(kWordsTemplate) {}

int CWordsDialog::doModal(UserPrompts& prompts) {
    // The dialog is program-wide and outlives any one editor's prompts.
    prompts_ = &prompts;
    const int result = TemplateDialog::doModal();
    prompts_ = nullptr;
    return result;
}

bool CWordsDialog::onInitDialog() {
    m_wordList = controlAs<ListBox>(res::IDC_WORD_LIST);
    connect(m_wordList, &QListWidget::itemDoubleClicked, this, &CWordsDialog::OnEditWord);
    connect(controlAs<QPushButton>(res::IDC_EDIT_WORD), &QPushButton::clicked, this, &CWordsDialog::OnEditWord);
    connect(controlAs<QPushButton>(res::IDC_ADD_WORD), &QPushButton::clicked, this, &CWordsDialog::OnAddWord);
    connect(controlAs<QPushButton>(res::IDC_DELETE_WORD), &QPushButton::clicked, this, &CWordsDialog::OnDeleteWord);
    // The texts as read, untrimmed; the rewrite trims them.
    read_user_words(user_word_file_path(), [this](const UserWord& word) {
        addItem(word.type, QString::fromStdString(word.abn), QString::fromStdString(word.accent));
    });
    m_pairsAsOpened = listedPairs();
    return true;
}

void CWordsDialog::addItem(char32_t type, const QString& abn, const QString& accent) {
    const int index = m_wordList->addString(abn + kSeparator + accent);
    m_wordList->item(index)->setData(kTypeRole, static_cast<uint>(type));
    m_wordList->item(index)->setData(kAbnLengthRole, abn.size());
}

UserWord CWordsDialog::splitItem(int index) const {
    const QListWidgetItem* item = m_wordList->item(index);
    const QString text = item->text();
    const auto abn_length = item->data(kAbnLengthRole).value<qsizetype>();
    return UserWord{static_cast<char32_t>(item->data(kTypeRole).toUInt()),
                    trim_white_space(text.left(abn_length)).toStdString(),
                    trim_white_space(text.mid(abn_length + kSeparator.size())).toStdString()};
}

void CWordsDialog::OnEditWord() {
    const int selected = m_wordList->currentSelection();
    if (selected < 0)
        return;
    const UserWord pair = splitItem(selected);
    CTranslationDialog& translation = theTranslationDialog();
    translation.m_type = pair.type;
    translation.m_abn = QString::fromStdString(pair.abn);
    translation.m_accent = QString::fromStdString(pair.accent);
    if (translation.doModal(*prompts_) != res::IDOK)
        return;
    // Editing leaves the word tables alone; the next translation reads the file.
    m_wordList->deleteString(selected);
    addItem(translation.m_type, translation.m_abn, translation.m_accent);
    m_wordList->setCurrentSelection(-1);
}

void CWordsDialog::OnAddWord() {
    CTranslationDialog& translation = theTranslationDialog();
    translation.m_abn.clear();
    translation.m_accent.clear();  // m_type stays as the last run left it
    if (translation.doModal(*prompts_) != res::IDOK)
        return;
    // Both texts are lowered as the word tables store them; translations
    // see the pair only once the closing rewrite has put it into the file.
    auto key = engine_bytes(translation.m_abn);
    auto replacement = engine_bytes(translation.m_accent);
    if (key && replacement) {
        lower_engine_text(*key);
        lower_engine_text(*replacement);
        translation.m_abn = from_engine_bytes(*key);
        translation.m_accent = from_engine_bytes(*replacement);
    }
    addItem(translation.m_type, translation.m_abn, translation.m_accent);
}

void CWordsDialog::OnDeleteWord() {
    const int selected = m_wordList->currentSelection();
    if (selected < 0)
        return;
    m_wordList->deleteString(selected);
    // The item above the deleted one, or the new first item; none when empty.
    m_wordList->setCurrentSelection(selected > 0 ? selected - 1 : 0);
}

std::vector<UserWord> CWordsDialog::listedPairs() const {
    std::vector<UserWord> pairs;
    for (int index = 0; index < m_wordList->count(); ++index)
        pairs.push_back(splitItem(index));
    return pairs;
}

void CWordsDialog::onDestroy() {
    // Another instance may have written the file since it was read: only
    // this dialog's own changes go in. Another program that holds the file's
    // lock past the store's wait leaves the choice to the user.
    const auto file = user_word_file_path();
    const auto pairs = listedPairs();
    for (;;) {
        const Result result = apply_user_word_edits(file, m_pairsAsOpened, pairs);
        if (result)
            return;
        if (!lock_busy(result)) {
            tell_profile_not_written(*prompts_, nullptr, QString::fromStdString(result.message()));
            return;
        }
        const QString name = QString::fromStdString(file.string());
        if (prompts_->ask(nullptr, AnswerSet::RetryCancel,
                          QStringLiteral("%1 is being changed by another program.\n"
                                         "Retry saving the changes made in the Wogts dialog?")
                              .arg(name)) != Answer::Retry) {
            prompts_->message(nullptr, PromptKind::Warning,
                              QStringLiteral("The changes made in the Wogts dialog were not saved; "
                                             "%1 stays as it was.")
                                  .arg(name));
            return;
        }
    }
}

CWordsDialog& theWordsDialog() {
    return ProgramWide<CWordsDialog>::object();
}
