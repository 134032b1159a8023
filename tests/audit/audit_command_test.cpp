// larderon audit and larderon check through the program itself: the listing in its three forms,
// the command line's writes under the system's user and computer, the check naming the first bad
// row, and the archive that leaves a chain that still verifies.
#include "audit_fixture.h"

#include "common/shared_state.h"
#include "common/dates.h"
#include "run_larderon.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSqlError>
#include <QSysInfo>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

namespace {

// Each helper runs the program as a separate process against the fixture's data folder.
class AuditCommandTest : public AuditFixture
{
protected:
    // A goods-out document posted by the command line; its number.
    QString post()
    {
        QProcess process;
        // The document to post is read from the process's standard input.
        process.start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("post-document"), folder.folder()});
        // The document has two lines, K1 with quantity 2 and K2 with quantity 1. Each post
        // therefore records a header row and two line rows.
        process.write(R"({"kind":"out","party":"C0001","employee":"E0001","first_number":"000001",)"
                      R"("lines":[{"product":"K1","qty":2},{"product":"K2","qty":1}]})");
        // Without closing the channel, a program reading its input to the end would wait until the
        // 60-second timeout.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // The new document's number is printed on standard output. Trimming drops the line break,
        // and a failed run leaves an empty string.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QJsonArray listed(const QStringList &filters)
    {
        const CommandResult result = RunLarderon(QStringList{QStringLiteral("audit"), folder.folder()} + filters);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Output that is not a JSON array parses to an empty array, so a failed listing shows up
        // as a size of 0.
        return QJsonDocument::fromJson(result.outBytes).array();
    }
};

TEST_F(AuditCommandTest, TheCommandLinesWritesAreListedUnderTheSystemsUserAndComputer)
{
    addProduct(QStringLiteral("K1"), 10);
    addProduct(QStringLiteral("K2"), 10);
    const QString number = post();
    ASSERT_FALSE(number.isEmpty());
    const QJsonArray rows = listed({QStringLiteral("--document"), number});
    ASSERT_EQ(rows.size(), 3) << "the header and its two lines";
    // Command-line writes are expected under the effective system account's login name from the
    // passwd entry, at level 0, and not under a program login.
    const QString user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        EXPECT_EQ(row.value(QStringLiteral("user")).toString(), user);
        EXPECT_EQ(row.value(QStringLiteral("level")).toInt(), 0);
        EXPECT_EQ(row.value(QStringLiteral("computer")).toString(), QSysInfo::machineHostName());
        EXPECT_EQ(row.value(QStringLiteral("document")).toString(), number);
        EXPECT_EQ(row.value(QStringLiteral("action")).toString(), AuditAction::Insert);
    }
    // Row 1 is the first line row, K1, which comes after the header in the listing's order.
    EXPECT_EQ(rows.at(1).toObject().value(QStringLiteral("after")).toObject().value(QStringLiteral("PRO_NO")).toString(),
              QStringLiteral("K1"));
    // Only the second line row names K2, so the product filter leaves one row.
    EXPECT_EQ(listed({QStringLiteral("--product"), QStringLiteral("K2")}).size(), 1);
    // A user with no rows gives an empty array with exit code 0, not an error.
    EXPECT_EQ(listed({QStringLiteral("--user"), QStringLiteral("nobody")}).size(), 0);

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("audit.csv"));
    const QString xlsx = dir.filePath(QStringLiteral("audit.xlsx"));
    // The same listing is written once per format, to separate files.
    for (const auto &[format, file] : {std::pair{QStringLiteral("csv"), csv}, std::pair{QStringLiteral("xlsx"), xlsx}}) {
        const CommandResult written = RunLarderon({QStringLiteral("audit"), folder.folder(), QStringLiteral("--document"), number,
                                                   QStringLiteral("--format"), format, QStringLiteral("--out"), file});
        EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    }
    QFile text(csv);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Rows end in CRLF; the column header plus the three rows makes 4 lines.
    const QStringList lines = QString::fromUtf8(text.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // endsWith means anything before the first column name is not compared.
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("seq,time,user,level,computer,action,table,key,document,product,before,after")));
    // The before and after values are JSON inside quoted CSV fields, so their quotes appear
    // doubled, as in "{"".
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("\"{\"\"")) ) << lines.at(2).toStdString();
    QFile book(xlsx);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, so its first two bytes are PK.
    EXPECT_EQ(book.read(2), QByteArray("PK"));

    const CommandResult wrong = RunLarderon({QStringLiteral("audit"), folder.folder(), QStringLiteral("--format"), QStringLiteral("pdf")});
    // An unknown format exits with 2, not the 1 that a failed check gives.
    EXPECT_EQ(wrong.exitCode, 2);
}

