#include "admin/database_tools.h"
#include "app/command_output.h"
#include "app/data_commands.h"
#include "engine/maintenance.h"

QString RepairUsage()
{
    return QStringLiteral("  larderon repair DATA_DIR\n"
                          "                                         check the data and rebuild it with fresh indexes\n"
                          "                                         (on a server REINDEX) while nothing else uses it;\n"
                          "                                         a repair that would lose unreadable rows stops\n"
                          "                                         (the program's database tools ask first)");
}

int RepairCommand(const QStringList &arguments)
{
    if (CommandWantsHelp(arguments))
        return CommandHelp(RepairUsage());
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        return BadUsage("repair", QString(), RepairUsage());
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
