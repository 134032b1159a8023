/*
 * Supplies the data-folder window's default folder, its box text without final line breaks and the
 * messages of its connection test, all without showing a dialog.
 */
#include "admin/database_choice.h"

#include "common/app_path_file.h"

#include <QDir>

QString DefaultDataFolder()
{
    return QDir::homePath() + QStringLiteral("/Larderon30/");
}

QString FolderText(const QString &boxText)
{
    return WithoutFinalLineBreaks(boxText);
}

QString NoFolderTypedText()
{
    return QStringLiteral("กรุณาพิมพ์โฟลเดอร์ของข้อมูลก่อนทดสอบการติดต่อ");
}

QString ConnectionTestText(bool connected)
{
    return connected ? QStringLiteral("ติดต่อได้ ...") : QStringLiteral("ติดต่อไม่ได้ ...");
}
