// The dialog templates 100 (About), 131 (Words), 132 (Translation) and the
// six splash templates 133 and 142 to 146.
#include "dialog_templates.h"

#include <algorithm>
#include <array>

#include "resource_ids.h"
#include "version_record.h"

namespace res {
namespace {

// Lays out each dialog as a constant array of controls and gathers the arrays in one table,
// kTemplates, which also holds each dialog's number, title, rectangle and style. The small helpers
// below fill in the fields that controls of one kind share. Callers reach the table through two
// functions, one finding a single template by number and the other giving the whole table. All of
// it is constant with static storage, so the pointers and spans handed out stay valid while the
// program runs.
constexpr unsigned kModalDialog =
    DialogPopup | DialogCaption | DialogSystemMenu | DialogModalFrame;
constexpr unsigned kSplash = DialogPopup | DialogVisible;

constexpr ControlTemplate button(ControlKind kind, int id, std::string_view text, DialogRect rect) {
    return {kind, id, text, 0, rect, TabStop};
}
// Captions all carry IDC_STATIC (-1), so a caption cannot be told from the others by its number.
constexpr ControlTemplate text(std::string_view label, DialogRect rect, unsigned styles = 0) {
    return {ControlKind::Text, IDC_STATIC, label, 0, rect, styles};
}
constexpr ControlTemplate picture(int number, DialogRect rect) {
    return {ControlKind::Picture, IDC_STATIC, {}, number, rect, 0};
}

// The lines stand in another order on screen than in this list: y puts the first credit at 148,
// the second at 158 and the version at 168.
constexpr std::array kAboutControls{
    picture(IDB_ABOUT, {7, 7, 147, 134}),
    text("Rarideve Vesion 1.1", {35, 168, 119, 8}, NoPrefix),
    text(kFirstCreditLine, {35, 148, 119, 8}),
    button(ControlKind::DefaultButton, IDOK, "AUKE", {155, 7, 32, 14}),
    text(kSecondCreditLine, {35, 158, 106, 8}),
};

// Rectangles are x, y, width, height with a margin of 7: the buttons end at 129 + 50 = 179, and 7
// more gives the dialog's width of 186.
constexpr std::array kWordsControls{
    button(ControlKind::DefaultButton, IDOK, "AUKE", {129, 7, 50, 14}),
    button(ControlKind::Button, IDCANCEL, "Cancel", {129, 26, 50, 14}),
    ControlTemplate{ControlKind::ListBox, IDC_WORD_LIST, {}, 0, {7, 7, 114, 118},
                    Sorted | Notify | NoIntegralHeight | VerticalScroll | Border | TabStop},
    button(ControlKind::Button, IDC_EDIT_WORD, "Edit...", {129, 45, 50, 14}),
    button(ControlKind::Button, IDC_ADD_WORD, "Add...", {129, 65, 50, 14}),
    button(ControlKind::Button, IDC_DELETE_WORD, "Delete...", {129, 84, 50, 14}),
};

constexpr unsigned kField = Border | AutoHorizontalScroll | TabStop;

// A caption is 8 high and its field 14, so each caption sits 3 lower than its field to be centred
// on it: 17 and 20, 36 and 39.
constexpr std::array kTranslationControls{
    button(ControlKind::DefaultButton, IDOK, "AUKE", {129, 7, 50, 14}),
    button(ControlKind::Button, IDCANCEL, "Cancel", {129, 24, 50, 14}),
    ControlTemplate{ControlKind::Edit, IDC_ABN, {}, 0, {33, 17, 85, 14}, kField},
    text("ABN:", {7, 20, 18, 8}, AlignRight),
    ControlTemplate{ControlKind::Edit, IDC_ACCENT, {}, 0, {33, 36, 85, 14}, kField},
    text("Flerp:", {7, 39, 20, 8}, AlignRight),
    // Each radio button starts a group of its own: the dialog sets both.
    ControlTemplate{ControlKind::AutoRadio, IDC_PART_WORD, "Pagtial wogt", 0, {33, 55, 62, 11}, Group},
    ControlTemplate{ControlKind::AutoRadio, IDC_FULL_WORD, "Full wogt", 0, {33, 65, 69, 15}, Group},
};

// Each splash is its picture plus 7 on every side: here 198 + 14 = 212 and 116 + 14 = 130, the
// size given in kTemplates. A picture of another size needs both places changed.
constexpr std::array kSplash1Controls{picture(135, {7, 7, 198, 116})};
constexpr std::array kSplash2Controls{picture(136, {7, 7, 152, 185})};
constexpr std::array kSplash3Controls{picture(137, {7, 7, 148, 185})};
constexpr std::array kSplash4Controls{picture(138, {7, 7, 148, 185})};
// The picture numbers skip 139 here, so they cannot be worked out from the splash's place in the
// row.
constexpr std::array kSplash5Controls{picture(140, {7, 7, 148, 185})};
constexpr std::array kSplash6Controls{picture(141, {7, 7, 148, 185})};

constexpr std::array kTemplates = std::to_array<DialogTemplate>({
    {IDD_ABOUTBOX, "Abaht rarideve", {0, 0, 194, 191}, kModalDialog, kAboutControls},
    {IDD_WORDS, "Wogts Dialog", {0, 0, 186, 132}, kModalDialog, kWordsControls},
    {IDD_TRANSLATION, "Translation", {0, 0, 186, 95}, kModalDialog, kTranslationControls},
    {IDD_SPLASH1, {}, {0, 0, 212, 130}, kSplash | DialogCentered, kSplash1Controls},
    {IDD_SPLASH2, {}, {0, 0, 166, 199}, kSplash, kSplash2Controls},
    {IDD_SPLASH3, {}, {0, 0, 162, 199}, kSplash, kSplash3Controls},
    {IDD_SPLASH4, {}, {0, 0, 162, 199}, kSplash, kSplash4Controls},
    {IDD_SPLASH5, {}, {0, 0, 162, 199}, kSplash, kSplash5Controls},
    {IDD_SPLASH6, {}, {0, 0, 162, 199}, kSplash, kSplash6Controls},
});

}  // namespace

const DialogTemplate* find_dialog_template(int id) {
    // A linear search, so the table's order does not matter to it. A number without an entry, such
    // as IDD_FIND (147), gives a null pointer.
    const auto found = std::ranges::find(kTemplates, id, &DialogTemplate::id);
    return found == kTemplates.end() ? nullptr : &*found;
}

std::span<const DialogTemplate> dialog_templates() {
    return kTemplates;
}

}  // namespace res
