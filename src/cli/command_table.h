#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The program's command line in one table: every command with its synopsis, arguments, options,
// what it does and its exit codes, and the environment and files the program reads. The help
// texts (`larderon --help`, `larderon COMMAND --help`, the usage shown on wrong usage), the check
// that refuses options a command does not have, the manual page and the bash completion are all
// made from it, so none of them can say something the others do not.

// What a word of the command line holds, for the help texts and the completion.
enum class WordKind {
    Text,   // anything typed (a number, a code, a name)
    Folder, // a folder
    File,   // a file
    Choice, // one of a fixed list
};

struct CommandArgument
{
    QString name; // "DATA_DIR"
    WordKind kind = WordKind::Text;
    QStringList choices; // Choice only
};

struct CommandOption
{
    QString name;  // "--to"
    QString value; // what follows it ("DIR"); empty for a switch
    WordKind kind = WordKind::Text;
    QStringList choices; // Choice only
    QString description;
};

struct CommandExit
{
    int code;
    QString meaning;
};

struct CommandInfo
{
    QString name;
    QString synopsis;           // what follows "larderon NAME"
    QString summary;            // one line, for the list of commands
    QStringList description;    // paragraphs
    QList<CommandArgument> arguments;
    QList<CommandOption> options;
    QList<CommandExit> exits;
    bool opensWindow = false;   // preview-document: the one command that shows a window
    bool draws = true;          // lays out pages, pictures or fonts (needs Qt's GUI classes, off screen)

    const CommandOption *option(const QString &name) const;
};

struct NamedText
{
    QString name;
    QString meaning;
};

// The program's version, as the build sets it.
QString ProgramVersion();
// "larderon VERSION", what --version prints.
QString VersionText();

const QList<CommandInfo> &Commands();
// nullptr when no command has that name.
const CommandInfo *FindCommand(const QString &name);

// What the program says about starting without a command, its own options, its exit codes, the
// environment it reads and its files.
QStringList ProgramDescription();
const QList<CommandOption> &ProgramOptions();
const QList<CommandExit> &ProgramExits();
const QList<NamedText> &EnvironmentVariables();
const QList<NamedText> &ProgramFiles();
// Worked examples: the command line, then what it does.
const QList<NamedText> &Examples();

// "larderon NAME SYNOPSIS".
QString CommandLine(const CommandInfo &command);

// The text of `larderon --help`.
QString ProgramHelp();
// The text of `larderon COMMAND --help`.
QString CommandHelp(const CommandInfo &command);
// What wrong usage of a command shows after the reason: its synopsis and where to read more.
QString CommandUsage(const CommandInfo &command);
// The same for the program as a whole (an unknown command).
QString ProgramUsage();

// Checks the words after the command's name against its options: every word starting with "--"
// must be an option of the command (or --help / -h), and an option that takes a value must have
// one. The empty text when they pass, else what is wrong ("unknown option '--x'").
QString CheckOptions(const CommandInfo &command, const QStringList &arguments);

// Whether the words after the command's name ask for its help.
bool AsksForHelp(const CommandInfo &command, const QStringList &arguments);

// text folded into lines of at most width characters, each starting with indent blanks.
QString Wrapped(const QString &text, int indent, int width = 79);
