/*
 * Prints the commands' messages: failures and warnings go to standard error folded onto one line,
 * usage text comes from the command table, and the "Wrote" notice goes to standard output.
 */
#include "app/command_output.h"

#include "cli/command_table.h"
#include "common/atomic_file.h"

#include <QRegularExpression>
#include <QStringList>

QTextStream &ErrorStream()
{
    // One stream for the whole run, made on first use, so every message to standard error passes
    // through the same stream in order.
    static QTextStream stream(stderr);
    return stream;
}

QString OneLine(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines.join(QStringLiteral(" / "));
}

int FailCommand(const char *command, const QString &thai, const QString &english)
{
    ErrorStream() << "larderon " << command << ": " << OneLine(thai) << " (" << OneLine(english) << ")" << Qt::endl;
    return 1;
}

int BadUsage(const char *command, const QString &why)
{
    if (!why.isEmpty())
        ErrorStream() << "larderon " << command << ": " << why << Qt::endl;
    // When FindCommand finds no entry for the name, the whole program's usage is shown instead of
    // one command's.
    const CommandInfo *info = FindCommand(QString::fromLatin1(command));
    ErrorStream() << (info ? CommandUsage(*info) : ProgramUsage()) << Qt::endl;
    return 2;
}

bool UnreadableName(const char *command, const QStringList &names)
{
    for (const QString &name : names) {
        if (name.contains(QChar::ReplacementCharacter)) {
            FailCommand(command, QStringLiteral("ชื่อ \"%1\" อ่านไม่ได้").arg(name),
                        QStringLiteral("the name is not valid UTF-8 text; rename the folder or file"));
            return true;
        }
    }
    return false;
}

void SayWritten(const QString &outFile, const QString &detail)
{
    if (outFile == kStandardOutputName)
        return;
    QTextStream out(stdout);
    out << "Wrote " << outFile;
    if (!detail.isEmpty())
        out << " (" << detail << ")";
    out << Qt::endl;
}

void WarnCommand(const char *command, const QString &text)
{
    ErrorStream() << "larderon " << command << ": " << OneLine(text) << Qt::endl;
}
