// Translating text of the editor through the engine's Unicode bridge. A
// scanner limit met on the way is reported in a message box; the text then
// holds what was translated, followed by the rest as it was.
#pragma once

#include <QString>

class QWidget;
class UserPrompts;

QString translated(const QString& text, UserPrompts& prompts, QWidget* parent);
