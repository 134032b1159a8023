#include "db/data_folder.h"

#include "common/atomic_file.h"
#include "db/default_pictures.h"
#include "db/demo_data.h"
#include "db/passwords.h"
#include "db/row_insert.h"
#include "db/schema.h"
#include "engine/connection.h"
#include "engine/data_store.h"
#include "engine/transaction.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>



namespace {

QVariantMap defaultSettings()
{
    return {
        {"OF_NAME", QStringLiteral("ชื่อหน่วยงาน (แก้ไขที่ ข้อมูลอ้างอิง > หน่วยงาน - สถานประกอบการ)")},
        {"PREFIX1", QStringLiteral("ISSU")},
        {"PREFIX2", QStringLiteral("RETN")},
        {"PREFIX3", QStringLiteral("RECV")},
        {"PREFIX4", QStringLiteral("ORDR")},
        {"LINE1", QStringLiteral("1")},
        {"LINE4", QStringLiteral("1")},
        {"LINE5", QStringLiteral("1")},
        {"VIEW1", QStringLiteral("0")},
        // Choices of the settings window that nothing else reads; it reads them as numbers, so
        // they start with the first choice rather than with nothing.
        {"LINE6", QStringLiteral("0")},
        {"POS_CHK_STK", QStringLiteral("0")},
        {"POS_PRINT", QStringLiteral("0")},
        {"PRN_TOP", 10.0},
        {"PRN_LEFT", 5.0},
        {"COM_PORT", QStringLiteral("1")},
        {"TYPE_VAT", QStringLiteral("0")},
        {"OF_NO", QStringLiteral("001")},
        {"PACK", QStringLiteral("1")},
        {"H_BILL_IN", QStringLiteral("ใบรับสินค้าเข้าคลัง")},
        {"H_BILL_OUT", QStringLiteral("ใบเบิกสินค้า / ใบส่งของ")},
        {"H_BILL_ORDER", QStringLiteral("ใบสั่งซื้อสินค้า")},
        {"M_IN", QStringLiteral("ผู้จำหน่าย")},
        {"M_OUT", QStringLiteral("ผู้เบิก")},
        {"F_IN", QStringLiteral("ผู้รับสินค้า")},
        {"F_OUT", QStringLiteral("ผู้เบิกสินค้า")},
        {"F_APPROVE", QStringLiteral("ผู้อนุมัติ")},
    };
}

QVariantMap demoCompany()
{
    QVariantMap settings = defaultSettings();
    settings.insert({{"OF_NAME", QStringLiteral("บริษัท ลาร์เดอรอน เทรดดิ้ง จำกัด")},
                     {"OF_ADD1", QStringLiteral("88/8 ถนนงามวงศ์วาน")},
                     {"OF_ADD2", QStringLiteral("แขวงลาดยาว เขตจตุจักร")},
                     {"OF_ADD4", QStringLiteral("กรุงเทพมหานคร")},
                     {"OF_ZIP", QStringLiteral("10900")},
                     {"OF_TAXID", QStringLiteral("0105561234567")},
                     {"OF_TEL", QStringLiteral("02-940-1234")},
                     {"OF_FAX", QStringLiteral("02-940-1235")},
                     {"OF_EMAIL", QStringLiteral("office@larderon.example")}});
    return settings;
}

// What one run of init-data made in the file system: the data folder and any missing folders above
// it, the picture folder and the pictures it wrote. Unless the run keeps them, they are removed again
// (files first, then the folders that are empty), so that a run that fails leaves no half-made data
// folder; a folder that existed before keeps everything it held.
class MadeByThisRun
{
public:
    MadeByThisRun() = default;
    MadeByThisRun(const MadeByThisRun &) = delete;
    MadeByThisRun &operator=(const MadeByThisRun &) = delete;
    ~MadeByThisRun()
    {
        if (m_kept)
            return;
        for (auto file = m_files.crbegin(); file != m_files.crend(); ++file)
            QFile::remove(*file);
        for (auto folder = m_folders.crbegin(); folder != m_folders.crend(); ++folder)
            QDir().rmdir(*folder); // only when empty: what others put there meanwhile stays
    }

