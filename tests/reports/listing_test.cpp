/*
 * Checks the goods-in and goods-out listings from end to end: the rows and total that RunListing
 * picks for a date range, group and sort, the Windows-874 CSV bytes from ListingCsv, the printed
 * layouts, the larderon command's JSON and CSV output, and the TBest_Buy window. ListingTest's
 * SetUp adds one document set that every test reads; tests that need more add their own documents
 * first. In these tests mode 2 reads the ISSU documents (goods out) and mode 1 the RECV documents
 * (goods in); the window takes its mode from Shared().ListingKind, so that value is set before
 * each window is built.
 */
#include "reports_fixture.h"

#include "common/atomic_file.h"
#include "common/dates.h"
#include "common/shared_state.h"
#include "common/win874.h"
#include "report/report_layout.h"
#include "report/report_preview.h"
#include "reports/best_buy.h"
#include "reports/listing_layouts.h"
#include "reports/movement_listing.h"
#include "run_larderon.h"
#include "test_engine.h"
#include "ui/date_picker.h"
#include "ui/fake_dialogs.h"
#include "list_cells.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds one document line keyed by column name; group is a QVariant so a test can pass NullText()
// for a line without a group.
QVariantMap Line(const char *code, double quantity, const QVariant &group, const QString &name = QStringLiteral("สินค้า"))
{
    return {{QStringLiteral("PRO_NO"), QString::fromLatin1(code)}, {QStringLiteral("PRO_QTY"), quantity},
            {QStringLiteral("PRO_GROUP"), group}, {QStringLiteral("PRO_NAME"), name},
            {QStringLiteral("PRO_UNIT"), QStringLiteral("ชิ้น")}};
}

// Reduces listed rows to their INV_NO values, in listed order, so tests can compare order and
// membership in one step.
QStringList Numbers(const QList<QVariantMap> &rows)
{
    QStringList numbers;
    for (const QVariantMap &row : rows)
        numbers.append(row.value(QStringLiteral("INV_NO")).toString());
    return numbers;
}

// Returns a fixed marker when the file cannot be opened, so a missing file fails the byte
// comparison instead of matching empty output.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Goods out from 15/01/2551 to 15/02/2551 (one line without a group), one before and one after,
// and goods in on a day of the range.
class ListingTest : public ReportsTest
{
protected:
    // ISSU1000004 (20/12/2550) and ISSU1000005 (16/02/2551) fall just outside the main range, and
    // ISSU1000006 sits on its last day with a null group. This lets the tests check both ends of
    // the range and the group filter.
    void SetUp() override
    {
        ReportsTest::SetUp();
        addDocument(QStringLiteral("ISSU2000002"), QStringLiteral("03/02/2551"), {Line("P-2", 3.5, QStringLiteral("FOOD"))},
                    {{QStringLiteral("INV_TIME"), QStringLiteral("09:30:00")}});
        addDocument(QStringLiteral("ISSU1000001"), QStringLiteral("20/01/2551"),
                    {Line("P-1", 2, QStringLiteral("STAT"), QStringLiteral("ปากกา \"ดี\""))},
                    {{QStringLiteral("INV_TIME"), QStringLiteral("10:15:00")}});
        addDocument(QStringLiteral("ISSU1000003"), QStringLiteral("15/01/2551"), {Line("P-3", 10, QStringLiteral("STAT"))});
        addDocument(QStringLiteral("ISSU1000006"), QStringLiteral("15/02/2551"), {Line("P-4", 100, NullText())});
        addDocument(QStringLiteral("ISSU1000004"), QStringLiteral("20/12/2550"), {Line("P-1", 1, QStringLiteral("STAT"))});
        addDocument(QStringLiteral("ISSU1000005"), QStringLiteral("16/02/2551"), {Line("P-1", 1, QStringLiteral("STAT"))});
        addDocument(QStringLiteral("RECV3000001"), QStringLiteral("20/01/2551"), {Line("P-1", 7, QStringLiteral("STAT"))});
        addDocument(QStringLiteral("RECV4000002"), QStringLiteral("21/01/2551"), {Line("P-9", 8, QStringLiteral("ZZZ"))});
    }

