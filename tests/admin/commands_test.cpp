// larderon backup, restore, check, compact and repair, run as a script would run them.
#include "admin/data_backups.h"
#include "admin_fixture.h"
#include "db/schema.h"
#include "run_larderon.h"
#include "test_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

class DataCommandsTest : public AdminFixture
{
protected:
    CommandResult run(const QStringList &arguments) { return RunLarderon(arguments); }

    // The one line of a failure: "larderon COMMAND: <Thai> (<English>)".
    static void ExpectOneFailureLine(const CommandResult &result, const QString &command)
    {
        const QStringList lines = result.err.trimmed().split(u'\n');
        ASSERT_EQ(lines.size(), 1) << result.err.toStdString();
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("larderon %1: ").arg(command))) << result.err.toStdString();
        EXPECT_TRUE(lines.first().endsWith(u')')) << result.err.toStdString();
        const QString thai = lines.first().section(QStringLiteral(" ("), 0, 0);
        EXPECT_TRUE(std::any_of(thai.cbegin(), thai.cend(), [](QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; }))
            << "a Thai message before the English gloss: " << result.err.toStdString();
    }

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
    const CommandResult backup = run({QStringLiteral("backup"), dir});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    const QString written = newestBackup();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(backup.out.contains(written)) << backup.out.toStdString();

    QTemporaryDir elsewhere;
    const CommandResult backupTo = run({QStringLiteral("backup"), dir, QStringLiteral("--to"), elsewhere.path()});
    ASSERT_EQ(backupTo.exitCode, 0) << backupTo.err.toStdString();
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files).size(), 1);

    const CommandResult check = run({QStringLiteral("check"), dir});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("Data version %1").arg(kSchemaVersion))) << check.out.toStdString();

    for (const char *command : {"compact", "repair"}) {
        const CommandResult done = run({QString::fromLatin1(command), dir});
        EXPECT_EQ(done.exitCode, 0) << command << done.err.toStdString();
        EXPECT_TRUE(done.out.contains(QStringLiteral("เสร็จแล้ว ..."))) << command;
    }

    const QStringList before = DataRows(connect()->database());
    exec(QStringLiteral("DELETE FROM customer"));
    const CommandResult restore = run({QStringLiteral("restore"), dir, written});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.startsWith(QStringLiteral("กู้คืนข้อมูลเรียบร้อยแล้ว"))) << restore.out.toStdString();
    EXPECT_EQ(DataRows(connect()->database()), before);
}

TEST_F(DataCommandsTest, FailuresExitOneWithOneLine)
{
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
    for (const auto &c : cases) {
        const CommandResult result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments.join(u' ').toStdString() << "\n" << result.err.toStdString();
        ExpectOneFailureLine(result, c.arguments.first());
    }
}

TEST_F(DataCommandsTest, WorkOnTheWholeDataIsRefusedWhileAConnectionIsOpen)
{
    ASSERT_EQ(run({QStringLiteral("backup"), folder.folder()}).exitCode, 0);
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
    DamageIndex(folder.databasePath(), QStringLiteral("customer_key"));
    const QByteArray damaged = [&] {
        QFile file(folder.databasePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const CommandResult result = run({QStringLiteral("check"), folder.folder()});
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Integrity check: "))) << result.out.toStdString();
    ExpectOneFailureLine(result, QStringLiteral("check"));
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged) << "the check changes nothing";
}

TEST_F(DataCommandsTest, BadUsageExitsTwoAndHelpExitsZero)
{
    for (const char *command : {"backup", "restore", "check", "compact", "repair"}) {
        const QString name = QString::fromLatin1(command);
        const CommandResult bare = run({name});
        EXPECT_EQ(bare.exitCode, 2) << command;
        EXPECT_TRUE(bare.err.contains(QStringLiteral("larderon %1 DATA_DIR").arg(name))) << bare.err.toStdString();
        const CommandResult extra = run({name, folder.folder(), QStringLiteral("a"), QStringLiteral("b")});
        EXPECT_EQ(extra.exitCode, 2) << command;
        const CommandResult help = run({name, QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.contains(QStringLiteral("larderon %1 DATA_DIR").arg(name))) << help.out.toStdString();
    }
    EXPECT_EQ(run({QStringLiteral("backup"), folder.folder(), QStringLiteral("--to")}).exitCode, 2);
}

} // namespace
