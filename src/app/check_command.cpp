/*
 * Runs the check command on one data folder. It prints every finding line, then exits 0 with a
 * line saying the data is sound, or 1 with a failure that names the first broken audit row when
 * there is one.
 */
#include "admin/database_tools.h"
#include "app/command_output.h"
#include "app/data_commands.h"

int CheckCommand(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        return BadUsage("check");
    QString databasePath;
    if (!UseCommandDataFolder("check", arguments.first(), &databasePath))
        return 1;
    DataCheckResult result;
    QString error;
    if (!CheckDataFolder(databasePath, &result, &error))
        return FailCommand("check", QStringLiteral("ตรวจสอบฐานข้อมูลไม่ได้"), error);
    QTextStream out(stdout);
    for (const QString &line : result.findings)
        out << line << Qt::endl;
    // A broken audit chain shows as a positive firstBadAuditRow; any other unsound result gets the
    // plain failure line. For example, firstBadAuditRow 12 ends the output with "broken from row
    // 12".
    if (!result.sound && result.firstBadAuditRow > 0)
        return FailCommand("check", QStringLiteral("พบปัญหาในฐานข้อมูล ประวัติการแก้ไขข้อมูลผิดตั้งแต่รายการที่ %1").arg(result.firstBadAuditRow),
                           QStringLiteral("problems found; the audit trail's chain is broken from row %1; see the lines above")
                               .arg(result.firstBadAuditRow));
    if (!result.sound)
        return FailCommand("check", QStringLiteral("พบปัญหาในฐานข้อมูล"),
                             QStringLiteral("problems found; see the lines above"));
    out << "ฐานข้อมูลปกติ (the data is sound)" << Qt::endl;
    return 0;
}