    // EXPECT_TRUE does not stop the test, so a failed run returns an empty result and the caller's
    // row checks fail as well.
    ListingResult listing(int mode, const char *from, const char *to, const QString &group = AllGroupsText(),
                          ListingSort sort = ListingSort::Date)
    {
        ListingResult result;
        QString error;
        EXPECT_TRUE(RunListing(db(), {mode, QString::fromLatin1(from), QString::fromLatin1(to), group, sort}, &result, &error))
            << error.toStdString();
        return result;
    }

    FakeDialogs dialogs;
};

TEST_F(ListingTest, RangeGroupsSortAndTotal)
{
    // 15/01 and 15/02 are both ends of the range. ISSU1000006 on 15/02 is left out only because
    // its group is null.
    ListingResult result = listing(2, "15/01/2551", "15/02/2551");
    EXPECT_EQ(Numbers(result.rows), QStringList({"ISSU1000003", "ISSU1000001", "ISSU2000002"}))
        << "both ends included, by date; the line without a group is left out of ทั้งหมด";
    // 10 (P-3) + 2 (P-1) + 3.5 (P-2) = 15.5; ISSU1000006's 100 is not counted because the row is
    // not listed.
    EXPECT_EQ(result.total, 15.5);

    // Each case runs the same goods-out listing with one of range, group text or sort changed. In
    // the first case 20/12/2550 is listed before 15/01/2551, which shows that dates are compared
    // as dates and not as text. Compared as text, "20/..." would come after "15/...".
    const struct
    {
        const char *from, *to, *group;
        ListingSort sort;
        QStringList numbers;
    } cases[] = {
        {"01/12/2550", "31/01/2551", "ทั้งหมด", ListingSort::Date, {"ISSU1000004", "ISSU1000003", "ISSU1000001"}},
        {"15/01/2551", "15/02/2551", "STAT", ListingSort::Date, {"ISSU1000003", "ISSU1000001"}},
        {"15/01/2551", "15/02/2551", "STAT ", ListingSort::Date, {}}, // the box text is not trimmed
        {"15/01/2551", "15/02/2551", "XYZ", ListingSort::Date, {}},
        {"15/01/2551", "15/02/2551", "ทั้งหมด", ListingSort::Code, {"ISSU1000001", "ISSU2000002", "ISSU1000003"}},
        {"15/01/2551", "15/02/2551", "ทั้งหมด", ListingSort::Group, {"ISSU2000002", "ISSU1000003", "ISSU1000001"}},
    };
    // The trace labels a failing case by its start date and group, since the expected lists alone
    // do not say which case failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.group);
        EXPECT_EQ(Numbers(listing(2, c.from, c.to, QString::fromUtf8(c.group), c.sort).rows), c.numbers);
    }
    // Goods in lists both kinds of its own documents only.
    result = listing(1, "15/01/2551", "15/02/2551");
    EXPECT_EQ(Numbers(result.rows), QStringList({"RECV3000001", "RECV4000002"}));

    // The command's JSON must carry the same rows, quantities and total as the in-program listing.
    // Quantities come back as doubles, so 10 and 2 are compared as 10.0 and 2.0.
    const QJsonObject json = ReportJson(QStringLiteral("goods-out"), folder.folder(), {"--from", "15/01/2551", "--to", "15/02/2551"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("inv_no")), QVariantList({"ISSU1000003", "ISSU1000001", "ISSU2000002"}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("pro_qty")), QVariantList({10.0, 2.0, 3.5}));
    EXPECT_EQ(json.value(QStringLiteral("total")).toDouble(), 15.5);
    const QJsonObject acrossYears = ReportJson(QStringLiteral("goods-out"), folder.folder(),
                                               {"--from", "01/12/2550", "--to", "31/01/2551", "--sort", "date"});
    EXPECT_EQ(JsonColumn(acrossYears, QStringLiteral("inv_no")), QVariantList({"ISSU1000004", "ISSU1000003", "ISSU1000001"}));
    const QJsonObject goodsIn = ReportJson(QStringLiteral("goods-in"), folder.folder(),
                                           {"--from", "15/01/2551", "--to", "15/02/2551", "--group", "STAT"});
    EXPECT_EQ(JsonColumn(goodsIn, QStringLiteral("inv_no")), QVariantList({"RECV3000001"}));
}

