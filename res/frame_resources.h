// The main frame's resources, number 128: the menu bar, the accelerators
// and the toolbar record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace res {

enum class MenuItemKind { Command, Separator, Grayed };

struct MenuItem {
    MenuItemKind kind;
    std::string_view text;  // with its '&' mnemonic and, after a tab, its key
    int command;            // 0 for a separator
};

struct MenuPopup {
    std::string_view text;
    std::span<const MenuItem> items;
};

std::span<const MenuPopup> main_menu();

// One accelerator: a key in the portable notation of key sequences
// ("Ctrl+A", "Shift+Ins", "Alt+Backspace") and the command it sends.
struct Accelerator {
    std::string_view key;
    int command;
};

std::span<const Accelerator> accelerators();

// The toolbar record as stored: four 16-bit little-endian words (version,
// button width, button height, entry count), then one word per entry.
std::span<const std::uint8_t> toolbar_record();

struct ToolbarLayout {
    int button_width = 0;
    int button_height = 0;
    std::vector<int> entries;  // command numbers; 0 stands for a separator
};

// Reads a toolbar record; nothing when it is cut short or of another version.
std::optional<ToolbarLayout> read_toolbar_record(std::span<const std::uint8_t> record);

}  // namespace res
