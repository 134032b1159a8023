// The command line as cron and scripts meet it: every command's exit codes (0 done, 1 failed, 2
// wrong usage), run without a display, a runtime folder or a Qt platform, with standard error
// carrying nothing but the command's own messages.
#include "app/desktop_session.h"
#include "cli/command_table.h"
#include "db/data_folder.h"
#include "printing/document_layout.h"
#include "temp_data_folder.h"
#include "test_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// With the defaults, exit -1 and empty text, RunAsCron reports a program that never started.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of a cron job: no display, no runtime folder, no Qt platform chosen.
QProcessEnvironment CronEnvironment()
{
    // Starts from the whole environment and removes only the display and session variables, so
    // PATH, HOME and the rest stay as they are.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

Outcome RunAsCron(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.setProcessEnvironment(CronEnvironment());
    process.start(QStringLiteral(LARDERON_BINARY), arguments);
    if (!process.waitForStarted())
        return {};
    // The input is written and the write channel closed, so a command reading standard input meets
    // its end instead of waiting.
    process.write(input);
    process.closeWriteChannel();
    // Waits up to 120 seconds; a timeout or a crash gives exit -1 with Qt's error text in err,
    // which ExpectOwnMessagesOnly fails through its default branch.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// What a command may say on standard error: nothing when it is done; one line naming it when it
// failed; what is wrong and its usage on wrong usage. Never a word of Qt's or of the platform's.
void ExpectOwnMessagesOnly(const Outcome &run, const QString &command)
{
    // Any of these fragments on standard error means a message from Qt or the platform leaked
    // through.
    for (const char *noise : {"QStandardPaths", "qt.", "QPA", "XDG_RUNTIME_DIR", "Qt ", "QSql"})
        EXPECT_FALSE(run.err.contains(QLatin1String(noise))) << noise << " in: " << run.err.toStdString();
    switch (run.exitCode) {
    case 0:
        EXPECT_EQ(run.err, QString());
        break;
    case 1:
        // Exit 1 must give exactly one newline, that is one line, beginning with "larderon
        // <command>: ".
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("larderon %1: ").arg(command))) << run.err.toStdString();
        break;
    case 2:
        // Exit 2 only needs the usage line somewhere, since it follows the text saying what was
        // wrong.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: larderon %1").arg(command))) << run.err.toStdString();
        break;
    default:
        ADD_FAILURE() << "exit " << run.exitCode << ": " << run.err.toStdString();
    }
}

class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test needs the prepared data folder and the scratch folder; SetUp stops the test
        // when either could not be made.
        ASSERT_TRUE(data.ok()) << data.error().toStdString();
        ASSERT_TRUE(scratch.isValid());
    }
    // Gives a path inside the scratch folder, used both for files a command writes and for input
    // files that do not exist.
    QString in(const QString &name) const { return scratch.filePath(name); }

    TempDataFolder data{true};
    QTemporaryDir scratch;
};

} // namespace