    // The folder and every missing folder above it, one level at a time.
    bool makeFolders(const QString &folder, QString *error)
    {
        QStringList missing;
        for (QString path = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(path);
             path = QFileInfo(path).path()) {
            if (QFileInfo(path).isSymLink() || path == QFileInfo(path).path())
                break; // a dangling link, or the root
            missing.prepend(path);
        }
        for (const QString &path : std::as_const(missing)) {
            if (!QDir().mkdir(path) && !QFileInfo(path).isDir()) {
                *error = QStringLiteral("Cannot create the folder '%1'").arg(path);
                return false;
            }
            m_folders.append(path);
        }
        return true;
    }
    // A folder the program names inside the data folder (never through a link planted there).
    bool makeOwnFolder(const QString &path, QString *error)
    {
        bool made = false;
        if (!MakeOwnFolder(path, &made, error))
            return false;
        if (made)
            m_folders.append(path);
        return true;
    }
    void addFile(const QString &path) { m_files.append(path); }
    void keep() { m_kept = true; }

private:
    QStringList m_folders; // outermost first
    QStringList m_files;
    bool m_kept = false;
};

// Writes a picture whole: encoded in memory, written under a temporary name and renamed once the
// file holds exactly those bytes. A picture already in place is kept when it is whole; a broken one
// (an empty or cut-off file left by a crash or a full disk) is written again. A link, device or FIFO
// under the name is refused, never read or written through.
bool savePicture(const QImage &image, const QString &fileName, const char *format, MadeByThisRun &made, QString *error)
{
    if (!OwnNameIsUsable(fileName, error))
        return false;
    const bool existed = QFileInfo::exists(fileName);
    if (existed && PictureFileIsWhole(fileName))
        return true;
    const QByteArray bytes = EncodePicture(image, format);
    if (bytes.isEmpty()) {
        *error = QStringLiteral("Cannot encode the picture '%1'").arg(fileName);
        return false;
    }
    OutputOptions options;
    options.name = OutputName::Own;
    if (!WriteFileWhole(fileName, bytes, options, error))
        return false;
    if (!existed)
        made.addFile(fileName);
    return true;
}

// Every table, the settings row, the first administrator and, with demo, the demo data, in the
// caller's transaction on an empty database.
bool populateTables(QSqlDatabase db, const NewData &data, QString *error)
{
    QVariantMap settings = data.demo ? demoCompany() : defaultSettings();
    if (!data.businessName.isEmpty())
        settings.insert(QStringLiteral("OF_NAME"), data.businessName);
    const QString password = data.adminPassword.isEmpty() ? QString::fromUtf16(kAdminPassword) : data.adminPassword;
    return CreateSchema(db, error) && StartAuditChain(db, error)
           && InsertFullRow(db, QStringLiteral("orvexsys"), settings, error)
           && InsertFullRow(db, QStringLiteral("market"),
                            {{"USRNAME", QStringLiteral("admin")},
                             {"PASSWD", HashPassword(password)},
                             {"NAME", QStringLiteral("ผู้ดูแลระบบ")},
                             {"AC1", 1}},
                            error)
           && (!data.demo || InsertDemoData(db, QDate::currentDate(), error));
}

bool populateDatabase(QSqlDatabase db, const NewData &data, QString *error)
{
    Transaction transaction(db);
    return transaction.begin(Transaction::Mode::Immediate, error) && populateTables(db, data, error)
           && transaction.commit(error);
}

bool buildDatabase(const QString &fileName, const NewData &data, QString *error)
{
    static QAtomicInteger<int> counter;
    const QString connectionName = QStringLiteral("larderon-create-%1").arg(++counter);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(fileName);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            ok = populateDatabase(db, data, error); // its transaction ends before the close below
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

// The work files of init-data: "data.abs.new-" and sixteen hexadecimal digits, and their journals.
const QRegularExpression kWorkFileNames(QStringLiteral("\\Adata\\.abs\\.new-[0-9a-f]{16}\\z"));
const QRegularExpression kWorkJournalNames(QStringLiteral("\\A(data\\.abs\\.new-[0-9a-f]{16})-journal\\z"));

// Removes what runs of init-data that were killed left in dir: work files no live run holds, and
// journals whose work file is gone.
void removeLeftWorkFiles(const QDir &dir)
{
    RemoveLeftovers(dir.absolutePath(), kWorkFileNames);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch journal = kWorkJournalNames.match(name);
        const QString workFile = journal.hasMatch() ? dir.absoluteFilePath(journal.captured(1)) : QString();
        if (journal.hasMatch() && !QFileInfo::exists(workFile) && !QFileInfo(workFile).isSymLink())
            QFile::remove(dir.absoluteFilePath(name));
    }
}

// The default pictures (and with demo the products' pictures), each written whole.
bool writePictures(const QDir &dir, bool demo, MadeByThisRun &made, QString *failure)
{
    if (!made.makeOwnFolder(dir.absoluteFilePath(QStringLiteral("picture")), failure)
        || !savePicture(DefaultLogo(), dir.filePath(QStringLiteral("logo.bmp")), "BMP", made, failure)
        || !savePicture(DefaultWindowPicture(), dir.filePath(QStringLiteral("larderon.jpg")), "JPG", made, failure)
        || !savePicture(ProductPicture(0), dir.filePath(QStringLiteral("picture/temp.jpg")), "JPG", made, failure))
        return false;
    if (demo) {
        int seed = 1;
        for (const QString &code : DemoProductsWithPicture()) {
            if (!savePicture(ProductPicture(seed++), dir.filePath(QStringLiteral("picture/%1.jpg").arg(code)), "JPG",
                             made, failure))
                return false;
        }
        const QByteArray marker = QStringLiteral("ข้อมูลตัวอย่าง (demonstration data): the products, parties and documents "
                                                 "of this folder were made up to try the program.\n")
                                      .toUtf8();
        if (!WriteFileWhole(dir.filePath(QString::fromLatin1(kDemoMarkerFile)), marker, failure))
            return false;
    }
    return true;
}

// A folder for new data: named, holding neither data.abs nor server.ini, made when missing.
bool prepareFolder(const QString &folder, QDir *dir, MadeByThisRun &made, QString *failure)
{
    if (folder.isEmpty()) {
        *failure = QStringLiteral("No folder was named for the new data");
        return false;
    }
    *dir = QDir(folder);
    for (const char *name : {"data.abs", "server.ini"}) {
        const QString existing = dir->absoluteFilePath(QString::fromLatin1(name));
        if (QFileInfo::exists(existing) || QFileInfo(existing).isSymLink()) {
            *failure = QStringLiteral("'%1' already exists; it is left as it is").arg(existing);
            return false;
        }
    }
    return made.makeFolders(dir->absolutePath(), failure);
}

} // namespace

