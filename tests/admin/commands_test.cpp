// larderon backup, restore, check, compact and repair, run as a script would run them.
#include "admin/data_backups.h"
#include "admin_fixture.h"
#include "db/schema.h"
#include "engine/damage_mark.h"
#include "engine/database_fault.h"
#include "engine/sql_text.h"
#include "engine/statistics.h"
#include "engine/transaction.h"
#include "private_mounts.h"
#include "run_larderon.h"
#include "test_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Runs larderon as a separate process and judges each command by its exit code and its two output
// streams.
class DataCommandsTest : public AdminFixture
{
protected:
    CommandResult run(const QStringList &arguments) { return RunLarderon(arguments); }

    // The one line of a failure: "larderon COMMAND: <Thai> (<English>)".
    static void ExpectOneFailureLine(const CommandResult &result, const QString &command)
    {
        // Trimming first drops the final newline, so a single message line splits into exactly one
        // element.
        const QStringList lines = result.err.trimmed().split(u'\n');
        ASSERT_EQ(lines.size(), 1) << result.err.toStdString();
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("larderon %1: ").arg(command))) << result.err.toStdString();
        EXPECT_TRUE(lines.first().endsWith(u')')) << result.err.toStdString();
        // The part before " (", for example "larderon check: X" of "larderon check: X (Y)"; it
        // must hold Thai text.
        const QString thai = lines.first().section(QStringLiteral(" ("), 0, 0);
        // 0x0E00 to 0x0E7F is the Unicode Thai block.
        EXPECT_TRUE(std::any_of(thai.cbegin(), thai.cend(), [](QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; }))
            << "a Thai message before the English gloss: " << result.err.toStdString();
    }

    // The first listed is the newest backup; an empty string when none exists.
    QString newestBackup() const
    {
        QList<BackupFile> backups;
        QString error;
        EXPECT_TRUE(ListBackups(folder.databasePath(), BackupFolder(folder.databasePath()), &backups, &error));
        return backups.isEmpty() ? QString() : backups.first().path;
    }
};

TEST_F(DataCommandsTest, EachCommandDoesItsWorkAndExitsZero)
{
    const QString dir = folder.folder();
    // The default backup goes into the data folder's backup folder, and standard output must name
    // the written file.
    const CommandResult backup = run({QStringLiteral("backup"), dir});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    const QString written = newestBackup();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(backup.out.contains(written)) << backup.out.toStdString();

    QTemporaryDir elsewhere;
    const CommandResult backupTo = run({QStringLiteral("backup"), dir, QStringLiteral("--to"), elsewhere.path()});
    ASSERT_EQ(backupTo.exitCode, 0) << backupTo.err.toStdString();
    // With --to, exactly one file lands in the other folder.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files).size(), 1);

    const CommandResult check = run({QStringLiteral("check"), dir});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("Data version %1").arg(kSchemaVersion))) << check.out.toStdString();

    // Both compact and repair must finish with exit 0 and print the fixed Thai completion text.
    for (const char *command : {"compact", "repair"}) {
        const CommandResult done = run({QString::fromLatin1(command), dir});
        EXPECT_EQ(done.exitCode, 0) << command << done.err.toStdString();
        EXPECT_TRUE(done.out.contains(QStringLiteral("เสร็จแล้ว ..."))) << command;
    }

    // Taken after compaction and repair, yet compared with a restore of the earlier backup, so
    // both must have left every row as it was. The temporary connection closes at the end of this
    // statement, before the restore.
    const QStringList before = DataRows(connect()->database());
    // Removing the customers makes the restore's work visible in the rows.
    exec(QStringLiteral("DELETE FROM customer"));
    const CommandResult restore = run({QStringLiteral("restore"), dir, written});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.startsWith(QStringLiteral("กู้คืนข้อมูลเรียบร้อยแล้ว"))) << restore.out.toStdString();
    EXPECT_EQ(DataRows(connect()->database()), before);
}

