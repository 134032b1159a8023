/*
 * Restores a data folder from a backup on the command line. It takes exactly a folder and a backup
 * name, refuses options and unreadable names, and applies the folder's connection settings. It
 * then hands the shared database path to RestoreBackup and prints the outcome, returning 0 or a
 * failure code.
 */
#include "admin/data_backups.h"
#include "app/app_path.h"
#include "app/command_output.h"
#include "app/data_commands.h"
#include "common/shared_state.h"

#include <QDir>
#include <QFileInfo>

int RestoreCommand(const QStringList &arguments)
{
    if (arguments.size() != 2 || arguments.at(0).startsWith(QLatin1String("--"))
        || arguments.at(1).startsWith(QLatin1String("--")))
        return BadUsage("restore");
    if (UnreadableName("restore", arguments))
        return 1;
    const QString &dir = arguments.at(0);
    if (!QFileInfo(dir).isDir())
        return FailCommand("restore", QStringLiteral("ไม่พบโฟลเดอร์ %1").arg(dir),
                             QStringLiteral("'%1' is not a folder").arg(dir));
    // Any folder: one that lost its data.abs gets it back from a backup of the file.
    ApplyConnectionSettings(QDir(dir).absolutePath() + u'/');
    RestoreOutcome outcome;
    QString error;
    // The target path is read from the shared state only after the folder's connection settings
    // were applied. The second argument names the backup to restore.
    if (!RestoreBackup(Shared().DatabasePath, arguments.at(1), &outcome, &error))
        return FailCommand("restore", RestoreFailedText(outcome), error);
    QTextStream(stdout) << RestoreDoneText(outcome) << Qt::endl;
    return 0;
}
