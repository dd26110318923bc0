// Translating text of the editor through the engine's Unicode bridge. A
// scanner limit met on the way is reported in a message box; the text then
// holds what was translated, followed by the rest as it was. The trace flags
// that translations switch are watched for the window to show.
#pragma once

#include <QObject>
#include <QString>

#include "translate.h"

class QWidget;
class UserPrompts;

QString translated(const QString& text, UserPrompts& prompts, QWidget* parent);

// Tells whoever listens when the engine's trace flags have changed: after
// each translation of translated(), and when asked to look (after a dialog
// that translates on its own). One for the program, as the flags are.
class TraceFlagsWatch : public QObject {
    Q_OBJECT
public:
    static TraceFlagsWatch& instance();
    TraceFlags flags() const { return flags_; }
    void look();

signals:
    void changed(TraceFlags flags);

private:
    TraceFlags flags_ = trace_flags();
};
