// Opening the display, and the named indicators "Caps Lock", "Num Lock" and
// "Scroll Lock".
#include "x11_queries.h"

#include <X11/XKBlib.h>

namespace {

bool indicator_on(Display* display, const char* name) {
    Bool on = False;
    const Atom atom = XInternAtom(display, name, True);
    return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}

}  // namespace

std::optional<XkbIndicators> read_xkb_indicators(_XDisplay* display) {
    if (!display)
        return std::nullopt;
    return XkbIndicators{indicator_on(display, "Caps Lock"), indicator_on(display, "Num Lock"),
                         indicator_on(display, "Scroll Lock")};
}

bool x_display_opens() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}
