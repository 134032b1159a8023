#include "common/atomic_file.h"
#include "db/data_connection.h"
#include "db/data_folder.h"
#include "db/default_pictures.h"
#include "db/schema.h"
#include "engine/maintenance.h"
#include "child_process.h"
#include "temp_data_folder.h"
#include "test_engine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLarderon = QStringLiteral(LARDERON_BINARY);

QByteArray bytesOf(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under folder, relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    names.sort();
    return names;
}

// A picture that is there must be one that loads; nothing half-written may be left.
void ExpectOnlyWholeFiles(const QString &folder)
{
    for (const QString &name : filesUnder(folder)) {
        EXPECT_FALSE(name.endsWith(QLatin1String(".part")) || name.contains(QLatin1String("data.abs.new"))) << name.toStdString();
        if (name.endsWith(QLatin1String(".bmp")) || name.endsWith(QLatin1String(".jpg"))) {
            EXPECT_TRUE(PictureFileIsWhole(QDir(folder).filePath(name))) << name.toStdString() << " is broken";
        }
    }
}

} // namespace

// A small disk (no file beyond 1000 bytes): init-data fails, says so, and leaves no picture that
// does not load. Before, the JPEG writer reported success over a cut-off file. The second case
// starts with the logo in place, so that the first file to fail is a JPEG.
TEST(InitData, FullDiskLeavesNoBrokenPicture)
{
    for (const bool logoThere : {false, true}) {
        SCOPED_TRACE(logoThere ? "logo already there" : "empty folder");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (logoThere) {
            ASSERT_TRUE(DefaultLogo().save(dir.filePath(QStringLiteral("logo.bmp")), "BMP"));
        }
        const ProcessResult result = RunProcess(kLarderon, {QStringLiteral("init-data"), dir.path()}, 1000);
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString() << result.err.toStdString();
        EXPECT_FALSE(result.err.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data.abs"))));
        ExpectOnlyWholeFiles(dir.path());
    }
}

// A crash while a picture was written used to leave an empty logo.bmp that the next run kept (and
// every printed document then failed on it): a picture that does not load is written again, one
// that loads is kept.
TEST(InitData, RerunReplacesABrokenPictureAndKeepsAGoodOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("picture")));
    QFile(dir.filePath(QStringLiteral("logo.bmp"))).open(QIODevice::WriteOnly);
    {
        QFile cutOff(dir.filePath(QStringLiteral("larderon.jpg")));
        ASSERT_TRUE(cutOff.open(QIODevice::WriteOnly));
        cutOff.write(EncodePicture(DefaultWindowPicture(), "JPG").left(3000));
    }
    ASSERT_TRUE(ProductPicture(5).save(dir.filePath(QStringLiteral("picture/temp.jpg")), "JPG"));
    const QByteArray ownPicture = bytesOf(dir.filePath(QStringLiteral("picture/temp.jpg")));
    QString error;
    ASSERT_TRUE(CreateDataFolder(dir.path(), false, &error)) << error.toStdString();
    EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("logo.bmp"))).read().size(), DefaultLogo().size());
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("larderon.jpg"))), EncodePicture(DefaultWindowPicture(), "JPG"));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("picture/temp.jpg"))), ownPicture);
    ExpectOnlyWholeFiles(dir.path());
}

// A run that fails (here on a small disk: the pictures fit under 100,000 bytes, data.abs does not)
// removes whatever it made: the folders it had to make, down to the first that was there, and the
// pictures; a folder that was there keeps what it held.
TEST(InitData, AFailedRunLeavesNothingItMade)
{
    const struct
    {
        const char *name;
        const char *folder; // under a fresh temporary folder
        bool folderThere;
        qint64 fileSizeLimit;
    } cases[] = {
        {"new folder, no room for a picture", "shop", false, 1000},
        {"new folders, no room for data.abs", "a/b/shop", false, 100000},
        {"folder with a file, no room for a picture", "shop", true, 1000},
        {"folder with a file, no room for data.abs", "shop", true, 100000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent;
        ASSERT_TRUE(parent.isValid());
        const QString folder = parent.filePath(QString::fromLatin1(c.folder));
        if (c.folderThere) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile notes(folder + QStringLiteral("/notes.txt"));
            ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
            notes.write("the shop's own notes");
        }
        const ProcessResult result = RunProcess(kLarderon, {QStringLiteral("init-data"), folder}, c.fileSizeLimit);
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString() << result.err.toStdString();
        if (c.folderThere) {
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("notes.txt")});
            EXPECT_EQ(bytesOf(folder + QStringLiteral("/notes.txt")), QByteArray("the shop's own notes"));
        } else {
            EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList());
        }
    }
}

// In a shared folder the new data.abs is for the folder's group (as a setgid folder would make it)
// with the permissions the umask leaves, so that every account of the group can write it; the
// engine's own default would give rw-r--r-- and the creator's group.
TEST(InitData, NewDataFollowsTheFoldersGroupAndTheUmask)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const gid_t group = ::geteuid() == 0 ? 12345 : ::getegid();
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), uid_t(-1), group), 0);
    const mode_t oldMask = ::umask(002);
    QString error;
    const bool created = CreateDataFolder(dir.path(), false, &error);
    ::umask(oldMask);
    ASSERT_TRUE(created) << error.toStdString();
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("data.abs"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(info.st_gid, group);
}