TEST_F(DataCommandsTest, FailuresExitOneWithOneLine)
{
    // An empty folder holds no data for any command to find.
    QTemporaryDir empty;
    const struct
    {
        QStringList arguments;
    } cases[] = {
        {{QStringLiteral("backup"), empty.path()}},
        {{QStringLiteral("check"), empty.path()}},
        {{QStringLiteral("compact"), empty.path()}},
        {{QStringLiteral("repair"), empty.path() + QStringLiteral("/nowhere")}},
        {{QStringLiteral("restore"), folder.folder(), folder.folder() + QStringLiteral("logo.bmp")}},
        {{QStringLiteral("restore"), empty.path() + QStringLiteral("/nowhere"), QStringLiteral("x.abs")}},
    };
    // Every case must end with exit 1 and one failure line naming its command, which is the first
    // argument.
    for (const auto &c : cases) {
        const CommandResult result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments.join(u' ').toStdString() << "\n" << result.err.toStdString();
        ExpectOneFailureLine(result, c.arguments.first());
    }
}

TEST_F(DataCommandsTest, WorkOnTheWholeDataIsRefusedWhileAConnectionIsOpen)
{
    // A backup is made first so newestBackup has something to name for the restore case.
    ASSERT_EQ(run({QStringLiteral("backup"), folder.folder()}).exitCode, 0);
    // Held across all three runs; each must be refused because of it.
    const auto window = connect();
    for (const QStringList &arguments : {QStringList{QStringLiteral("compact"), folder.folder()},
                                         QStringList{QStringLiteral("repair"), folder.folder()},
                                         QStringList{QStringLiteral("restore"), folder.folder(), newestBackup()}}) {
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments.first().toStdString() << result.err.toStdString();
        ExpectOneFailureLine(result, arguments.first());
    }
    // A backup goes on while others work.
    EXPECT_EQ(run({QStringLiteral("backup"), folder.folder()}).exitCode, 0);
}

TEST_F(DataCommandsTest, CheckOfADamagedFileExitsOne)
{
    SKIP_ON_SERVER("the damage is made in the file's bytes");
    // Damages the customer_key index in the file's bytes.
    DamageIndex(folder.databasePath(), QStringLiteral("customer_key"));
    // The damaged bytes, read before the check, to show afterwards that the check wrote nothing.
    const QByteArray damaged = [&] {
        QFile file(folder.databasePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const CommandResult result = run({QStringLiteral("check"), folder.folder()});
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    // The integrity result goes to standard output and the one failure line to standard error.
    EXPECT_TRUE(result.out.contains(QStringLiteral("Integrity check: "))) << result.out.toStdString();
    ExpectOneFailureLine(result, QStringLiteral("check"));
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged) << "the check changes nothing";
}

// A role that may create tables in the data's schema names one so that, spliced into a statement,
// the name would end it and run its own. The tools work on the program's tables only, each name
// quoted, and send one statement per text.
TEST_F(DataCommandsTest, TableNamesOfOthersNeverReachAStatement)
{
    if (!OnServer())
        GTEST_SKIP() << "on a server only: nobody else creates tables in a data file";
    // A plain name and two that hold a quote, a semicolon and a second statement, so that spliced
    // unquoted into SQL they would end it and run that statement.
    const QStringList foreign = {QStringLiteral("x"), QStringLiteral("x\";create table pwned1(a int);--"),
                                 QStringLiteral("\"x\";create table pwned2(a int);--\"")};
    // to_regclass is given the quoted name, so the lookup treats the whole text as one identifier.
    const auto exists = [&](const QString &table) {
        const auto connection = connect();
        QSqlQuery probe(connection->database());
        probe.prepare(QStringLiteral("SELECT to_regclass(:name) IS NOT NULL"));
        probe.bindValue(QStringLiteral(":name"), QuotedName(table));
        EXPECT_TRUE(probe.exec() && probe.next()) << probe.lastError().text().toStdString();
        return probe.value(0).toBool();
    };
    {
        // Each table is created under its quoted name, which must hold the whole text as the
        // table's name.
        const auto connection = connect();
        for (const QString &table : foreign) {
            QSqlQuery create(connection->database());
            ASSERT_TRUE(create.exec(QStringLiteral("CREATE TABLE %1 (a int)").arg(QuotedName(table))))
                << create.lastError().text().toStdString();
        }
    }
    const QString dir = folder.folder();
    const CommandResult check = run({QStringLiteral("check"), dir});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // The check reports on the program's tables and must never mention the tables the spliced
    // names would create.
    EXPECT_TRUE(check.out.contains(QStringLiteral("Table invoice1: "))) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains(QStringLiteral("pwned"))) << check.out.toStdString();
    const CommandResult repair = run({QStringLiteral("repair"), dir});
    EXPECT_EQ(repair.exitCode, 0) << repair.err.toStdString();
    // Repair reindexes the program's tables by name.
    EXPECT_TRUE(repair.out.contains(QStringLiteral("REINDEX TABLE invoice1: ok"))) << repair.out.toStdString();
    // A successful repair says nothing on standard error (no notices of the server).
    EXPECT_EQ(repair.err, QString());
    const CommandResult compact = run({QStringLiteral("compact"), dir});
    EXPECT_EQ(compact.exitCode, 0) << compact.err.toStdString();
    EXPECT_EQ(compact.err, QString());
    const CommandResult backup = run({QStringLiteral("backup"), dir});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // Backup and restore on a server must also leave the tables of others and never run their
    // names.
    const CommandResult restore = run({QStringLiteral("restore"), dir, newestBackup()});
    EXPECT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    {
        const auto connection = connect();
        QString error;
        // Statistics are updated for the program's own table names only.
        EXPECT_TRUE(UpdatePlannerStatistics(connection->database(), ServerDataTableNames(), &error)) << error.toStdString();
    }

    // Neither table exists, so no statement hidden in a name ever ran.
    EXPECT_FALSE(exists(QStringLiteral("pwned1")));
    EXPECT_FALSE(exists(QStringLiteral("pwned2")));
    // Tables of others are left as they are, also by a restore.
    for (const QString &table : foreign)
        EXPECT_TRUE(exists(table)) << table.toStdString();
    // The program's data came back with the restore.
    EXPECT_GT(count(QStringLiteral("invoice1")), 0);
}

