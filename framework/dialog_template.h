// The dialog template format: caption, size and controls in dialog units (a
// quarter of the UI font's average character width across, an eighth of its
// height down), in template order, which is also the tab order. Plain data,
// so a program writes its templates as constant tables.
#pragma once

#include <span>
#include <string_view>

namespace dlg {

// Buttons with these numbers end the dialog with the same number as result;
// controls with no number of their own carry kNoId.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kNoId = -1;

// Window styles of a dialog.
enum DialogStyle : unsigned {
    DialogPopup = 1u << 0,       // a top-level window of its own
    DialogVisible = 1u << 1,     // shown as soon as it is created
    DialogCaption = 1u << 2,     // title bar with the caption
    DialogSystemMenu = 1u << 3,  // close box
    DialogModalFrame = 1u << 4,  // a fixed dialog frame
    DialogCentered = 1u << 5,    // centred on the screen rather than at x,y
};

enum class ControlKind {
    DefaultButton,  // the push button that Enter presses
    Button,
    Text,       // static text
    Picture,    // static picture; the control takes its picture's size
    Edit,       // one-line edit field
    ListBox,
    AutoRadio,  // radio button that checks itself when clicked
};

// Control styles.
enum ControlStyle : unsigned {
    TabStop = 1u << 0,
    Group = 1u << 1,  // starts a group; radio buttons switch within one
    Border = 1u << 2,
    AlignRight = 1u << 3,
    NoPrefix = 1u << 4,  // '&' is shown, not taken as a mnemonic
    Sorted = 1u << 5,
    Notify = 1u << 6,  // reports clicks and double-clicks to the dialog
    NoIntegralHeight = 1u << 7,
    VerticalScroll = 1u << 8,
    AutoHorizontalScroll = 1u << 9,
};

struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlTemplate {
    ControlKind kind;
    int id;                 // kNoId for a control with no number of its own
    std::string_view text;  // UTF-8; for a Picture, the picture's file name
    DialogRect rect;
    unsigned styles;
};

struct DialogTemplate {
    int id;
    std::string_view caption;  // UTF-8; empty for none
    DialogRect rect;
    unsigned styles;
    std::span<const ControlTemplate> controls;
};

}  // namespace dlg
