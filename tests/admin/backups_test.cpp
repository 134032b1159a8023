// Backups and restores of a data folder's data, through the data classes the tools window and the
// commands share, on the file and on the server.
#include "admin/data_backups.h"
#include "admin_fixture.h"

#include "audit/audit_chain.h"
#include "common/atomic_file.h"
#include "db/schema.h"
#include "test_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class BackupsTest : public AdminFixture
{
protected:
    // Returns the outcome's file even when MakeBackup fails, so callers check its path for
    // emptiness; the EXPECT only records the error and lets the test go on.
    BackupFile backupNow()
    {
        BackupOutcome outcome;
        QString error;
        EXPECT_TRUE(MakeBackup(folder.databasePath(), BackupFolder(folder.databasePath()), &outcome, &error))
            << error.toStdString();
        return outcome.file;
    }

    // Opens a fresh connection for each call, so no connection stays open into a later restore;
    // with no connection it returns an empty list, which makes any comparison fail instead of
    // dereferencing null.
    QStringList rows() const
    {
        const auto connection = connect();
        return connection ? DataRows(connection->database()) : QStringList();
    }

    // The file ending of backups on this run's engine, so names built by the tests match what the
    // backup code writes on the file and on a server alike.
    QString suffix() const
    {
        QString suffix, error;
        EXPECT_TRUE(BackupSuffix(folder.databasePath(), &suffix, &error)) << error.toStdString();
        return suffix;
    }
};

// The audit trail is left out of DataRows, so it is counted on its own. For example, with 10 trail
// rows at first, the backup makes 11; the restore brings back the backup's 10 and adds its own
// row, giving 11 again.
TEST_F(BackupsTest, RestoreGivesBackExactlyTheRowsOfTheBackup)
{
    const QStringList before = rows();
    // Taken before the backup, because MakeBackup adds a row to audit_trail for itself.
    const int trailBefore = count(QStringLiteral("audit_trail"));
    const BackupFile backup = backupNow();
    ASSERT_FALSE(backup.path.isEmpty());
    EXPECT_EQ(count(QStringLiteral("audit_trail")), trailBefore + 1) << "the backup records itself";
    EXPECT_TRUE(backup.path.startsWith(folder.folder() + QStringLiteral("backup/larderon-"))) << backup.path.toStdString();
    EXPECT_TRUE(backup.path.endsWith(suffix()));
    EXPECT_GT(backup.size, 0);

    // Work after the backup: rows removed, changed and added, in several tables.
    exec(QStringLiteral("DELETE FROM invoice1"));
    // The new name is bound rather than spliced, and being non-ASCII it also checks that text goes
    // through backup and restore unchanged.
    exec(QStringLiteral("UPDATE product SET PRO_NAME = :name"), {{QStringLiteral("name"), QStringLiteral("เปลี่ยนแล้ว")}});
    exec(QStringLiteral("INSERT INTO project (PROJ_NO, PROJ_NAME) VALUES ('P-NEW', 'after the backup')"));
    // Without this guard an edit that changed nothing would let the final equality pass without
    // proving the restore did anything.
    ASSERT_NE(rows(), before);

    RestoreOutcome outcome;
    QString error;
    ASSERT_TRUE(RestoreBackup(folder.databasePath(), backup.path, &outcome, &error)) << error.toStdString();
    EXPECT_EQ(rows(), before);
    // No connection is open at this point: those of rows() and count() close when their unique_ptr
    // goes out of scope.
    EXPECT_FALSE(outcome.inUse);
    // The restored trail is the backup's (taken before the backup recorded itself) and goes on with
    // the restore, and its chain verifies.
    EXPECT_EQ(count(QStringLiteral("audit_trail")), trailBefore + 1);
    {
        const auto connection = connect();
        ASSERT_TRUE(connection);
        QSqlQuery last(connection->database());
        // Sorted by seq descending, the first row is the newest, which must be the restore's own
        // entry.
        ASSERT_TRUE(last.exec(QStringLiteral("SELECT action FROM audit_trail ORDER BY seq DESC")) && last.next());
        EXPECT_EQ(last.value(0).toString(), AuditAction::Restore);
        AuditChainReport chain;
        // Checks the chain across the rows restored from the backup and the row the restore then
        // appended.
        ASSERT_TRUE(VerifyAuditChain(connection->database(), &chain, &error)) << error.toStdString();
        EXPECT_TRUE(chain.ok()) << chain.problems.value(0).text().toStdString();
    }

    // What was replaced is kept: the file beside data.abs, on a server a backup taken first.
    ASSERT_FALSE(outcome.keptAs.isEmpty());
    EXPECT_TRUE(QFileInfo(outcome.keptAs).isFile()) << outcome.keptAs.toStdString();
    // A server restore takes a backup first, so the backup folder holds two: the one made above
    // and that one, newest first.
    if (OnServer()) {
        QList<BackupFile> backups;
        ASSERT_TRUE(ListBackups(folder.databasePath(), BackupFolder(folder.databasePath()), &backups, &error));
        ASSERT_EQ(backups.size(), 2);
        EXPECT_EQ(backups.first().path, outcome.keptAs) << "the newest backup is the one taken first";
    } else {
        // On the file the replaced data is moved aside under a fixed name beside the data path.
        EXPECT_EQ(outcome.keptAs, folder.databasePath() + QStringLiteral(".before-restore"));
    }

    // The counters come back too: a new line gets a number the restored lines never had.
    const auto connection = connect();
    QSqlQuery highest(connection->database());
    // The highest AUTO among the restored lines, read before a new line is added.
    ASSERT_TRUE(highest.exec(QStringLiteral("SELECT max(AUTO) FROM invoice1")) && highest.next());
    const int restoredHighest = highest.value(0).toInt();
    QSqlQuery insert(connection->database());
    // AUTO is left out so the engine numbers the line; a number above every restored one shows the
    // restore brought the counter back with the rows.
    ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO invoice1 (INV_NO, PRO_NO) VALUES ('X', 'Y')")));
    ASSERT_TRUE(highest.exec(QStringLiteral("SELECT max(AUTO) FROM invoice1")) && highest.next());
    EXPECT_GT(highest.value(0).toInt(), restoredHighest);
}

