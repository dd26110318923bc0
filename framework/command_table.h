// Commands by number, as the resources name them: one QAction per command,
// with its menu text, its prompt (shown in the status bar) and its tool tip
// (the part of the command's string after the line break), its keys, and
// the handler bound to it. A command with no handler is disabled, as is one
// whose handler's owner says it cannot run now.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <functional>

class QAction;

class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QObject* parent = nullptr);

    // The action of a command, made on first use with the command's prompt
    // and tool tip from the string table.
    QAction* action(int command);
    bool has(int command) const { return actions_.contains(command); }

    // Binds the command to a handler, replacing any earlier one: so the
    // owner bound last (the view after the document, the frame and the
    // application) takes the command.
    void bind(int command, std::function<void()> handler);
    // A bound command that cannot run now is disabled until enabled again.
    void setEnabled(int command, bool enabled);

    void addKeys(int command, const QKeySequence& key);
    // Every key bound to a command, so that the edit view can leave them to
    // the commands rather than take them itself.
    QList<QKeySequence> allKeys() const;

    QList<int> commands() const { return actions_.keys(); }

    // The two parts of a command string: the prompt before the line break,
    // the tool tip after it.
    static QString promptOf(const QString& command_string);
    static QString toolTipOf(const QString& command_string);

private:
    QHash<int, QAction*> actions_;
    QHash<int, std::function<void()>> handlers_;
};
