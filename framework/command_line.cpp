// Parsing the command line; "--" ends the options, so a file may start with '-'.
#include "command_line.h"

namespace {

using Action = CommandLineInfo::Action;

Failure missing(const QString& what, const QString& option) {
    return failed(QStringLiteral("%1 expects %2").arg(option, what));
}

}  // namespace

UiResult<CommandLineInfo> parse_command_line(const QStringList& arguments) {
    CommandLineInfo info;
    QStringList files;
    bool options_ended = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const auto remaining = arguments.size() - i - 1;
        // Once "--" has been seen, even "--help" is a file name; a lone "-" is one at any time.
        if (options_ended || !argument.startsWith(u'-') || argument == u"-") {
            files.append(argument);
        } else if (argument == u"--") {
            options_ended = true;
        } else if (argument == u"--help" || argument == u"-h") {
            // Returns at once, so arguments after it go unchecked, while a fault before it has
            // already ended the parse with a failure.
            return CommandLineInfo{Action::Help, {}, {}};
        } else if (argument == u"--version") {
            return CommandLineInfo{Action::Version, {}, {}};
        } else if (argument == u"--print") {
            if (remaining < 1)
                return missing(QStringLiteral("a file"), argument);
            info.action = Action::FilePrint;
            files.append(arguments[++i]);
        } else if (argument == u"--print-to") {
            // Both values must be there, since the two steps of i below index the list without
            // another check; they are taken as they stand, even when they begin with '-'.
            if (remaining < 2)
                return missing(QStringLiteral("a printer and a file"), argument);
            info.action = Action::FilePrintTo;
            info.printer = arguments[++i];
            files.append(arguments[++i]);
        } else {
            return failed(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    // Files named by options and bare ones share the list, so "--print a b" fails with a count of
    // 2.
    if (files.size() > 1)
        return failed(QStringLiteral("one file at a time, not %1").arg(files.size()));
    if (!files.isEmpty()) {
        info.file = files.front();
        // A print action set above stays; only the default becomes an open.
        if (info.action == Action::FileNew)
            info.action = Action::FileOpen;
    }
    return info;
}
