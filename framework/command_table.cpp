// Actions made from the program's command strings.
#include "command_table.h"

CommandTable::CommandTable(CommandStrings strings, QObject* parent)
    : QObject(parent), strings_(std::move(strings)) {}

QAction* CommandTable::action(int command) {
    if (auto found = actions_.find(command); found != actions_.end())
        return *found;
    auto* created = new QAction(this);
    // Without a string source the action is still made, with an empty prompt and tool tip.
    const QString command_string = strings_ ? strings_(command) : QString();
    created->setStatusTip(promptOf(command_string));
    created->setToolTip(toolTipOf(command_string));
    created->setIconVisibleInMenu(false);
    created->setEnabled(false);
    actions_.insert(command, created);
    return created;
}

void CommandTable::addKeys(int command, const QKeySequence& key) {
    // Makes the action if need be, so keys can be added before the command is connected.
    QAction* target = action(command);
    auto keys = target->shortcuts();
    keys.append(key);
    // setShortcuts replaces the whole list, hence the copy with one key more.
    target->setShortcuts(keys);
}

QList<QKeySequence> CommandTable::allKeys() const {
    QList<QKeySequence> keys;
    for (const QAction* each : actions_)
        keys += each->shortcuts();
    return keys;
}

QString CommandTable::promptOf(const QString& command_string) {
    return command_string.section(u'\n', 0, 0);
}

QString CommandTable::toolTipOf(const QString& command_string) {
    const qsizetype line_break = command_string.indexOf(u'\n');
    // Without the test, -1 + 1 would make mid(0) return the whole prompt as the tip; "Open a
    // file\nOpen" breaks at 11 and gives "Open".
    return line_break < 0 ? QString() : command_string.mid(line_break + 1);
}