TEST_F(BackupsTest, RestoreIsRefusedWhileAnotherConnectionIsOpen)
{
    // The backup comes first, so the deletion below differs from it and any restore that did
    // happen would show in the rows compared.
    const BackupFile backup = backupNow();
    exec(QStringLiteral("DELETE FROM project"));
    const QStringList current = rows();
    // Held until the test ends; its open connection is what RestoreBackup finds in use.
    const auto window = connect(); // another window (or computer) still at work
    RestoreOutcome outcome;
    QString error;
    EXPECT_FALSE(RestoreBackup(folder.databasePath(), backup.path, &outcome, &error));
    EXPECT_TRUE(outcome.inUse) << error.toStdString();
    // The text shown to the user for an in-use outcome must carry this fixed Thai sentence.
    EXPECT_TRUE(RestoreFailedText(outcome).contains(QStringLiteral("มีหน้าต่างอื่นหรือเครื่องอื่นใช้ฐานข้อมูลอยู่")));
    // Read through the still-open connection, which must see the rows unchanged.
    EXPECT_EQ(DataRows(window->database()), current);
    // No file was moved aside, so the refusal comes before anything is replaced.
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath() + QStringLiteral(".before-restore")));
}

TEST_F(BackupsTest, RestoreRefusesWhatIsNoBackupOfTheData)
{
    const QStringList current = rows();
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Two files that carry the backup suffix but are no backup: 4096 bytes of one character, and
    // no bytes at all.
    for (const Case &c : {Case{"not a backup", QByteArray(4096, 'x')}, Case{"empty file", QByteArray()}}) {
        // Both cases use the same path; the second open truncates what the first wrote.
        const QString path = folder.folder() + QStringLiteral("bogus") + suffix();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        RestoreOutcome outcome;
        QString error;
        // Each refusal must give a reason and leave the rows as they were.
        EXPECT_FALSE(RestoreBackup(folder.databasePath(), path, &outcome, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(rows(), current) << c.name;
    }
}

TEST_F(BackupsTest, KeepsTheNewestThirtyAndTouchesNothingElse)
{
    const QString backups = BackupFolder(folder.databasePath());
    ASSERT_TRUE(QDir().mkpath(backups));
    // An ASSERT inside this lambda returns only from the lambda, not from the test.
    const auto touch = [&](const QString &name) {
        QFile file(backups + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    };
    // Thirty older backups, one of them the second of its second, and files the rule must leave.
    for (int day = 1; day <= 29; ++day)
        touch(QStringLiteral("larderon-202401%1-080000").arg(day, 2, 10, QLatin1Char('0')) + suffix());
    // The same second as the 1 January backup with a "-2" ending, so the planted backups number 29
    // + 1 = 30.
    touch(QStringLiteral("larderon-20240101-080000-2") + suffix());
    // Names the retention rule must not count or remove: no timestamp, a name without a date, and
    // a dated name with the ending picked for the other kind of run.
    const QStringList others = {QStringLiteral("notes.txt"), QStringLiteral("larderon-copy") + suffix(),
                                QStringLiteral("larderon-20230101-000000") + (OnServer() ? ".abs" : ".pgdump")};
    for (const QString &name : others)
        touch(name);

    // 30 planted plus this one makes 31; with kBackupsKept at thirty, as the test name says,
    // exactly one is removed.
    const BackupFile newest = backupNow();
    QList<BackupFile> kept;
    QString error;
    ASSERT_TRUE(ListBackups(folder.databasePath(), backups, &kept, &error)) << error.toStdString();
    ASSERT_EQ(kept.size(), kBackupsKept);
    // ListBackups gives newest first.
    EXPECT_EQ(kept.first().path, newest.path);
    // The oldest was the first backup of 1 January; its second of that second is kept.
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("larderon-20240101-080000") + suffix()));
    // Within one second the "-2" backup orders after the plain one, so it survives as the oldest
    // kept.
    EXPECT_EQ(QFileInfo(kept.last().path).fileName(), QStringLiteral("larderon-20240101-080000-2") + suffix());
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo::exists(backups + name)) << name.toStdString();
}

