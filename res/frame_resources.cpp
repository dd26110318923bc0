// Data of the frame's menu bar, accelerators and toolbar record.
#include "frame_resources.h"

#include <array>

#include "resource_ids.h"

namespace res {
namespace {

// Holds the frame's menus, keys and toolbar as constant tables and hands them out as spans. The
// toolbar takes a longer path: its words are packed into little-endian bytes at compile time, and
// read_toolbar_record turns such bytes back into sizes and command numbers. Menus, keys and
// toolbar are tied together only by the command numbers they share.
constexpr MenuItem separator() {
    return {MenuItemKind::Separator, {}, 0};
}
// The key after the tab is only text here; the binding itself is in kAccelerators, so a changed
// key has to be changed in both.
constexpr MenuItem command(std::string_view text, int id) {
    return {MenuItemKind::Command, text, id};
}

constexpr std::array kFileMenu{
    command("&New\tCtrl+N", ID_FILE_NEW),
    command("&Aupe...\tCtrl+A", ID_FILE_OPEN),
    command("&Save\tCtrl+S", ID_FILE_SAVE),
    command("Save &As...", ID_FILE_SAVE_AS),
    separator(),
    command("&Print...\tCtrl+P", ID_FILE_PRINT),
    command("Print Prei&view", ID_FILE_PRINT_PREVIEW),
    command("P&rint Seitup...", ID_FILE_PRINT_SETUP),
    separator(),
    // The place of the recent-file list, grayed while the list is empty.
    MenuItem{MenuItemKind::Grayed, "Recent File", ID_FILE_MRU_FIRST},
    separator(),
    command("&kap nâh", ID_APP_EXIT),
};

// Reidau, Seilect Ol, Faind, Faind Nekst and Reiplais stand beside the
// original items, which keep their order.
constexpr std::array kEditMenu{
    command("&Undau\tCtrl+Z", ID_EDIT_UNDO),
    command("&Reidau\tCtrl+Y", ID_EDIT_REDO),
    separator(),
    command("Cu&t\tCtrl+X", ID_EDIT_CUT),
    command("&Caupy\tCtrl+C", ID_EDIT_COPY),
    command("&Peest\tCtrl+V", ID_EDIT_PASTE),
    command("Seilect &Ol\tCtrl+Shift+A", ID_EDIT_SELECT_ALL),
    separator(),
    command("&Faind...\tCtrl+F", ID_EDIT_FIND),
    command("Faind &Nekst\tF3", ID_EDIT_REPEAT),
    command("Reipl&ais...\tCtrl+H", ID_EDIT_REPLACE),
    separator(),
    command("&Spelling\tF5", ID_EDIT_SPELLING),
};

constexpr std::array kViewMenu{
    command("&Taulbar", AFX_IDW_TOOLBAR),
    command("&Status Bar", AFX_IDW_STATUS_BAR),
    separator(),
    command("Wogts...", ID_VIEW_WORDS),
};

constexpr std::array kHelpMenu{
    command("&Abaht rarideve...", ID_APP_ABOUT),
};

// The popups hold spans over the four arrays above, which must therefore be defined first and have
// static storage.
constexpr std::array kMainMenu{
    MenuPopup{"&File", kFileMenu},
    MenuPopup{"&Edit", kEditMenu},
    MenuPopup{"&View", kViewMenu},
    MenuPopup{"&Hellep", kHelpMenu},
};

// Ctrl+A opens a file; Seilect Ol has Ctrl+Shift+A.
constexpr std::array kAccelerators = std::to_array<Accelerator>({
    {"Ctrl+A", ID_FILE_OPEN},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT},
    {"F5", ID_EDIT_SPELLING},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+Z", ID_EDIT_UNDO},
    // Beyond the original keys, none of them taken from it.
    {"Ctrl+Y", ID_EDIT_REDO},
    {"Ctrl+Shift+Z", ID_EDIT_REDO},
    {"Ctrl+Shift+A", ID_EDIT_SELECT_ALL},
    {"Ctrl+F", ID_EDIT_FIND},
    {"F3", ID_EDIT_REPEAT},
    {"Ctrl+H", ID_EDIT_REPLACE},
});

// The last word must equal the size of kToolbarEntries. A larger count makes the reader reject the
// record, and a smaller one drops the last buttons.
constexpr std::array<std::uint16_t, 4> kToolbarHeader{1, 16, 15, 11};
constexpr std::array<std::uint16_t, 11> kToolbarEntries{
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0,
    ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
    ID_FILE_PRINT, ID_APP_ABOUT, ID_EDIT_SPELLING,
};

// Splits each word by arithmetic, so the bytes come out the same whatever the byte order of the
// machine. The array has room for exactly 2 * (4 + 11) = 30 bytes.
constexpr auto little_endian_words() {
    std::array<std::uint8_t, 2 * (kToolbarHeader.size() + kToolbarEntries.size())> bytes{};
    std::size_t at = 0;
    auto put = [&](std::uint16_t word) {
        // Low byte first: ID_FILE_NEW, 57600 or 0xE100, is stored as 00 E1.
        bytes[at++] = static_cast<std::uint8_t>(word & 0xFF);
        bytes[at++] = static_cast<std::uint8_t>(word >> 8);
    };
    // The header has to go first, since the reader finds the entry count at word 3 and the entries
    // from word 4 on.
    for (auto word : kToolbarHeader) put(word);
    for (auto word : kToolbarEntries) put(word);
    return bytes;
}

constexpr auto kToolbarRecord = little_endian_words();

// The index counts words, not bytes, and is not checked here: the caller must first make sure that
// the record reaches 2 * index + 1. The result lies between 0 and 65535.
int word_at(std::span<const std::uint8_t> record, std::size_t index) {
    return record[2 * index] | (record[2 * index + 1] << 8);
}

}  // namespace

std::span<const MenuPopup> main_menu() {
    return kMainMenu;
}

std::span<const Accelerator> accelerators() {
    return kAccelerators;
}

std::span<const std::uint8_t> toolbar_record() {
    return kToolbarRecord;
}

std::optional<ToolbarLayout> read_toolbar_record(std::span<const std::uint8_t> record) {
    constexpr std::size_t kHeaderWords = 4;
    // The size is tested before the version, so that word_at never reads past the end of a short
    // record.
    if (record.size() < 2 * kHeaderWords || word_at(record, 0) != 1)
        return std::nullopt;
    const auto count = static_cast<std::size_t>(word_at(record, 3));
    // Only a record that is too short is refused; bytes after the last counted entry are ignored.
    // With a count of 11, at least 30 bytes are needed.
    if (record.size() < 2 * (kHeaderWords + count))
        return std::nullopt;
    ToolbarLayout layout{word_at(record, 1), word_at(record, 2), {}};
    for (std::size_t i = 0; i < count; ++i)
        layout.entries.push_back(word_at(record, kHeaderWords + i));
    return layout;
}

}  // namespace res
