/*
 * Runs the repair command on one data folder: it checks that the single argument names a usable
 * data folder, repairs its database and prints the repair report whenever there is one. It then
 * ends with either the failure (a Thai message with the repair's error) or a finished line that
 * says whether any problems were found.
 */
#include "admin/database_tools.h"
#include "app/command_output.h"
#include "app/data_commands.h"
#include "engine/maintenance.h"

int RepairCommand(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        return BadUsage("repair");
    QString databasePath;
    if (!UseCommandDataFolder("repair", arguments.first(), &databasePath))
        return 1;
    QString report, error;
    const bool done = RepairData(databasePath, &report, &error);
    QTextStream out(stdout);
    if (!report.isEmpty())
        out << report << Qt::endl;
    if (!done)
        return FailCommand("repair", QStringLiteral("ซ่อมฐานข้อมูลไม่ได้ ข้อมูลเดิมยังอยู่ครบ"), error);
    out << FinishedText() << (RepairFoundNoProblems(report) ? " (no problems found)" : " (repaired)") << Qt::endl;
    return 0;
}
