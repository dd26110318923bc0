// One object of a dialog class for the whole run of the program. A widget
// cannot exist before the application object, so the object is made at its
// first use; it is destroyed when the application object goes, while Qt
// can still take its window down.
#pragma once

#include <QCoreApplication>

template <class Dialog>
class ProgramWide {
public:
    static Dialog& object() {
        if (!made_) {
            made_ = new Dialog;
            qAddPostRoutine(destroy);
        }
        return *made_;
    }

private:
    static void destroy() {
        delete made_;
        made_ = nullptr;
    }

    static inline Dialog* made_ = nullptr;
};