// Anyone who may write the data folder could plant links there: a link named "backup" is refused
// (never followed to write or remove files elsewhere), and a link named like a backup is no backup.
TEST_F(BackupsTest, LinksPlantedInTheDataFolderAreNeverFollowed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // cleanPath drops the trailing separator BackupFolder's value carries (names are appended to
    // it directly elsewhere), so the link is made at the folder's own name.
    const QString backups = QDir::cleanPath(BackupFolder(folder.databasePath()));
    ASSERT_TRUE(QFile::link(elsewhere.path(), backups));
    BackupOutcome outcome;
    QList<BackupFile> listed;
    QString error;
    // Both making and listing must stop at the link with the same refusal text, whichever of them
    // meets it.
    EXPECT_FALSE(MakeBackup(folder.databasePath(), BackupFolder(folder.databasePath()), &outcome, &error));
    EXPECT_EQ(error, LinkRefusal(backups));
    EXPECT_FALSE(ListBackups(folder.databasePath(), BackupFolder(folder.databasePath()), &listed, &error));
    EXPECT_EQ(error, LinkRefusal(backups));
    // Nothing was written through the link into the folder it points to.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    // Removing a link removes the link only; the backup folder is then made anew by the next
    // backup.
    ASSERT_TRUE(QFile::remove(backups));
    const BackupFile made = backupNow();
    const QString fake = backups + QStringLiteral("/larderon-20991231-235959") + suffix();
    // A link dated later than any real backup; if links counted, it would be listed first.
    ASSERT_TRUE(QFile::link(made.path, fake));
    ASSERT_TRUE(ListBackups(folder.databasePath(), backups, &listed, &error)) << error.toStdString();
    // Only the real file is listed, though the link's name orders before it.
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().path, made.path);
}