TEST_F(AuditCommandTest, CheckNamesTheFirstBadRowExitsOneAndTheTrailGoesOnAfterAMarker)
{
    addProduct(QStringLiteral("K1"), 10);
    addProduct(QStringLiteral("K2"), 10);
    post();
    post();
    EXPECT_EQ(RunLarderon({QStringLiteral("check"), folder.folder()}).exitCode, 0);
    QSqlQuery edit(db());
    // Editing a stored value without recomputing its digest breaks the chain at seq 2.
    ASSERT_TRUE(edit.exec(QStringLiteral("update audit_trail set after_val = '{}' where seq = 2"))) << edit.lastError().text().toStdString();
    const CommandResult check = RunLarderon({QStringLiteral("check"), folder.folder()});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.err.contains(QStringLiteral("row 2"))) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("audit row 2 was changed"))) << check.out.toStdString();
    // The check itself appended a ChainBroken marker as the newest row. trail(marker - 1)
    // therefore starts at that marker.
    const qint64 marker = lastSeq();
    EXPECT_EQ(trail(marker - 1).value(0).action, AuditAction::ChainBroken);
    // Writes go on; the marker is not made twice.
    post();
    // Row 2 stays edited, so the check still fails after the post; the assertion below shows it
    // adds no second marker.
    EXPECT_EQ(RunLarderon({QStringLiteral("check"), folder.folder()}).exitCode, 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from audit_trail where action = :a"), {{"a", AuditAction::ChainBroken}}).toInt(), 1);
}

TEST_F(AuditCommandTest, AnArchiveByLevelOneLeavesAChainThatStillVerifies)
{
    addProduct(QStringLiteral("K1"), 10);
    addProduct(QStringLiteral("K2"), 10);
    post();
    post();
    const qint64 before = lastSeq();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("archive.json"));
    // The password goes to standard input, ending in a line break, because of --stdin. A cutoff of
    // tomorrow puts every existing row's date before it.
    const auto archive = [&](const QString &login, const QByteArray &password) {
        QProcess process;
        process.start(QStringLiteral(LARDERON_BINARY),
                      {QStringLiteral("audit"), folder.folder(), QStringLiteral("--archive-before"),
                       DateToText(QDate::currentDate().addDays(1)), QStringLiteral("--archive-to"), file,
                       QStringLiteral("--login"), login, QStringLiteral("--stdin")});
        process.write(password + '\n');
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return process.exitCode();
    };
    // A wrong password exits 1 and writes no archive file.
    EXPECT_EQ(archive(QStringLiteral("admin"), "wrong"), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(archive(QStringLiteral("admin"), "9806"), 0);
    QFile archived(file);
    ASSERT_TRUE(archived.open(QIODevice::ReadOnly));
    const QJsonObject content = QJsonDocument::fromJson(archived.readAll()).object();
    // The rows before: all but the tail, which stays, and the failed login.
    EXPECT_EQ(content.value(QStringLiteral("rows")).toArray().size(), before);
    const QList<AuditRow> left = trail();
    ASSERT_EQ(left.size(), 2) << "the tail kept and the archive's own row";
    EXPECT_EQ(left.last().action, AuditAction::Archive);
    EXPECT_EQ(left.last().user, QStringLiteral("admin"));
    // The chain must verify from the first kept row onward, though the rows before it are gone.
    const AuditChainReport chain = verify();
    EXPECT_TRUE(chain.ok()) << chain.problems.value(0).text().toStdString();
    EXPECT_EQ(RunLarderon({QStringLiteral("check"), folder.folder()}).exitCode, 0);
}

} // namespace