TEST_F(ListingTest, CsvBytesAndTheCommandsFile)
{
    // The CSV has a header line, a report name line, a blank line, the column headings, and one
    // quoted line per row. Each line ends in CRLF, and embedded quotes are doubled, as in the P-1
    // name.
    const ListingResult result = listing(2, "15/01/2551", "15/02/2551");
    const QByteArray csv = ListingCsv(2, result.rows);
    const QString expected =
        QStringLiteral("<Talvora Larderon 3.0>\r\n"
                       "Report_Out ..\r\n"
                       "\r\n"
                       "ใบสำคัญ , วันที่ , เวลา , รหัสสินค้าค้า , ชื่อสินค้า , กลุ่ม , จำนวน , หน่วยนับ  \r\n"
                       "\"ISSU1000003\",\"15/01/2551\",\"\",\"P-3\",\"สินค้า\",\"STAT\",\"10\",\"ชิ้น\" \r\n"
                       "\"ISSU1000001\",\"20/01/2551\",\"10:15:00\",\"P-1\",\"ปากกา \"\"ดี\"\"\",\"STAT\",\"2\",\"ชิ้น\" \r\n"
                       "\"ISSU2000002\",\"03/02/2551\",\"09:30:00\",\"P-2\",\"สินค้า\",\"FOOD\",\"3.5\",\"ชิ้น\" \r\n"
                       " \r\n"
                       " \r\n");
    // Decoding the bytes as Windows-874 and comparing the text checks every character, including
    // the empty time of ISSU1000003 and the trailing space lines.
    EXPECT_EQ(DecodeWindows874(csv), expected);
    // One byte per Thai letter: "ใบสำคัญ" is e3 ba ca d3 a4 d1 ad in the code page.
    EXPECT_TRUE(csv.contains(QByteArray::fromHex("e3bacad3a4d1ad")));
    EXPECT_FALSE(csv.contains(QByteArray::fromHex("e0b8"))) << "no UTF-8";

    // The command writes exactly the same bytes.
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("out.csv"));
    // The command goes through its own path to ListingCsv, so identical bytes show that the window
    // and the command cannot drift apart.
    const CommandResult written = RunLarderon(
        {"report", "goods-out", folder.folder(), "--from", "15/01/2551", "--to", "15/02/2551", "--csv", file});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(FileBytes(file), csv);

    // On a full disk the earlier file stays whole and the failure is reported in Thai.
    const CommandResult full = RunLarderon(
        {"report", "goods-out", folder.folder(), "--from", "15/01/2551", "--to", "15/02/2551", "--sort", "code", "--csv", file},
        120);
    // This run sorts by code, so it would have written different bytes. The file still equalling
    // csv shows that a failed write leaves the earlier file as it was.
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains(QStringLiteral("Export ข้อมูล TO : Report_Out.csv ไม่สำเร็จ"))) << full.err.toStdString();
    EXPECT_EQ(FileBytes(file), csv);
    // Only out.csv remains in the folder, so the failed write left no partial or temporary file
    // beside it.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList({"out.csv"}));
}

