#include "admin/data_backups.h"
#include "app/command_output.h"
#include "app/data_commands.h"

QString BackupUsage()
{
    return QStringLiteral("  larderon backup DATA_DIR [--to DIR]\n"
                          "                                         write a checked backup of the data into\n"
                          "                                         DATA_DIR/backup (or DIR), named by date and time;\n"
                          "                                         the newest 30 there are kept");
}

int BackupCommand(const QStringList &arguments)
{
    if (CommandWantsHelp(arguments))
        return CommandHelp(BackupUsage());
    QStringList rest = arguments;
    QString target;
    const qsizetype toAt = rest.indexOf(QStringLiteral("--to"));
    if (toAt >= 0) {
        if (toAt + 1 >= rest.size())
            return BadUsage("backup", QString(), BackupUsage());
        target = rest.takeAt(toAt + 1);
        rest.removeAt(toAt);
    }
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--")))
        return BadUsage("backup", QString(), BackupUsage());
    QString databasePath;
    if (UnreadableName("backup", {target}) || !UseCommandDataFolder("backup", rest.first(), &databasePath))
        return 1;
    BackupOutcome outcome;
    QString error;
    if (!MakeBackup(databasePath, target.isEmpty() ? BackupFolder(databasePath) : target, &outcome, &error))
        return FailCommand("backup", BackupFailedText(), error);
    QTextStream(stdout) << BackupDoneText(outcome) << Qt::endl;
    return 0;
}
