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
    if (!result.sound)
        return FailCommand("check", QStringLiteral("พบปัญหาในฐานข้อมูล"),
                             QStringLiteral("problems found; see the lines above"));
    out << "ฐานข้อมูลปกติ (the data is sound)" << Qt::endl;
    return 0;
}
