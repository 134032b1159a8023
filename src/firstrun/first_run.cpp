/*
 * Carries out the three first-run ways to a data folder and reports each refusal as a Thai message
 * with an English gloss. Each public way first normalises the typed folder with FolderOf. It then
 * runs a chain of steps: a folder check (checkNewFolder or checkData), the making of data where
 * needed, and remember, which writes app_path.txt. The chain stops at the first step that fails.
 * fail sets m_message and returns false, so every step can end with return fail(...). m_dataFolder
 * is set only by remember, so it names a folder only after a whole success.
 */
#include "firstrun/first_run.h"

#include "common/app_path_file.h"
#include "common/atomic_file.h"
#include "db/data_connection.h"
#include "db/data_folder.h"
#include "db/schema.h"
#include "engine/data_store.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The reasons of the engine and the system on the one line of the message.
QString oneLine(const QString &text)
{
    // simplified turns line breaks and runs of whitespace into single spaces, so a multi-line
    // engine or system error fits inside the brackets of the message.
    return text.simplified();
}

} // namespace

FirstRunSetup::FirstRunSetup(QString workingFolder)
    : m_workingFolder(std::move(workingFolder))
{
}

QString FirstRunSetup::OfferedDataFolder()
{
    // The trailing slash gives the same form that FolderOf returns, so the offered text is already
    // normalised.
    return QDir::home().filePath(QStringLiteral("Larderon/data")) + u'/';
}

QString FirstRunSetup::DemoFolderBeside(const QString &dataFolder)
{
    const QString folder = QDir::cleanPath(dataFolder);
    // cleanPath first drops the trailing slash, so path() yields the parent of the data folder
    // itself: /h/shop/data/ gives /h/shop and the result /h/shop/demo/.
    return QDir(QFileInfo(folder).path()).filePath(QStringLiteral("demo")) + u'/';
}