// A product total edited by hand, and one of a product without lines: the check names both and
// fails, the repair rebuilds the totals from the lines and the check passes again.
TEST_F(DataCommandsTest, ProductTotalsThatDisagreeWithTheLinesAreFoundAndRebuilt)
{
    QString tampered;
    {
        const auto connection = connect();
        QSqlQuery query(connection->database());
        // The lowest product code with goods in, so its total has a value to put out of step with
        // its lines.
        ASSERT_TRUE(query.exec(QStringLiteral("select min(pro_no) from stktotal where qty_in > 0")) && query.next());
        tampered = query.value(0).toString();
        ASSERT_FALSE(tampered.isEmpty());
        // Releases the SELECT's result before the same query object is prepared again.
        query.finish();
        ASSERT_TRUE(query.prepare(QStringLiteral("update stktotal set qty_in = qty_in + 1 where pro_no = :code")));
        query.bindValue(QStringLiteral(":code"), tampered);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        // A product with no lines but a total of 4 out, which totals rebuilt from lines cannot
        // have.
        ASSERT_TRUE(query.exec(QStringLiteral("insert into stktotal (pro_no, qty_in, qty_out) values ('NOLINES', 0, 4)")))
            << query.lastError().text().toStdString();
    }
    const QString dir = folder.folder();
    const CommandResult check = run({QStringLiteral("check"), dir});
    // The check fails and names both products.
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.out.contains(QStringLiteral("product %1 differ").arg(tampered))) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("product NOLINES differ"))) << check.out.toStdString();
    ExpectOneFailureLine(check, QStringLiteral("check"));

    // Repair reports the same difference, marks it repaired, and exits 0.
    const CommandResult repair = run({QStringLiteral("repair"), dir});
    EXPECT_EQ(repair.exitCode, 0) << repair.err.toStdString();
    EXPECT_TRUE(repair.out.contains(QStringLiteral("product %1 differ").arg(tampered))) << repair.out.toStdString();
    EXPECT_TRUE(repair.out.contains(QStringLiteral("(repaired)"))) << repair.out.toStdString();
    // After the rebuild the totals agree with the lines and the check passes.
    const CommandResult again = run({QStringLiteral("check"), dir});
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
}

