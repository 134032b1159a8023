/*
 * Runs the import command as a separate process against a fresh data folder, checking its exit
 * codes, its JSON summary of refusals, and that it writes either every row or none. A last test
 * exports the goods-in report as a workbook and reads it back with SheetReader against the same
 * report's JSON. Each test builds its own ImportData and temporary directory, so nothing carries
 * over from one test to the next.
 */
#include "spreadsheet_fixture.h"

#include "run_larderon.h"
#include "spreadsheet/sheet_reader.h"
#include "test_rows.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Holds one command line and the exit code it must give; name labels the case in failure output.
struct UsageCase
{
    const char *name;
    QStringList arguments;
    int exitCode;
};

// Wrong usage exits 2, a refused row or an unreadable file exits 1 with one line on standard error;
// neither writes anything. --check-only reads everything, prints the summary and writes nothing.
TEST(ImportCommandTest, ExitsAsTheCommandTableSaysAndWritesOnlyWholeFiles)
{
    ImportData data;
    QTemporaryDir dir;
    const QString folder = data.folder.folder();
    const QString good = WriteTestFile(dir, QStringLiteral("good.csv"), "code,name\nA1,one\nA2,two\n");
    const QString bad = WriteTestFile(dir, QStringLiteral("bad.csv"), "code,name,reorder\nA1,one,1\nA2,two,many\n");
    const QString empty = WriteTestFile(dir, QStringLiteral("empty.csv"), "");
    // The third row of bad.csv has "many" where reorder needs a number, so it is refused, and the
    // empty file has not even a header.
    const QList<UsageCase> cases = {
        {"unknown kind", {"import", folder, "widgets", good}, 2},
        {"file missing from the words", {"import", folder, "products"}, 2},
        {"--date on a register", {"import", folder, "products", good, "--date", "01/01/2568"}, 2},
        {"a date that is no date", {"import", folder, "opening-stock", good, "--date", "2025-01-01"}, 2},
        {"unknown encoding", {"import", folder, "products", good, "--encoding", "latin1"}, 2},
        {"a refused row", {"import", folder, "products", bad}, 1},
        {"an empty file", {"import", folder, "products", empty}, 1},
        {"a file that is not there", {"import", folder, "products", dir.filePath("none.csv")}, 1},
        {"check only", {"import", folder, "products", good, "--check-only"}, 0},
    };
    for (const UsageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult result = RunLarderon(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // Each failure with exit code 1 must print exactly one line to standard error.
        if (c.exitCode == 1)
            EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
    }
    // None of the runs above, the check-only one included, may leave a product behind.
    EXPECT_EQ(data.count(QStringLiteral("product")), 0);

    const CommandResult refused = RunLarderon({"import", folder, "products", bad, "--json"});
    const QJsonObject summary = QJsonDocument::fromJson(refused.outBytes).object();
    EXPECT_EQ(summary.value("refused").toInt(), 1);
    EXPECT_EQ(summary.value("written").toBool(), false);
    const QJsonObject refusal = summary.value("refusals").toArray().at(0).toObject();
    // Row numbers count the header as row 1, so the refused A2 row is row 3.
    EXPECT_EQ(refusal.value("row").toInt(), 3);
    EXPECT_EQ(refusal.value("column").toString(), QStringLiteral("reorder"));

    const CommandResult written = RunLarderon({"import", folder, "products", good});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(data.count(QStringLiteral("product")), 2);
}

// The import is one transaction: killed at any moment, the data hold every row or none.
TEST(ImportCommandTest, AnImportKilledHalfWayLeavesTheDataAsTheyWere)
{
    ImportData data;
    QTemporaryDir dir;
    constexpr int kRows = 60000;
    QByteArray csv = "code,name,unit\n";
    for (int i = 0; i < kRows; ++i)
        csv += "P" + QByteArray::number(i) + ",สินค้าที่ " + QByteArray::number(i) + ",ชิ้น\n";
    const QString path = WriteTestFile(dir, QStringLiteral("large.csv"), csv);
    int killedRunning = 0;
    // Delays double from 100 ms to 3200 ms, so there are six tries at most. The loop stops after
    // three kills or once a run has left all 60000 rows.
    for (int delay = 100; delay <= 3200 && killedRunning < 3; delay *= 2) {
        QProcess process;
        process.start(QStringLiteral(LARDERON_BINARY), {"import", data.folder.folder(), "products", path});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(delay);
        if (process.state() == QProcess::Running) {
            process.kill(); // SIGKILL: no handler of the program runs
            ++killedRunning;
        }
        process.waitForFinished(-1);
        const int count = data.count(QStringLiteral("product"));
        // Any count between 0 and kRows would mean some rows were committed outside the single
        // transaction.
        EXPECT_TRUE(count == 0 || count == kRows) << "after " << delay << " ms: " << count << " rows";
        if (count == kRows)
            break;
    }
    // At least one run must have been killed while still running; otherwise the check tested
    // nothing.
    EXPECT_GT(killedRunning, 0) << "the import always ended before it could be killed";
}

} // namespace

namespace {

// A report's export as a workbook: the captions of its CSV file as headers, then its rows with the
// dates as date cells and the quantities as numbers, read back as the JSON gives them.
TEST(ReportWorkbookTest, TheGoodsInListingAsAWorkbookHoldsTheRowsOfTheReport)
{
    ImportData data(true);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("goods-in.xlsx"));
    const QStringList period = {"--from", "01/01/2500", "--to", "31/12/2600"};
    const CommandResult written = RunLarderon(QStringList{"report", "goods-in", data.folder.folder(), "--csv", out, "--format", "xlsx"} + period);
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    const CommandResult json = RunLarderon(QStringList{"report", "goods-in", data.folder.folder(), "--json"} + period);
    const QJsonArray rows = QJsonDocument::fromJson(json.outBytes).object().value("rows").toArray();
    ASSERT_FALSE(rows.isEmpty());

    SheetReader reader;
    SheetFailure failure;
    ASSERT_TRUE(reader.open(out, TextEncoding::Detect, {}, &failure)) << failure.english.toStdString();
    SheetRow row;
    ASSERT_TRUE(reader.next(&row, &failure));
    // The header row has 8 cells, the second of them the date caption.
    EXPECT_EQ(row.cells.size(), 8);
    EXPECT_EQ(row.cells.at(1), QStringLiteral("วันที่"));
    int read = 0;
    // Sheet rows pair up in order with the JSON rows: the number and the date are compared as
    // text, and the quantity in column 6 as a number.
    while (reader.next(&row, &failure)) {
        const QJsonObject expected = rows.at(read++).toObject();
        EXPECT_EQ(row.cells.value(0), expected.value("inv_no").toString());
        EXPECT_EQ(row.cells.value(1), expected.value("inv_date").toString());
        EXPECT_EQ(row.cells.value(6).toDouble(), expected.value("pro_qty").toDouble());
    }
    // The sheet must hold exactly as many data rows as the JSON.
    EXPECT_EQ(read, rows.size());
    // Asking for the xlsx format together with --json and no --csv file is a usage error, exit 2.
    EXPECT_EQ(RunLarderon(QStringList{"report", "goods-in", data.folder.folder(), "--format", "xlsx", "--json"} + period).exitCode, 2);
}

} // namespace
