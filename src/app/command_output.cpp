#include "app/command_output.h"

QTextStream &CommandErrors()
{
    static QTextStream stream(stderr);
    return stream;
}

int CommandFailed(const char *command, const QString &thai, const QString &english)
{
    CommandErrors() << "larderon " << command << ": " << QString(thai).replace(u'\n', u' ') << " ("
                    << english.simplified() << ")" << Qt::endl;
    return 1;
}

int CommandBadUsage(const QString &usage, const QString &why)
{
    if (!why.isEmpty())
        CommandErrors() << why << Qt::endl;
    CommandErrors() << "Usage:\n" << usage << Qt::endl;
    return 2;
}

bool CommandWantsHelp(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

int CommandHelp(const QString &usage)
{
    QTextStream(stdout) << "Usage:\n" << usage << Qt::endl;
    return 0;
}

bool UnreadableName(const char *command, const QStringList &names)
{
    for (const QString &name : names) {
        if (name.contains(QChar::ReplacementCharacter)) {
            CommandErrors() << "larderon " << command << ": ชื่อ \"" << name
                            << "\" อ่านไม่ได้ (the name is not valid UTF-8 text; rename the folder or file)" << Qt::endl;
            return true;
        }
    }
    return false;
}
