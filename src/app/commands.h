#pragma once

#include <QStringList>

// The command line: `larderon COMMAND ...` runs one command of the command table
// (cli/command_table.h) without opening a window. arguments are the program's, its name first.

// Answers what needs no application object and no data: --version, --help, an unknown command, a
// command's --help, and options the command does not have (wrong usage). Returns the exit code, or
// -1 when the command is to run (or there is no command and the program should start its window).
int AnswerWithoutRunning(const QStringList &arguments);

// Runs the command (after AnswerWithoutRunning, which it calls first). The application object the
// command needs exists. Returns the exit code, or -1 when the arguments name no command and the
// program should start its window.
int RunCommand(const QStringList &arguments);
