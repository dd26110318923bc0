// Commands by number: one QAction per command, with its prompt (shown in
// the status bar) and its tool tip taken from the command's string, which
// the program hands in; the part after the string's line break is the tool
// tip. An action is disabled until something connects to it.
#pragma once

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <functional>

class CommandTable : public QObject {
    Q_OBJECT
public:
    using CommandStrings = std::function<QString(int command)>;

    explicit CommandTable(CommandStrings strings, QObject* parent = nullptr);

    // The action of a command, made on first use.
    QAction* action(int command);
    bool has(int command) const { return actions_.contains(command); }
    QList<int> commands() const { return actions_.keys(); }

    // Runs `slot` of `receiver` when the command is triggered, and enables it.
    template <class Receiver, class Slot>
    QAction* connectTo(int command, const Receiver* receiver, Slot slot) {
        QAction* target = action(command);
        connect(target, &QAction::triggered, receiver, slot);
        target->setEnabled(true);
        return target;
    }

    void addKeys(int command, const QKeySequence& key);
    // Every key bound to a command, so that the edit view can leave them to
    // the commands rather than take them itself.
    QList<QKeySequence> allKeys() const;

    // The two parts of a command string: the prompt before the line break,
    // the tool tip after it.
    static QString promptOf(const QString& command_string);
    static QString toolTipOf(const QString& command_string);

private:
    CommandStrings strings_;
    QHash<int, QAction*> actions_;
};