bool ServerHoldsNoProgramData(QSqlDatabase db, QString *error)
{
    for (const QString &name : ServerDataTableNames()) {
        QSqlQuery probe(db);
        probe.prepare(QStringLiteral("SELECT to_regclass(:name) IS NOT NULL"));
        probe.bindValue(QStringLiteral(":name"), name);
        if (!probe.exec() || !probe.next()) {
            *error = probe.lastError().text();
            return false;
        }
        if (probe.value(0).toBool()) {
            *error = QStringLiteral("The database already holds the table '%1'; the program's data goes only into an "
                                    "empty database")
                         .arg(name);
            return false;
        }
    }
    return true;
}

bool CreateServerDataFolder(const QString &folder, const ServerConfig &server, bool demo, QString *error)
{
    QString failure;
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QDir dir;
    MadeByThisRun made;
    if (!prepareFolder(folder, &dir, made, &failure) || !writePictures(dir, demo, made, &failure))
        return fail(failure);
    const QString databasePath = dir.absoluteFilePath(QStringLiteral("data.abs"));
    const std::unique_ptr<Connection> connection = Connection::openServer({databasePath, 1, true}, server, &failure);
    if (!connection)
        return fail(failure);
    QSqlDatabase db = connection->database();
    if (!ServerHoldsNoProgramData(db, &failure))
        return fail(failure);
    // The tables and server.ini together: server.ini is written before the commit and removed
    // again when the commit fails, so the folder never names a database without the data.
    const QString ini = ServerIniPath(databasePath);
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, &failure) || !populateTables(db, NewData{demo, {}, {}}, &failure)
        || !WriteServerIni(ini, server, &failure))
        return fail(QStringLiteral("Cannot create the data on %1: %2").arg(server.describe(), failure));
    if (!transaction.commit(&failure)) {
        QFile::remove(ini);
        return fail(QStringLiteral("Cannot create the data on %1: %2").arg(server.describe(), failure));
    }
    made.keep();
    return true;
}