TEST_F(ListingTest, LayoutsPrintTheRowsAndTheTotal)
{
    const ListingResult result = listing(2, "15/01/2551", "15/02/2551");
    // The same rows and total go to both layouts. The title follows the second argument, and
    // quantities print with two decimals (10 becomes 10.00).
    const ReportDocument first = LayoutReport(ListingReport(1, 2, result.rows, result.total));
    EXPECT_EQ(TextsOf(first, QStringLiteral("title")), QStringList({"สินค้าที่จำหน่าย"}));
    EXPECT_EQ(TextsOf(first, QStringLiteral("number")), QStringList({"1", "2", "3"}));
    EXPECT_EQ(TextsOf(first, QStringLiteral("pro_qty")), QStringList({"10.00", "2.00", "3.50"}));
    EXPECT_EQ(TextsOf(first, QStringLiteral("total")), QStringList({"15.50"}));
    EXPECT_EQ(first.page.margins().left, 5.08);
    const ReportDocument second = LayoutReport(ListingReport(2, 1, result.rows, result.total));
    EXPECT_EQ(TextsOf(second, QStringLiteral("title")), QStringList({"สินค้าที่นำเข้า"}));
    EXPECT_EQ(TextsOf(second, QStringLiteral("inv_no")), QStringList({"ISSU1000003", "ISSU1000001", "ISSU2000002"}));
    // A document without an INV_TIME prints an empty cell rather than a placeholder.
    EXPECT_EQ(TextsOf(second, QStringLiteral("inv_time")), QStringList({"", "10:15:00", "09:30:00"}));
    EXPECT_EQ(TextsOf(second, QStringLiteral("heading_inv_no")), QStringList({"เลขใบสำคัญ"}));
}

TEST_F(ListingTest, WindowListsExportsAndReports)
{
    // These two documents are dated today and yesterday because the pickers open on today's date.
    // The first run must pick ISSU1000010 and leave out yesterday's ISSU1000011.
    const QDate today = QDate::currentDate();
    addDocument(QStringLiteral("ISSU1000010"), DateToText(today), {Line("P-5", 4, QStringLiteral("STAT"))});
    addDocument(QStringLiteral("ISSU1000011"), DateToText(today.addDays(-1)), {Line("P-5", 5, QStringLiteral("STAT"))});
    Shared().ListingKind = 2;
    TBest_Buy window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" สินค้าที่จำหน่าย"));
    EXPECT_EQ(window.fromPicker()->date(), today);
    EXPECT_EQ(window.toPicker()->date(), today);
    QStringList groups;
    for (int i = 0; i < window.groupBox()->count(); ++i)
        groups.append(window.groupBox()->itemText(i));
    // The group box lists the "all" entry and then the groups of goods-out lines. ZZZ, carried
    // only by a goods-in line, does not appear, and neither does the null group.
    EXPECT_EQ(groups, QStringList({"ทั้งหมด", "FOOD", "STAT"}));
    EXPECT_EQ(RowCount(window.list()), 0) << "nothing is listed before the first run";
    EXPECT_FALSE(window.exportButton()->isEnabled());

    window.report1Button()->click();
    // The report button refuses before any listing has been run, since there are no rows to print.
    EXPECT_EQ(dialogs.messages(), QStringList({"ไม่มีข้อมูลรายงาน..."}));

    window.processButton()->click();
    EXPECT_EQ(Numbers(window.result().rows), QStringList({"ISSU1000010"})) << "today only";
    EXPECT_TRUE(window.exportButton()->isEnabled());

    // The range chosen in a picker runs the listing again, a group typed into the box too.
    window.fromPicker()->setDate(QDate(2008, 1, 15));
    // After the range is chosen the list holds the three setup documents, in date order. Today's
    // documents fall outside 2008 and are not listed.
    window.toPicker()->choose(QDate(2008, 2, 15));
    EXPECT_EQ(RowCount(window.list()), 3);
    // The window shows the name raw, with single quotes, unlike the CSV, which doubles them.
    EXPECT_EQ(CellText(window.list(), 1, 3), QStringLiteral("ปากกา \"ดี\""));
    EXPECT_EQ(CellText(window.list(), 2, 5), QStringLiteral("3.50"));
    // A group typed into the box re-runs the listing at once. XYZ matches nothing, which empties
    // the list and disables export again.
    window.groupBox()->setEditText(QStringLiteral("XYZ"));
    EXPECT_EQ(RowCount(window.list()), 0);
    EXPECT_FALSE(window.exportButton()->isEnabled());
    window.groupBox()->setEditText(AllGroupsText());
    // Button 1 chooses the code sort, which gives the same order as ListingSort::Code in
    // RangeGroupsSortAndTotal.
    window.sortChoice()->button(1)->click();
    EXPECT_EQ(Numbers(window.result().rows), QStringList({"ISSU1000001", "ISSU2000002", "ISSU1000003"}));

    dialogs.clear();
    window.exportButton()->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"Export ข้อมูล TO : Report_Out.csv เรียบร้อยแล้ว..."}));
    // The window writes Report_Out.csv into the data folder with the same bytes ListingCsv makes
    // from the rows it shows.
    EXPECT_EQ(FileBytes(folder.folder() + QStringLiteral("Report_Out.csv")), ListingCsv(2, window.result().rows));

    window.report2Button()->click();
    ASSERT_EQ(OpenPreviews().size(), 1);
    EXPECT_EQ(TextsOf(OpenPreviews().first()->document(), QStringLiteral("total")), QStringList({"15.50"}));
    // Deleting the previews keeps OpenPreviews from holding them into later tests.
    qDeleteAll(OpenPreviews());
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'\n').toStdString();
}

