// What the shell asks of the X server directly: whether a display can be
// opened at all, and the lock keys' indicators as the keyboard extension
// reports them. Kept apart from Qt code: the X headers define names
// (KeyPress, None, Bool) that clash with Qt's.
#pragma once

#include <optional>

struct _XDisplay;

struct XkbIndicators {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

std::optional<XkbIndicators> read_xkb_indicators(_XDisplay* display);

// True when the display named by $DISPLAY accepts a connection.
bool x_display_opens();
