/*
 * Runs the compact command on one data folder and prints the finished text; a failure exits 1.
 */
#include "admin/database_tools.h"
#include "app/command_output.h"
#include "app/data_commands.h"

int CompactCommand(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        return BadUsage("compact");
    QString databasePath;
    if (!UseCommandDataFolder("compact", arguments.first(), &databasePath))
        return 1;
    QString error;
    // CompactData works on the database path the data folder gave just above.
    if (!CompactData(databasePath, &error))
        return FailCommand("compact", QStringLiteral("ลดขนาดฐานข้อมูลไม่ได้ ข้อมูลเดิมยังอยู่ครบ"), error);
    QTextStream(stdout) << FinishedText() << " (compacted)" << Qt::endl;
    return 0;
}