TEST_F(ListingTest, AGroupPickedFromTheListRunsTheListingOnce)
{
    Shared().ListingKind = 2;
    TBest_Buy window;
    window.fromPicker()->setDate(QDate(2008, 1, 15));
    window.toPicker()->choose(QDate(2008, 2, 15));
    ASSERT_EQ(RowCount(window.list()), 3);
    int runs = 0;
    // Every run of the listing resets the list model, so counting resets counts runs.
    QObject::connect(window.list()->model(), &QAbstractItemModel::modelReset, [&runs] { ++runs; });

    // Down picks the next group ("FOOD") as a choice from the list does: text and choice at once.
    QTest::keyClick(window.groupBox(), Qt::Key_Down);
    EXPECT_EQ(window.groupBox()->currentText(), QStringLiteral("FOOD"));
    EXPECT_EQ(Numbers(window.result().rows), QStringList({"ISSU2000002"}));
    // Pressing Down changes both the text and the current index. A single reset shows the two
    // changes trigger only one run.
    EXPECT_EQ(runs, 1);

    // Choosing the group already shown runs it again; typing runs it on every change.
    emit window.groupBox()->activated(window.groupBox()->currentIndex());
    EXPECT_EQ(runs, 2);
    window.groupBox()->setEditText(QStringLiteral("STAT"));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Numbers(window.result().rows), QStringList({"ISSU1000003", "ISSU1000001"}));
}