// The files of the folder as a writer killed in the middle of its transaction leaves them: the
// database with pages already written and the journal that holds their earlier contents.
void CopyMidTransaction(const QString &databasePath, const QString &target)
{
    QString error;
    // Opened without the window's version check, like exec.
    const auto connection = Connection::open({databasePath, 5, true}, &error);
    ASSERT_TRUE(connection) << error.toStdString();
    QSqlQuery query(connection->database());
    // A small page cache makes the writer put pages into the file before it commits.
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA cache_size = 2")));
    // An immediate transaction takes the write lock at once and keeps it open while the files are
    // copied.
    Transaction transaction(connection->database());
    ASSERT_TRUE(transaction.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
    // Twenty passes, each lengthening every product name, give the small cache more than it holds,
    // so pages reach the file before any commit.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE product SET PRO_NAME = PRO_NAME || 'ขยายชื่อสินค้าให้ยาวขึ้นอีก'")));
    // Both files are copied while the transaction is still open, so the copy holds pages written
    // before a commit along with their journal.
    ASSERT_TRUE(QFile::copy(databasePath, target + QStringLiteral("/data.abs")));
    ASSERT_TRUE(QFile::copy(databasePath + QStringLiteral("-journal"), target + QStringLiteral("/data.abs-journal")));
    // A non-empty journal shows the copy caught a write in progress.
    ASSERT_GT(QFileInfo(target + QStringLiteral("/data.abs-journal")).size(), 0);
}

TEST_F(DataCommandsTest, CheckRollsBackTheJournalOfAnInterruptedWriteAndFindsTheDataSound)
{
    SKIP_ON_SERVER("the journal belongs to the file");
    QTemporaryDir crashed;
    CopyMidTransaction(folder.databasePath(), crashed.path());
    // The original folder's rows, which the copy must equal once its journal is rolled back.
    const QStringList before = DataRows(connect()->database());

    const CommandResult check = run({QStringLiteral("check"), crashed.path()});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("journal left by an interrupted write was rolled back"))) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("no damage found"))) << check.out.toStdString();
    // After the rollback the journal is gone from the copy.
    EXPECT_FALSE(QFileInfo::exists(crashed.filePath(QStringLiteral("data.abs-journal"))));
    QString error;
    const auto connection = Connection::open({crashed.filePath(QStringLiteral("data.abs")), 5, true}, &error);
    ASSERT_TRUE(connection) << error.toStdString();
    EXPECT_EQ(DataRows(connection->database()), before) << "the data as it was before the interrupted write";
    // A second check also passes, with no journal left to handle.
    EXPECT_EQ(run({QStringLiteral("check"), crashed.path()}).exitCode, 0);
}

// Unmounts a private mount when the test ends, before its folder is removed.
struct Unmounted
{
    QString folder;
    // Runs at scope end, so the mount is gone before the temporary folder's own cleanup.
    ~Unmounted()
    {
        // An empty folder means nothing was mounted.
        if (!folder.isEmpty())
            PrivateMounts::unmount(folder);
    }
};

