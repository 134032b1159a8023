/*
 * Runs the backup command: one data folder, an optional --to target, a backup made from the
 * folder's database, and a line telling what was made.
 */
#include "admin/data_backups.h"
#include "app/command_output.h"
#include "app/data_commands.h"

int BackupCommand(const QStringList &arguments)
{
    QStringList rest = arguments;
    QString target;
    // --to and its value are taken out first, so the one word left must be the data folder;
    // without --to the backup goes where BackupFolder points for that database.
    const qsizetype toAt = rest.indexOf(QStringLiteral("--to"));
    if (toAt >= 0) {
        if (toAt + 1 >= rest.size())
            return BadUsage("backup");
        target = rest.takeAt(toAt + 1);
        rest.removeAt(toAt);
    }
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--")))
        return BadUsage("backup");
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