// A listing whose rows hold characters the code page lacks is exported with '?' for them, and the
// window and the command say how many rows and which columns; the window's file in the shared data
// folder is never written through a link planted under its name.
TEST_F(ListingTest, ExportsSayWhatTheCodePageLacksAndNeverFollowALink)
{
    // The è in "Crème" has no Windows-874 byte, so this row exports with a '?' and counts as one
    // lossy row in the name column.
    addDocument(QStringLiteral("ISSU1000020"), QStringLiteral("01/02/2551"), {Line("P-7", 1, QStringLiteral("STAT"), QStringLiteral("Crème"))});
    const ListingResult result = listing(2, "15/01/2551", "15/02/2551");
    Windows874Losses losses;
    const QByteArray csv = ListingCsv(2, result.rows, &losses);
    EXPECT_EQ(losses.rows, 1);
    EXPECT_EQ(losses.columns, QStringList({"ชื่อสินค้า"}));
    // The same warning text is expected from the command (on stderr) and from the window (after
    // its success message), so it is built once here.
    const QString warning = Windows874LossMessage(QStringLiteral("Report_Out.csv"), losses);

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("out.csv"));
    const CommandResult written = RunLarderon(
        {"report", "goods-out", folder.folder(), "--from", "15/01/2551", "--to", "15/02/2551", "--csv", file});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains(warning)) << written.err.toStdString();
    EXPECT_EQ(FileBytes(file), csv);

    Shared().ListingKind = 2;
    TBest_Buy window;
    window.fromPicker()->setDate(QDate(2008, 1, 15));
    window.toPicker()->setDate(QDate(2008, 2, 15));
    window.processButton()->click();
    window.exportButton()->click();
    // The window shows the warning after its usual success message, separated by a blank line, in
    // one message box.
    EXPECT_EQ(dialogs.messages(), QStringList({QStringLiteral("Export ข้อมูล TO : Report_Out.csv เรียบร้อยแล้ว...\n\n") + warning}));
    const QString exported = folder.folder() + QStringLiteral("Report_Out.csv");
    EXPECT_EQ(FileBytes(exported), csv);

    // The exported file is replaced by a symbolic link to a separate file. The export must refuse
    // to write through it and must leave that file's content unchanged.
    ASSERT_TRUE(QFile::remove(exported));
    const QString victim = out.filePath(QStringLiteral("id_private"));
    {
        QFile key(victim);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("private key");
    }
    ASSERT_TRUE(QFile::link(victim, exported));
    dialogs.clear();
    window.exportButton()->click();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(LinkRefusal(exported))) << dialogs.errors().first().toStdString();
    EXPECT_EQ(FileBytes(victim), QByteArray("private key"));
}

TEST_F(ListingTest, GoodsInWindowTakesItsModeFromTheMenu)
{
    Shared().ListingKind = 1;
    TBest_Buy window;
    // ListingKind 1 gives mode 1, goods in, with its own title and the file name Report_In.csv.
    EXPECT_EQ(window.mode(), 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" สินค้าที่นำเข้า"));
    window.fromPicker()->setDate(QDate(2008, 1, 15));
    window.toPicker()->setDate(QDate(2008, 2, 15));
    window.processButton()->click();
    EXPECT_EQ(Numbers(window.result().rows), QStringList({"RECV3000001", "RECV4000002"}));
    window.exportButton()->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"Export ข้อมูล TO : Report_In.csv เรียบร้อยแล้ว..."}));
    // Only the first two lines are checked. They show the goods-in file carries the Report_In name
    // and not Report_Out.
    EXPECT_TRUE(DecodeWindows874(FileBytes(folder.folder() + QStringLiteral("Report_In.csv"))).startsWith(
        QStringLiteral("<Talvora Larderon 3.0>\r\nReport_In ..\r\n")));
}

TEST_F(ListingTest, TheMonthsListingReadsTheDateKeyIndex)
{
    SKIP_ON_SERVER("the plan of the file's engine");
    for (int mode : {1, 2}) {
        // EXPLAIN QUERY PLAN asks SQLite how it would run the listing's statement, without running
        // it, for each mode in turn.
        QSqlQuery plan(db());
        ASSERT_TRUE(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") +
                                 ListingStatementText({mode, {}, {}, AllGroupsText(), ListingSort::Date})));
        // The placeholders are bound only so the statement can be executed; the values do not
        // matter for the plan.
        for (const char *name : {":mbegin", ":mend", ":p_pro_group"})
            plan.bindValue(QLatin1String(name), QStringLiteral("x"));
        ASSERT_TRUE(plan.exec());
        QStringList steps;
        while (plan.next())
            steps.append(plan.value(3).toString());
        // Mode 1 reads the order0 table and mode 2 the invoice table. The first step must search
        // that table through its lookup2 index on an expression, not scan it.
        const QString header = mode == 1 ? QStringLiteral("order0") : QStringLiteral("invoice");
        EXPECT_TRUE(steps.first().startsWith(QStringLiteral("SEARCH %1 USING INDEX %1_lookup2 (<expr>").arg(header)))
            << steps.join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