TEST_F(DataCommandsTest, DataOnAReadOnlyMediumIsCheckedAndReportedOn)
{
    SKIP_ON_SERVER("a medium holds the file");
    QTemporaryDir crashed, out;
    CopyMidTransaction(folder.databasePath(), crashed.path());
    // The connection slot file is removed while the folder can still be written.
    QFile::remove(ConnectionSlot::slotFileName(folder.databasePath()));
    QString why;
    // Declared before the mounts are made, so their unmounting runs even when the test skips or an
    // assertion returns early.
    Unmounted medium{folder.folder()}, crashedMedium{crashed.path()};
    // Skips with the reason given when a private read-only mount cannot be made.
    if (!PrivateMounts::readOnly(folder.folder(), &why) || !PrivateMounts::readOnly(crashed.path(), &why))
        GTEST_SKIP() << why.toStdString();
    // The bytes of the crashed copy, to show later that nothing wrote to it.
    const QByteArray bytes = [&] {
        QFile file(crashed.filePath(QStringLiteral("data.abs")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    const CommandResult check = run({QStringLiteral("check"), folder.folder()});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // A report on read-only data must still print a JSON object.
    const CommandResult json = run({QStringLiteral("report"), QStringLiteral("reorder"), folder.folder(), QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(json.out.toUtf8()).isObject()) << json.out.toStdString();
    const QString csv = out.filePath(QStringLiteral("out.csv")), pdf = out.filePath(QStringLiteral("card.pdf"));
    // A date range wide enough to take in every document of the data.
    const CommandResult listing = run({QStringLiteral("report"), QStringLiteral("goods-out"), folder.folder(), QStringLiteral("--from"),
                                       QStringLiteral("01/01/2500"), QStringLiteral("--to"), QStringLiteral("31/12/2600"),
                                       QStringLiteral("--csv"), csv});
    EXPECT_EQ(listing.exitCode, 0) << listing.err.toStdString();
    EXPECT_GT(QFileInfo(csv).size(), 0);
    // The stock card works in a table of its own connection, which the read-only medium does not hold.
    const CommandResult card = run({QStringLiteral("report"), QStringLiteral("stock-card"), folder.folder(), QStringLiteral("--from"),
                                    QStringLiteral("01/01/2500"), QStringLiteral("--to"), QStringLiteral("31/12/2600"),
                                    QStringLiteral("--product"), QStringLiteral("8850123000010"), QStringLiteral("--pdf"), pdf});
    // The stock card must still produce a PDF of some size.
    EXPECT_EQ(card.exitCode, 0) << card.err.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // The journal of an interrupted write cannot be rolled back there: the check rolls it back on a
    // copy, and a report says why it cannot read the data.
    const CommandResult checkCrashed = run({QStringLiteral("check"), crashed.path()});
    EXPECT_EQ(checkCrashed.exitCode, 0) << checkCrashed.out.toStdString() << checkCrashed.err.toStdString();
    EXPECT_TRUE(checkCrashed.out.contains(QStringLiteral("rolled back on a copy"))) << checkCrashed.out.toStdString();
    const CommandResult reportCrashed = run({QStringLiteral("report"), QStringLiteral("reorder"), crashed.path(), QStringLiteral("--json")});
    // A report cannot roll back the journal on a read-only medium, so it fails with exit 1 and
    // names the journal.
    EXPECT_EQ(reportCrashed.exitCode, 1);
    EXPECT_TRUE(reportCrashed.err.contains(QStringLiteral("journal"))) << reportCrashed.err.toStdString();
    QFile file(crashed.filePath(QStringLiteral("data.abs")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Neither the check nor the report changed the crashed file's bytes.
    EXPECT_EQ(file.readAll(), bytes);
}

TEST_F(DataCommandsTest, DamageFoundByTheCheckStopsEveryWriteUntilTheRepair)
{
    SKIP_ON_SERVER("the damage is made in the file's bytes");
    // Damage that no write of the stock documents would pass through.
    DamageIndex(folder.databasePath(), QStringLiteral("supply_key"));
    // A failing check leaves a damage mark on the data.
    EXPECT_EQ(run({QStringLiteral("check"), folder.folder()}).exitCode, 1);
    EXPECT_TRUE(DamageMarked(folder.databasePath()));
    // The error of a write's transaction; empty when it begins.
    const auto write = [&] {
        const auto connection = connect();
        Transaction transaction(connection->database());
        QString error;
        // Returns the error of beginning an immediate transaction, or an empty string when it
        // begins.
        return transaction.begin(Transaction::Mode::Immediate, &error) ? QString() : error;
    };
    // While the mark is there, the error of any write maps to the Damaged fault.
    EXPECT_EQ(FaultOfText(write()), DatabaseFault::Damaged) << write().toStdString();

    // Repair clears the mark, after which the check passes and writes can begin again.
    const CommandResult repair = run({QStringLiteral("repair"), folder.folder()});
    EXPECT_EQ(repair.exitCode, 0) << repair.err.toStdString();
    EXPECT_FALSE(DamageMarked(folder.databasePath()));
    EXPECT_EQ(run({QStringLiteral("check"), folder.folder()}).exitCode, 0);
    EXPECT_EQ(write(), QString()) << "writes go on";
}

TEST_F(DataCommandsTest, BadUsageExitsTwoAndHelpExitsZero)
{
    for (const char *command : {"backup", "restore", "check", "compact", "repair"}) {
        const QString name = QString::fromLatin1(command);
        // A command with no data folder exits 2 and prints its usage line on standard error.
        const CommandResult bare = run({name});
        EXPECT_EQ(bare.exitCode, 2) << command;
        EXPECT_TRUE(bare.err.contains(QStringLiteral("larderon %1 DATA_DIR").arg(name))) << bare.err.toStdString();
        // Two arguments more than a command takes also exit 2.
        const CommandResult extra = run({name, folder.folder(), QStringLiteral("a"), QStringLiteral("b")});
        EXPECT_EQ(extra.exitCode, 2) << command;
        // --help prints the same usage line, on standard output, and exits 0.
        const CommandResult help = run({name, QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.contains(QStringLiteral("larderon %1 DATA_DIR").arg(name))) << help.out.toStdString();
    }
    // --to with no folder after it is bad usage as well.
    EXPECT_EQ(run({QStringLiteral("backup"), folder.folder(), QStringLiteral("--to")}).exitCode, 2);
}

} // namespace
