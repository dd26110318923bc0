// The editor's command line: `[FILE]`, `--print FILE`,
// `--print-to PRINTER FILE`, `--help`, `--version`.
#pragma once

#include <QString>
#include <QStringList>

#include "ui_result.h"

struct CommandLineInfo {
    enum class Action { FileNew, FileOpen, FilePrint, FilePrintTo, Help, Version };

    Action action = Action::FileNew;
    QString file;
    QString printer;  // FilePrintTo only: a printer's name or a ".pdf" file

    bool prints() const { return action == Action::FilePrint || action == Action::FilePrintTo; }
};

// Parses the arguments after the program's name; a failure says what is
// wrong with them.
UiResult<CommandLineInfo> parse_command_line(const QStringList& arguments);