TEST_F(CommandLineTest, EveryCommandExitsZeroOneOrTwoWithItsOwnMessagesOnly)
{
    const QString dataDir = data.folder();
    // The scratch folder holds no data, so commands pointed at it must exit 1.
    const QString empty = scratch.path();
    const QString backups = in(QStringLiteral("backups"));
    // Each case gives the command, its arguments, the exit code expected and, optionally, the text
    // sent on standard input.
    const struct Case
    {
        QString command;
        QStringList arguments;
        int exitCode;
        QByteArray input = {};
    } cases[] = {
        {"init-data", {in("new-data")}, 0},
        {"init-data", {dataDir}, 1},
        {"init-data", {}, 2},
        {"move-to-server", {empty, "--server", "host=/nowhere dbname=none user=nobody"}, 1},
        {"move-to-server", {empty}, 2},
        {"pdf-document", {dataDir, "ISSU1000001", in("document.pdf")}, 0},
        {"pdf-document", {dataDir, "ISSU9999999", in("none.pdf")}, 1},
        {"pdf-document", {dataDir, "ISSU1000001"}, 2},
        {"preview-document", {dataDir, "ISSU1000001"}, 1}, // no display
        {"preview-document", {dataDir}, 2},
        {"pdf-stickers", {dataDir, "PEN-BL", in("stickers.pdf"), "--sheet", "a4", "--symbology", "code128"}, 0},
        {"pdf-stickers", {dataDir, "NO-SUCH", in("none.pdf"), "--sheet", "a4", "--symbology", "code128"}, 1},
        {"pdf-stickers", {dataDir, "PEN-BL", in("none.pdf"), "--symbology", "code128"}, 2},
        {"post-document", {dataDir}, 0,
         R"({"kind": "out", "party": "C0001", "employee": "E0001", "lines": [{"product": "PEN-BL", "qty": 1}]})"},
        {"post-document", {dataDir}, 1, "{not json"},
        {"post-document", {}, 2},
        {"report", {"reorder", dataDir, "--json"}, 0},
        {"report", {"reorder", empty, "--json"}, 1},
        {"report", {"no-such-report", dataDir, "--json"}, 2},
        {"count", {dataDir, "start", "ทั้งร้าน"}, 0},
        {"count", {dataDir, "sheet", "ทั้งร้าน", in("sheet.pdf"), "--barcodes"}, 0},
        {"count", {dataDir, "post", "ทั้งร้าน"}, 1},
        {"count", {dataDir, "list", "extra"}, 2},
        {"backup", {dataDir, "--to", backups}, 0},
        {"backup", {empty}, 1},
        {"backup", {dataDir, "--to"}, 2},
        {"restore", {dataDir, in("backups/none.abs")}, 1},
        {"restore", {dataDir}, 2},
        {"check", {dataDir}, 0},
        {"check", {empty}, 1},
        {"check", {}, 2},
        {"compact", {dataDir}, 0},
        {"compact", {empty}, 1},
        {"compact", {dataDir, dataDir}, 2},
        {"repair", {dataDir}, 0},
        {"repair", {empty}, 1},
        {"repair", {}, 2},
        {"reset-password", {dataDir, "admin", "--stdin"}, 0, "n3w-pass\n"},
        {"reset-password", {dataDir, "nobody", "--stdin"}, 1, "x\n"},
        {"reset-password", {dataDir}, 2},
        {"import", {dataDir, "projects", in("projects.csv")}, 0},
        {"import", {dataDir, "products", in("none.csv")}, 1},
        {"import", {dataDir, "widgets", in("projects.csv")}, 2},
        {"export", {dataDir, "products", in("products.xlsx")}, 0},
        {"export", {empty, "products", in("none.xlsx")}, 1},
        {"export", {dataDir, "opening-stock", in("stock.xlsx")}, 2},
        {"guide", {in("guide.pdf"), "--help-folder", QStringLiteral(LARDERON_SOURCE_DIR "/help")}, 0},
        {"guide", {in("none.pdf"), "--help-folder", empty}, 1},
        {"guide", {}, 2},
        {"audit", {dataDir, "--format", "csv", "--out", in("audit.csv")}, 0},
        {"audit", {empty}, 1},
        {"audit", {dataDir, "--archive-before", "01/01/2569"}, 2},
    };
    // projects.csv is written before the loop runs: a header line, then one row whose code is
    // NEWPJ, read by the import case.
    QFile projects(in(QStringLiteral("projects.csv")));
    ASSERT_TRUE(projects.open(QIODevice::WriteOnly));
    projects.write("code,name\nNEWPJ,imported\n");
    projects.close();
    // Collects each command run, so the check at the end fails for any command in Commands() that
    // has no case in the table.
    QStringList covered;
    for (const Case &c : cases) {
        // SCOPED_TRACE marks every failure inside the loop with the command line of its case.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.command, c.arguments.join(u' ')).toStdString());
        const Outcome run = RunAsCron(QStringList{c.command} + c.arguments, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        ExpectOwnMessagesOnly(run, c.command);
        covered.append(c.command);
    }
    // The backup just written gives the data back.
    const QStringList written = QDir(backups).entryList(QDir::Files);
    // Only the backup case given --to writes into backups, so exactly one file must be there, and
    // restoring it must exit 0.
    ASSERT_EQ(written.size(), 1);
    const Outcome restored = RunAsCron({QStringLiteral("restore"), dataDir, QDir(backups).filePath(written.first())});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    ExpectOwnMessagesOnly(restored, QStringLiteral("restore"));

    for (const CommandInfo &command : Commands())
        EXPECT_TRUE(covered.contains(command.name)) << command.name.toStdString() << " has no case here";
}

TEST_F(CommandLineTest, MoveToServerExitsZeroWhenTheDataIsMoved)
{
    // Moving to a server needs the test server, so the test is skipped without it.
    if (!OnServer())
        GTEST_SKIP() << "needs the test server";
    ServerConfig server;
    QString error;
    ASSERT_TRUE(CreateTestServerDatabase(&server, &error)) << error.toStdString();
    const QString folder = in(QStringLiteral("to-move"));
    ASSERT_TRUE(CreateDataFolder(folder, false, &error)) << error.toStdString();
    const Outcome run = RunAsCron({QStringLiteral("move-to-server"), folder, QStringLiteral("--server"), server.connectionText()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ExpectOwnMessagesOnly(run, QStringLiteral("move-to-server"));
    DropTestServerDatabase(server);
}

TEST(CommandLine, VersionHelpAndWrongUsageNeedNoData)
{
    // --version and --help need no data folder and write only to standard output, each ending in
    // one newline.
    const Outcome version = RunAsCron({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, VersionText() + u'\n');
    EXPECT_EQ(version.err, QString());

    const Outcome help = RunAsCron({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, ProgramHelp() + u'\n');
    EXPECT_EQ(help.err, QString());

    // An unknown command, an unknown option and a stray short option each exit 2 with text
    // starting "larderon: unknown " and print nothing on standard output.
    for (const QStringList &arguments : {QStringList{"frob"}, QStringList{"--frob"}, QStringList{"-x", "y"}}) {
        const Outcome wrong = RunAsCron(arguments);
        EXPECT_EQ(wrong.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(wrong.err.startsWith(QStringLiteral("larderon: unknown "))) << wrong.err.toStdString();
        EXPECT_EQ(wrong.out, QString());
    }

    for (const CommandInfo &command : Commands()) {
        SCOPED_TRACE(command.name.toStdString());
        // Both --help and -h after any command print that command's help and exit 0.
        for (const char *asked : {"--help", "-h"}) {
            const Outcome commandHelp = RunAsCron({command.name, QString::fromLatin1(asked)});
            EXPECT_EQ(commandHelp.exitCode, 0);
            EXPECT_EQ(commandHelp.out, CommandHelp(command) + u'\n');
            EXPECT_EQ(commandHelp.err, QString());
        }
        // /data fills the first argument, so the unknown option must be reported with exit 2 even
        // though no such data folder is expected to exist.
        const Outcome unknown = RunAsCron({command.name, QStringLiteral("/data"), QStringLiteral("--no-such-option")});
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("larderon %1: unknown option '--no-such-option'").arg(command.name)))
            << unknown.err.toStdString();
        ExpectOwnMessagesOnly(unknown, command.name);
    }
}

TEST(CommandLine, WindowsWithoutADisplaySayWhyInOneLine)
{
    // With no arguments the program opens its windows; without a display it exits 1 with one line
    // of explanation.
    const Outcome run = RunAsCron({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("larderon: ไม่พบจอภาพ"))) << run.err.toStdString();
}

// The choices the table offers (help, manual, completion) are those the commands take.
TEST_F(CommandLineTest, TheTablesChoicesAreWhatTheCommandsTake)
{
    EXPECT_EQ(FindCommand(QStringLiteral("pdf-document"))->option(QStringLiteral("--layout"))->choices,
              DocumentLayoutNames());
    const QStringList reports = FindCommand(QStringLiteral("report"))->arguments.first().choices;
    const Outcome unknown = RunAsCron({QStringLiteral("report"), QStringLiteral("no-such-report"), data.folder(), QStringLiteral("--json")});
    // Captures the text between "one of " and the next closing bracket; for "one of a, b)" it
    // gives "a, b", split at ", " into the list compared with the table's choices.
    const QRegularExpressionMatch listed = QRegularExpression(QStringLiteral("one of ([^)]*)\\)")).match(unknown.err);
    ASSERT_TRUE(listed.hasMatch()) << unknown.err.toStdString();
    EXPECT_EQ(listed.captured(1).split(QStringLiteral(", ")), reports) << unknown.err.toStdString();
}

// Cron, su and ssh give no runtime folder, or one of another user; a command then keeps a private
// one for its run and leaves nothing behind.
TEST(PrivateRuntimeFolderTest, IsMadeOnlyWhenTheUsersOwnIsMissingOrUnusableAndRemovedAfterwards)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString usable = root.filePath(QStringLiteral("usable"));
    const QString open = root.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(usable) && QDir().mkpath(open));
    QFile::setPermissions(usable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // usable is open to its owner only, while open also lets others read and enter it, which the
    // test expects to be treated as unusable.
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Both the value and whether it was set are saved, since an unset variable and an empty one
    // differ; they are put back after the loop.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const struct
    {
        const char *label;
        QString given; // null: not set
        bool ownKept;
    } cases[] = {
        {"not set", QString(), false},
        {"a usable folder of the user's", usable, true},
        {"a folder others may enter", open, false},
        {"a folder that is not there", root.filePath(QStringLiteral("gone")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A null value in the case means the variable is unset, anything else is exported as
        // given.
        if (c.given.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", c.given.toUtf8());
        QString privateFolder;
        {
            const PrivateRuntimeFolder runtime;
            privateFolder = runtime.path();
            const QString inUse = qEnvironmentVariable("XDG_RUNTIME_DIR");
            if (c.ownKept) {
                // When the user's own folder can be used, path() is empty and the variable stays
                // as it was given.
                EXPECT_EQ(privateFolder, QString());
                EXPECT_EQ(inUse, c.given);
            } else {
                // Otherwise a folder is made, exported as XDG_RUNTIME_DIR, and given no group or
                // other permission bits.
                ASSERT_FALSE(privateFolder.isEmpty());
                EXPECT_EQ(inUse, privateFolder);
                const QFile::Permissions permissions = QFileInfo(privateFolder).permissions();
                const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
                EXPECT_EQ(permissions & others, QFile::Permissions()) << "the user's alone";
            }
        }
        if (!c.ownKept) {
            // Destroying the object removes the private folder it made.
            EXPECT_FALSE(QFileInfo::exists(privateFolder)) << "removed at the end";
        }
        // After destruction the variable holds its earlier value again, and stays unset if it was
        // unset before.
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), c.given) << "the variable as it was";
        EXPECT_EQ(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), !c.given.isNull());
    }
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}
