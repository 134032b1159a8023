/*
 * Binds a script command to a data folder: it rejects unreadable names, points the shared state at
 * the folder and hands back its database path, reporting a failure once.
 */
#include "app/data_commands.h"

#include "app/app_path.h"
#include "app/command_output.h"
#include "common/shared_state.h"

bool UseCommandDataFolder(const char *command, const QString &dir, QString *databasePath)
{
    if (UnreadableName(command, {dir}))
        return false;
    QString error;
    if (!UseDataFolder(dir, &error)) {
        FailCommand(command, QStringLiteral("ไม่พบฐานข้อมูลในโฟลเดอร์ %1").arg(dir), error);
        return false;
    }
    *databasePath = Shared().DatabasePath;
    return true;
}