// A backup killed half-way leaves its temporary file in the backup folder; the next backup removes
// it, but not the temporary of a backup that is still being written.
TEST_F(BackupsTest, TheNextBackupClearsWhatAKilledOneLeft)
{
    const QString backups = BackupFolder(folder.databasePath());
    ASSERT_TRUE(QDir().mkpath(backups));
    // A part file as a killed backup leaves it: a backup's name with a temporary ending.
    const QString killed = backups + QStringLiteral("larderon-20240101-080000") + suffix() + QStringLiteral(".x1Y2z3.part");
    const QString live = backups + QStringLiteral("larderon-20240102-080000") + suffix() + QStringLiteral(".a1B2c3.part");
    for (const QString &name : {killed, live}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a backup");
    }
    // The test holds an exclusive flock on the live part file, and expects the clearing step to
    // leave a locked part file alone.
    const int held = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Only the side effect matters: the next backup clears leftover part files.
    backupNow();
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(live));
    ::close(held);
}

TEST_F(BackupsTest, BackupWhileASecondProcessWritesHoldsEveryEarlierCommit)
{
    // Projects of the writer only: the demo's own are removed first.
    exec(QStringLiteral("DELETE FROM project"));
    QProcess writer;
    // DATA_WRITER names a helper program; it gets the data folder and prints one line per
    // committed project with its running count.
    writer.start(QStringLiteral(DATA_WRITER), {folder.folder()});
    ASSERT_TRUE(writer.waitForStarted());
    QByteArray written;
    // Gathers all output so far and takes its last line as the count; for example "1\n2\n3\n"
    // gives 3, and no output gives 0.
    const auto lastCommitted = [&] {
        written += writer.readAllStandardOutput();
        const QList<QByteArray> lines = written.trimmed().split('\n');
        return lines.isEmpty() ? 0 : lines.last().toInt();
    };
    // Waits at most 20 seconds for each read until twenty commits are in, so the backup starts
    // while the writer is busy.
    while (lastCommitted() < 20 && writer.waitForReadyRead(20000)) {
    }
    const int committedBefore = lastCommitted();
    ASSERT_GE(committedBefore, 20) << written.toStdString();

    const BackupFile backup = backupNow(); // checked before it counts, or it fails here
    ASSERT_FALSE(backup.path.isEmpty());
    // Five more commits after the backup show the writer went on during it, rather than the backup
    // waiting for it to stop.
    while (lastCommitted() < committedBefore + 5 && writer.waitForReadyRead(20000)) {
    }
    EXPECT_GE(lastCommitted(), committedBefore + 5) << "the writer kept working";
    // The writer must be finished before the restore, which is refused while another connection is
    // open.
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished(20000));

    RestoreOutcome outcome;
    QString error;
    ASSERT_TRUE(RestoreBackup(folder.databasePath(), backup.path, &outcome, &error)) << error.toStdString();
    // Every project committed before the backup began, and only whole transactions: W000001 to
    // W00000k without a gap.
    const auto connection = connect();
    QSqlQuery projects(connection->database());
    ASSERT_TRUE(projects.exec(QStringLiteral("SELECT PROJ_NO FROM project ORDER BY PROJ_NO")));
    QStringList numbers;
    while (projects.next())
        numbers.append(projects.value(0).toString());
    // At least every commit reported before the backup began must be in the restored data.
    ASSERT_GE(numbers.size(), committedBefore);
    // Sorted numbers must run W000001, W000002, ... with no gap; for example i = 0 expects
    // W000001, so a half-applied transaction would show as a hole.
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers.at(i), QStringLiteral("W%1").arg(i + 1, 6, 10, QLatin1Char('0')));
}