bool CreateDataFolder(const QString &folder, bool demo, QString *error)
{
    return CreateDataFolder(folder, NewData{demo, {}, {}}, error);
}

bool IsDemoDataFolder(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(kDemoMarkerFile))).isFile();
}

bool CreateDataFolder(const QString &folder, const NewData &data, QString *error)
{
    const bool demo = data.demo;
    QString failure;
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QDir dir;
    MadeByThisRun made;
    if (!prepareFolder(folder, &dir, made, &failure) || !writePictures(dir, demo, made, &failure))
        return fail(failure);
    const QString databaseFile = dir.absoluteFilePath(QStringLiteral("data.abs"));
    const auto exists = [&] { return QFileInfo::exists(databaseFile) || QFileInfo(databaseFile).isSymLink(); };
    const auto alreadyThere = [&] { return fail(QStringLiteral("'%1' already exists; it is left as it is").arg(databaseFile)); };

    // Built under a work name of this run alone (several runs may start at once), locked while it is
    // built, and put in place only when complete, never over a data.abs that another run finished
    // first. The new file has the permissions the umask leaves and the folder's group, so that a
    // shared folder's users can all work with it.
    removeLeftWorkFiles(dir);
    QString workFile;
    TemporaryFile work;
    const auto removeWork = [&] {
        QFile::remove(workFile + QStringLiteral("-journal"));
        work.discard();
    };
    // Another run's clearing of left work files may remove a new one before it is locked: that run
    // took it for a killed run's. A fresh name then, as often as that happens.
    bool created = false;
    for (int attempt = 0; attempt < 10 && !created; ++attempt) {
        workFile = databaseFile + QStringLiteral(".new-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        created = work.createAt(workFile, &failure);
        if (!created && !QFileInfo::exists(QFileInfo(workFile).absolutePath()))
            break;
    }
    if (!created)
        return exists() ? alreadyThere() : fail(QStringLiteral("Cannot create '%1': %2").arg(databaseFile, failure));
    if (!buildDatabase(workFile, data, &failure)) {
        removeWork();
        return exists() ? alreadyThere() : fail(QStringLiteral("Cannot create '%1': %2").arg(databaseFile, failure));
    }
    TakeFolderGroup(work.descriptor(), work.umaskMode(), dir.absolutePath());
    failure.clear();
    if (!work.stillInPlace())
        failure = QStringLiteral("the work file '%1' was removed or replaced meanwhile").arg(workFile);
    else if (!work.sync())
        failure = QStringLiteral("the work file '%1' cannot be flushed to disk").arg(workFile);
    if (!failure.isEmpty() || !RenameWithoutReplacing(workFile, databaseFile, &failure)) {
        removeWork();
        return exists() ? alreadyThere() : fail(QStringLiteral("Cannot put '%1' in place: %2").arg(databaseFile, failure));
    }
    work.close();
    SyncFolder(dir.absolutePath());
    made.keep();
    return true;
}