QString FirstRunSetup::FolderOf(const QString &typed)
{
    QString text = typed.trimmed();
    // Only "~" alone or "~/..." is expanded: "~/shop" becomes the home path followed by "/shop". A
    // form such as "~name/x" is left as it is and is then refused as relative.
    if (text == u"~" || text.startsWith(QLatin1String("~/")))
        text = QDir::homePath() + text.mid(1);
    // An empty or relative text gives an empty result, which every caller turns into a refusal.
    if (text.isEmpty() || QDir::isRelativePath(text))
        return {};
    const QString clean = QDir::cleanPath(text);
    // cleanPath leaves a trailing slash only on the root, so "/" stays "/" while "/srv/data"
    // becomes "/srv/data/".
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

bool FirstRunSetup::fail(const QString &thai, const QString &english)
{
    // The Thai text comes first and the English gloss follows in brackets: fail("a", "b") sets "a
    // (b)".
    m_message = QStringLiteral("%1 (%2)").arg(thai, english);
    return false;
}

bool FirstRunSetup::checkNewFolder(const QString &folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    // A path that exists but is a file is refused before any other test.
    if (info.exists() && !info.isDir())
        return fail(QStringLiteral("%1 เป็นไฟล์ ไม่ใช่โฟลเดอร์").arg(folder), QStringLiteral("it is a file, not a folder"));
    // Existing data is tested before emptiness, so a data folder gets the message that points to
    // opening it rather than the plainer not-empty one.
    if (HoldsData(folder))
        return fail(QStringLiteral("โฟลเดอร์ %1 มีข้อมูลอยู่แล้ว ให้เลือก \"เปิดข้อมูลที่มีอยู่\"").arg(folder),
                    QStringLiteral("the folder already holds data; open it instead"));
    // A folder that is not there yet passes; one that exists must have no entries at all, hidden
    // and system ones included.
    if (info.exists() && !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return fail(QStringLiteral("โฟลเดอร์ %1 มีไฟล์อื่นอยู่ ให้เลือกโฟลเดอร์ว่างหรือโฟลเดอร์ใหม่").arg(folder),
                    QStringLiteral("the folder is not empty"));
    return true;
}

bool FirstRunSetup::checkData(const QString &folder)
{
    if (!QFileInfo(QDir::cleanPath(folder)).isDir())
        return fail(QStringLiteral("ไม่พบโฟลเดอร์ %1").arg(folder), QStringLiteral("no such folder"));
    if (!HoldsData(folder))
        return fail(QStringLiteral("ไม่พบข้อมูลในโฟลเดอร์ %1").arg(folder),
                    QStringLiteral("it holds neither data.abs nor server.ini"));
    QString error;
    // The data is opened through the program's own connection path on data.abs in the folder; a
    // failure to open refuses the folder with the connection's error.
    ConnectionSettings settings{folder + QStringLiteral("data.abs"), 5, true, DataFileCheck()};
    const std::unique_ptr<Connection> connection = OpenDataConnection(settings, &error);
    if (!connection)
        return fail(QStringLiteral("เปิดข้อมูลในโฟลเดอร์ %1 ไม่ได้").arg(folder), oneLine(error));
    QSqlQuery probe(connection->database());
    // A failed query, no row back, or a count under 1 all refuse the folder. The reason given is
    // the engine's error when there is one, otherwise the missing settings row.
    if (!probe.exec(QStringLiteral("select count(*) from orvexsys")) || !probe.next() || probe.value(0).toInt() < 1) {
        const QString reason = probe.lastError().isValid() ? probe.lastError().text()
                                                           : QStringLiteral("the settings row is missing");
        return fail(QStringLiteral("ข้อมูลในโฟลเดอร์ %1 ไม่ครบ").arg(folder), oneLine(reason));
    }
    return true;
}

bool FirstRunSetup::makeData(const QString &folder, bool demo, const QString &businessName, const QString &password)
{
    const QString target = QDir::cleanPath(folder);
    const QString parent = QFileInfo(target).path();
    // mkpath also succeeds when the parent already exists; the target itself is left to the
    // rename.
    if (!QDir().mkpath(parent))
        return fail(QStringLiteral("สร้างโฟลเดอร์ %1 ไม่ได้").arg(parent), QStringLiteral("the folder cannot be made"));
    // The data is made in a work folder beside the target and renamed into place only when whole,
    // so the target never holds half a data folder.
    QString work;
    // Up to 100 random names of 8 zero-padded hex digits are tried. mkdir fails on a name that is
    // already there, so a clash simply draws again.
    for (int attempt = 0; attempt < 100 && work.isEmpty(); ++attempt) {
        const QString name = QStringLiteral(".larderon-new-%1").arg(qulonglong(QRandomGenerator::global()->generate()), 8, 16, QLatin1Char('0'));
        if (QDir(parent).mkdir(name))
            work = QDir(parent).filePath(name);
    }
    if (work.isEmpty())
        return fail(QStringLiteral("สร้างโฟลเดอร์ใน %1 ไม่ได้").arg(parent), QStringLiteral("no work folder can be made there"));
    QString error;
    const NewData data{demo, businessName, password};
    bool made = CreateDataFolder(work, data, &error);
    // An existing target passed checkNewFolder as empty; it is removed so the rename can take its
    // name. rmdir fails if anything appeared in it meanwhile.
    if (made && QFileInfo(target).isDir() && !QDir().rmdir(target)) {
        error = QStringLiteral("the empty folder %1 cannot be replaced").arg(target);
        made = false;
    }
    if (made && !QDir().rename(work, target)) {
        error = QStringLiteral("the new data cannot be moved to %1").arg(target);
        made = false;
    }
    // On any failure the work folder and everything in it are removed. If the rename is what
    // failed, the empty target removed above stays removed.
    if (!made) {
        QDir(work).removeRecursively();
        return fail(QStringLiteral("สร้างข้อมูลที่ %1 ไม่ได้").arg(folder), oneLine(error));
    }
    // The parent is synced because its entries were changed by the mkdir and the rename.
    SyncFolder(parent);
    return true;
}

bool FirstRunSetup::remember(const QString &folder)
{
    QString error;
    // When mkpath fails, WriteAppPath is not called and error stays empty, so a message about the
    // folder is supplied instead.
    if (!QDir().mkpath(m_workingFolder) || !WriteAppPath(m_workingFolder, folder, &error)) {
        if (error.isEmpty())
            error = QStringLiteral("the folder %1 cannot be made").arg(m_workingFolder);
        return fail(QStringLiteral("บันทึกไฟล์ app_path.txt ใน %1 ไม่ได้").arg(m_workingFolder), oneLine(error));
    }
    m_dataFolder = folder;
    return true;
}

bool FirstRunSetup::createShop(const NewShop &shop)
{
    const QString folder = FolderOf(shop.folder);
    if (folder.isEmpty())
        return fail(QStringLiteral("กรุณาระบุโฟลเดอร์ข้อมูลแบบเต็ม เช่น %1").arg(OfferedDataFolder()),
                    QStringLiteral("the data folder must be a full path"));
    const QString name = shop.businessName.trimmed();
    // Both limits come from the schema's column widths, the same widths the window gives its boxes
    // as maximum lengths.
    const int longestName = ColumnWidth(QStringLiteral("orvexsys"), QStringLiteral("OF_NAME"));
    if (name.isEmpty())
        return fail(QStringLiteral("กรุณาระบุชื่อร้านหรือหน่วยงาน"), QStringLiteral("the business name is empty"));
    if (name.size() > longestName)
        return fail(QStringLiteral("ชื่อร้านยาวเกิน %1 ตัวอักษร").arg(longestName),
                    QStringLiteral("the business name is longer than %1 characters").arg(longestName));
    const int longestPassword = ColumnWidth(QStringLiteral("market"), QStringLiteral("PASSWD"));
    if (shop.password.isEmpty())
        return fail(QStringLiteral("กรุณากำหนดรหัสผ่าน"), QStringLiteral("the password is empty"));
    if (shop.password.size() > longestPassword)
        return fail(QStringLiteral("รหัสผ่านยาวเกิน %1 ตัวอักษร").arg(longestPassword),
                    QStringLiteral("the password is longer than the %1 characters the login window takes").arg(longestPassword));
    if (shop.password != shop.passwordAgain)
        return fail(QStringLiteral("รหัสไม่เหมือนกัน ลองอีกครั้ง"), QStringLiteral("the two passwords differ"));
    // The announced administrator password is compared with the password exactly as typed, so only
    // an exact match is refused.
    if (shop.password == QString::fromUtf16(kAdminPassword))
        return fail(QStringLiteral("รหัสผ่าน %1 เป็นรหัสที่ประกาศไว้ ให้ตั้งรหัสอื่น").arg(shop.password),
                    QStringLiteral("the announced password cannot be the new one"));
    // The name is trimmed but the password is kept exactly as typed. The steps run left to right
    // and stop at the first failure, so no folder is made or remembered after a refused check.
    return checkNewFolder(folder) && makeData(folder, false, name, shop.password) && remember(folder);
}

bool FirstRunSetup::openExisting(const QString &typed)
{
    const QString folder = FolderOf(typed);
    if (folder.isEmpty())
        return fail(QStringLiteral("กรุณาระบุโฟลเดอร์ที่มีข้อมูลแบบเต็ม"), QStringLiteral("the data folder must be a full path"));
    return checkData(folder) && remember(folder);
}

bool FirstRunSetup::tryDemo(const QString &typed)
{
    const QString folder = FolderOf(typed);
    if (folder.isEmpty())
        return fail(QStringLiteral("กรุณาระบุโฟลเดอร์ข้อมูลตัวอย่างแบบเต็ม"), QStringLiteral("the demo folder must be a full path"));
    // Data already in the folder is accepted only when it is demo data; it is then checked like
    // existing data and not made again.
    if (HoldsData(folder)) {
        // The demo made on an earlier first run is used again; other data is never taken for it.
        if (!IsDemoDataFolder(folder))
            return fail(QStringLiteral("โฟลเดอร์ %1 มีข้อมูลที่ไม่ใช่ข้อมูลตัวอย่าง").arg(folder),
                        QStringLiteral("the folder holds data that is not the demonstration"));
        return checkData(folder) && remember(folder);
    }
    // The demo is made with an empty business name and password.
    return checkNewFolder(folder) && makeData(folder, true, {}, {}) && remember(folder);
}