TEST_F(BackupsTest, AnEarlierBeforeRestoreFileIsKeptUnderItsDate)
{
    // The .before-restore file exists only with the file engine.
    SKIP_ON_SERVER("data.abs.before-restore is the file's");
    const BackupFile backup = backupNow();
    const QString before = folder.databasePath() + QStringLiteral(".before-restore");
    {
        QFile earlier(before);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the state before an earlier restore");
    }
    RestoreOutcome outcome;
    QString error;
    ASSERT_TRUE(RestoreBackup(folder.databasePath(), backup.path, &outcome, &error)) << error.toStdString();
    QFile replaced(before);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    // The file now at the fixed name is the replaced data, which starts with the SQLite file
    // header.
    EXPECT_TRUE(replaced.readAll().startsWith("SQLite format 3"));
    // The earlier file was moved aside under a name that adds an ending to the fixed one; exactly
    // one such file must exist.
    const QStringList aside = QDir(folder.folder()).entryList({QStringLiteral("data.abs.before-restore.*")});
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    QFile earlier(folder.folder() + aside.first());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("the state before an earlier restore"));
}

TEST_F(BackupsTest, ABackupOfANewerBuildIsNotRestored)
{
    BackupFile backup;
    if (OnServer()) {
        // On a server the version is set high only long enough to take the backup, then put back,
        // so only the backup claims a newer build.
        exec(QStringLiteral("UPDATE larderon_schema SET version = 99"));
        backup = backupNow();
        exec(QStringLiteral("UPDATE larderon_schema SET version = :version"), {{QStringLiteral("version"), kSchemaVersion}});
    } else {
        backup = backupNow();
        // On the file the backup's header is overwritten after it is made, so the live data keeps
        // its own version.
        QFile file(backup.path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(60)); // the header's user_version
        file.write(QByteArray::fromHex("00000063"));
    }
    const QStringList current = rows();
    RestoreOutcome outcome;
    QString error;
    EXPECT_FALSE(RestoreBackup(folder.databasePath(), backup.path, &outcome, &error));
    // The refusal names a newer version, and the current rows must stay untouched.
    EXPECT_TRUE(error.contains(QStringLiteral("newer version"))) << error.toStdString();
    EXPECT_EQ(rows(), current);
}

TEST_F(BackupsTest, ALostDataFileIsRestored)
{
    SKIP_ON_SERVER("a lost data.abs is the file's");
    const QStringList before = rows();
    const BackupFile backup = backupNow();
    // The data file is gone entirely before the restore.
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    RestoreOutcome outcome;
    QString error;
    ASSERT_TRUE(RestoreBackup(folder.databasePath(), backup.path, &outcome, &error)) << error.toStdString();
    // Nothing was there to replace, so nothing is kept aside.
    EXPECT_TRUE(outcome.keptAs.isEmpty());
    EXPECT_EQ(rows(), before);
}

TEST(BackupTexts, SizesAreShownInThai)
{
    // Below 1024 the size is plain bytes with the Thai unit word; above that it is KB or MB with
    // one decimal and the exact bytes grouped by thousands: 135168 / 1024 = 132.0, and 5 * 1048576
    // + 524288 = 5767168, which is 5.5 MB.
    EXPECT_EQ(SizeText(512), QStringLiteral("512 ไบต์"));
    EXPECT_EQ(SizeText(135168), QStringLiteral("132.0 KB (135,168 ไบต์)"));
    EXPECT_EQ(SizeText(5 * 1024 * 1024 + 512 * 1024), QStringLiteral("5.5 MB (5,767,168 ไบต์)"));
}

} // namespace
