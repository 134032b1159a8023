#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// What the commands share: standard error, the one line of a failure (the Thai message the window
// shows and an English gloss), the usage text, --help and the check of names on the command line.

QTextStream &CommandErrors();

// "larderon COMMAND: <thai> (<english>)" on one line of standard error; returns the exit code 1.
int CommandFailed(const char *command, const QString &thai, const QString &english);

// The usage text on standard error (after why, when given); returns the exit code 2.
int CommandBadUsage(const QString &usage, const QString &why = {});

// --help or -h among arguments: the usage on standard output.
bool CommandWantsHelp(const QStringList &arguments);
int CommandHelp(const QString &usage);

// The program reads its arguments as UTF-8; bytes that are not UTF-8 come through as U+FFFD and
// would name another file than the one meant. True (after saying so) when a name is unreadable.
bool UnreadableName(const char *command, const QStringList &names);