// A run killed while it built the database leaves its work file (and journal); the next run removes
// them, but not the work file of a run still building (it holds a lock on it).
TEST(InitData, ARerunClearsTheWorkFilesOfAKilledRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString killed = dir.filePath(QStringLiteral("data.abs.new-0123456789abcdef"));
    const QString live = dir.filePath(QStringLiteral("data.abs.new-fedcba9876543210"));
    for (const QString &name : {killed, killed + QStringLiteral("-journal"), live}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a database");
    }
    const int held = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    QString error;
    EXPECT_TRUE(CreateDataFolder(dir.path(), false, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(killed + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(live));
    ::close(held);
}

// A link planted where init-data puts a picture or the picture folder is refused: nothing behind it
// is read or written.
TEST(InitData, LinksInTheFolderAreRefused)
{
    for (const char *name : {"logo.bmp", "picture"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir, elsewhere;
        ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
        const QString victim = elsewhere.filePath(QStringLiteral("id_private"));
        {
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("private key");
        }
        const QString link = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::link(qstrcmp(name, "picture") == 0 ? elsewhere.path() : victim, link));
        QString error;
        EXPECT_FALSE(CreateDataFolder(dir.path(), false, &error));
        EXPECT_TRUE(error.contains(LinkRefusal(link))) << error.toStdString();
        EXPECT_EQ(bytesOf(victim), QByteArray("private key"));
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("id_private")});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QString::fromLatin1(name)});
    }
}

// Several runs at once on one folder: one makes data.abs, the others say it exists, and none
// meets a damaged work file or prints an engine error.
TEST(InitData, SimultaneousRunsMakeOneDatabase)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QTemporaryDir runtime; // keeps Qt's note about a missing runtime folder out of the output
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess runs[3];
        for (QProcess &run : runs) {
            run.setProcessEnvironment(environment);
            run.start(kLarderon, {QStringLiteral("init-data"), dir.path()});
        }
        int succeeded = 0;
        for (QProcess &run : runs) {
            ASSERT_TRUE(run.waitForFinished(60000));
            const QString err = QString::fromUtf8(run.readAllStandardError());
            if (run.exitCode() == 0) {
                ++succeeded;
                EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            } else {
                EXPECT_EQ(run.exitCode(), 1);
                EXPECT_TRUE(err.contains(QStringLiteral("already exists; it is left as it is"))) << err.toStdString();
                EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << "one line, no warnings: " << err.toStdString();
            }
        }
        EXPECT_EQ(succeeded, 1);
        ExpectOnlyWholeFiles(dir.path());
        const ConnectionSettings settings{dir.filePath(QStringLiteral("data.abs")), 5, true};
        QString error;
        auto c = OpenDataConnection(settings, &error);
        ASSERT_TRUE(c) << error.toStdString();
        QSqlQuery q(c->database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM market WHERE USRNAME = 'admin'")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
}

// Folder names that would make init-data write somewhere else than meant are refused: an empty
// name (the current folder) and bytes that are not UTF-8 (read as U+FFFD, another name).
TEST(InitData, RefusesNamesItCannotTakeAsGiven)
{
    QString error;
    EXPECT_FALSE(CreateDataFolder(QString(), false, &error));
    EXPECT_FALSE(error.isEmpty());

    const struct
    {
        const char *name;
        const char *folderArgument; // a printf format
        const char *message;
    } cases[] = {
        {"empty", "", "No folder was named"},
        {"not UTF-8", "shop\\377\\376", "not valid UTF-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const ProcessResult result = RunProcess(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && exec \"$2\" init-data \"$(printf \"$3\")\""), QStringLiteral("sh"),
             work.path(), kLarderon, QString::fromUtf8(c.folderArgument)});
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

// A file of another program or of a newer build, also one kept in write-ahead-log mode, is refused
// by the connection and by maintenance without a single byte of it changing; the reason is never
// empty (a data version of -1 used to give an empty text).
TEST(DataFile, ForeignAndNewerFilesAreRefusedUntouched)
{
    SKIP_ON_SERVER("the header of data.abs");
    for (const bool wal : {false, true}) {
        for (const int version : {0, -1, kSchemaVersion + 1}) {
            SCOPED_TRACE(std::to_string(version) + (wal ? " in WAL mode" : ""));
            TempDataFolder folder;
            ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
            {
                auto c = Connection::open({folder.databasePath(), 5, true}, nullptr);
                ASSERT_TRUE(c);
                QSqlQuery q(c->database());
                ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
                if (wal) {
                    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
                }
            }
            const QStringList before = filesUnder(folder.folder());
            const QByteArray bytes = bytesOf(folder.databasePath());
            folder.use();
            QString error;
            EXPECT_EQ(OpenDataConnection(&error), nullptr);
            EXPECT_FALSE(error.isEmpty());
            MaintenanceOptions checked;
            checked.checkFile = DataFileCheck();
            QString report, maintenanceError;
            EXPECT_FALSE(CompactDatabase(folder.databasePath(), &maintenanceError, checked));
            EXPECT_FALSE(RepairDatabase(folder.databasePath(), &report, &maintenanceError, checked));
            EXPECT_EQ(maintenanceError, QStringLiteral("Repair of '%1' failed: %2").arg(folder.databasePath(), error));
            EXPECT_EQ(bytesOf(folder.databasePath()), bytes);
            EXPECT_EQ(filesUnder(folder.folder()), before);
        }
    }
}
