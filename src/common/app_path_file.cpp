/*
 * Keeps the data folder's name as the whole text of app_path.txt in a working folder. ReadAppPath
 * decodes the file as UTF-8 and drops trailing line breaks. ReadDataFolder also refuses a blank
 * result. WriteAppPath hands the UTF-8 bytes to WriteFileWhole, so the file is replaced whole.
 */
#include "common/app_path_file.h"

#include "common/atomic_file.h"

#include <QDir>
#include <QFile>

namespace {

QString AppPathFile(const QString &workingFolder)
{
    return QDir(workingFolder).filePath(QStringLiteral("app_path.txt"));
}

} // namespace

bool ReadAppPath(const QString &workingFolder, QString *dataFolder, QString *error)
{
    const QString fileName = AppPathFile(workingFolder);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("อ่านไฟล์ \"%1\" ไม่ได้ จึงยังไม่รู้ว่าข้อมูลอยู่ที่โฟลเดอร์ใด\n(Cannot open file \"%1\": %2)")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    *dataFolder = WithoutFinalLineBreaks(QString::fromUtf8(file.readAll()));
    return true;
}

bool ReadDataFolder(const QString &workingFolder, QString *dataFolder, QString *error)
{
    if (!ReadAppPath(workingFolder, dataFolder, error))
        return false;
    // A text of only spaces counts as no folder, yet a usable name is returned untrimmed, spaces
    // and all.
    if (!dataFolder->trimmed().isEmpty())
        return true;
    if (error)
        *error = NoDataFolderMessage();
    return false;
}

QString NoDataFolderMessage()
{
    return QStringLiteral("ยังไม่รู้ว่าข้อมูลอยู่ที่โฟลเดอร์ใด กรุณาระบุโฟลเดอร์ข้อมูลไว้ในไฟล์ app_path.txt\n"
                          "(no data folder: app_path.txt is missing, unreadable or empty)");
}

QString WithoutFinalLineBreaks(QString text)
{
    // Loops so that a "\r\n" ending or several blank lines all go: "/srv/data\r\n\n" becomes
    // "/srv/data".
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

bool WriteAppPath(const QString &workingFolder, const QString &text, QString *error)
{
    return WriteFileWhole(AppPathFile(workingFolder), text.toUtf8(), error);
}
