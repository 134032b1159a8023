/*
 * Checks the stock card from end to end over one shared set of movements. It covers the query that
 * splits a product's lines into a brought-forward balance and the period's rows, the computed in,
 * out and balance columns, the printed card and the detail listing, the command's JSON, and the
 * TStock_Card window. Every StockCardTest starts from the documents written by SetUp, and card()
 * runs a StockCardQuery and drops its work table before returning. The window tests drive the
 * buttons, pickers and list directly, and FakeDialogs records what the user would have been told.
 */
#include "reports_fixture.h"

#include "charts/chart_panel.h"
#include "common/dates.h"
#include "report/report_layout.h"
#include "report/printers.h"
#include "report/report_preview.h"
#include "reports/stock_card.h"
#include "reports/stock_card_data.h"
#include "reports/stock_card_layouts.h"
#include "ui/date_picker.h"
#include "ui/fake_dialogs.h"
#include "test_engine.h"
#include "list_cells.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace {

QVariantMap Line(const char *code, double quantity, const QVariantMap &more = {})
{
    // The fixed keys are inserted after more is copied, so they override the same keys in more;
    // only the code, the quantity and any extra columns differ between lines.
    QVariantMap line = more;
    line.insert(QStringLiteral("PRO_NO"), QString::fromLatin1(code));
    line.insert(QStringLiteral("PRO_NAME"), QStringLiteral("ปากกาลูกลื่น"));
    line.insert(QStringLiteral("PRO_UNIT"), QStringLiteral("ด้าม"));
    line.insert(QStringLiteral("PRO_QTY"), quantity);
    return line;
}

QVariantMap Party(const QString &name)
{
    // These are header values naming the document's other party, which the card prints under
    // cust_name.
    return {{QStringLiteral("CUST_NAME"), name}};
}

QStringList Column(const QList<QVariantMap> &rows, const char *column)
{
    QStringList values;
    for (const QVariantMap &row : rows)
        values.append(row.value(QString::fromLatin1(column)).toString());
    return values;
}

void ClosePreviews()
{
    // Deletes every preview window still open, so that later counts see only the previews opened
    // after this call.
    qDeleteAll(OpenPreviews());
}

// The card of the example: receipts of 10 and 5 and an issue of 3 before February 2551, then a
// receipt of 4 on its first day and an issue of 6 on its last (a leap day); lines after the month,
// of another product and of a purchase order never count.
class StockCardTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        // For P-1 this gives 10 + 5 received and 3 issued before February, a balance of 12. In
        // February it gains 4 on the 1st and loses 6 on the 29th, ending at 10. The 29th is added
        // before the 1st, so the expected date order cannot come from the order of insertion.
        ReportsTest::SetUp();
        addDocument(QStringLiteral("RECV3000001"), QStringLiteral("05/01/2551"), {Line("P-1", 10)}, Party(QStringLiteral("ผู้ขาย ก")));
        addDocument(QStringLiteral("ISSU1000001"), QStringLiteral("20/01/2551"), {Line("P-1", 3)});
        addDocument(QStringLiteral("RECV3000002"), QStringLiteral("31/01/2551"), {Line("P-1", 5), Line("P-2", 70)});
        addDocument(QStringLiteral("ISSU1000002"), QStringLiteral("29/02/2551"), {Line("P-1", 6)}, Party(QStringLiteral("แผนกซ่อม")));
        addDocument(QStringLiteral("RECV3000003"), QStringLiteral("01/02/2551"), {Line("P-1", 4)}, Party(QStringLiteral("ผู้ขาย ข")));
        addDocument(QStringLiteral("ISSU1000003"), QStringLiteral("01/03/2551"), {Line("P-1", 100)});
        addDocument(QStringLiteral("TORD5000001"), QStringLiteral("10/02/2551"), {Line("P-1", 50)});
        addDocument(QStringLiteral("ISSU1000004"), QStringLiteral("10/02/2551"), {Line("P-2", 7)});
    }

    StockCardResult card(const QString &code, const char *start, const char *end)
    {
        StockCardQuery query(db());
        StockCardResult result;
        QString error;
        EXPECT_TRUE(query.process({code, QString::fromLatin1(start), QString::fromLatin1(end)}, &result, &error))
            << error.toStdString();
        // The work table is dropped before the result is returned, whatever the caller checks
        // next.
        query.dropWorkTable(nullptr);
        return result;
    }

    FakeDialogs dialogs;
};

TEST_F(StockCardTest, BroughtForwardClosingAndRunningBalanceOfTheExample)
{
    // The code is padded with spaces, and the test still expects P-1's lines.
    const StockCardResult result = card(QStringLiteral(" P-1 "), "01/02/2551", "29/02/2551");
    EXPECT_EQ(result.openingBalance(), 12);
    EXPECT_EQ(result.closingBalance(), 10);
    EXPECT_EQ(Column(result.rows, "INV_NO"), QStringList({"RECV3000003", "ISSU1000002"})) << "date order, both ends included";
    // Pack "1" puts each quantity on its side and runs the balance from the 12 brought forward: 12
    // + 4 = 16, then 16 − 6 = 10.
    const QList<QVariantMap> rows = WithCardColumns(result.rows, result.openingBalance(), QStringLiteral("1"));
    EXPECT_EQ(Column(rows, "MBALANCE"), QStringList({"16", "10"}));

    // The card prints the same figures, the tax month of the first row and the business.
    const QVariantMap settings = {{QStringLiteral("OF_NAME"), QStringLiteral("ร้านทดสอบ")},
                                  {QStringLiteral("OF_TAXID"), QStringLiteral("0105561234567")}};
    const ReportDocument page =
        LayoutReport(StockCardReport({settings, QStringLiteral("01/02/2551"), QStringLiteral("29/02/2551"), 12, rows}));
    ASSERT_EQ(page.pages.size(), 1);
    EXPECT_EQ(TextsOf(page, QStringLiteral("forward_balance")), QStringList({"12.00"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("forward_date")), QStringList({"01/02/2551"}));
    // The card prints two decimals, and the side a row does not use shows 0.00.
    EXPECT_EQ(TextsOf(page, QStringLiteral("min")), QStringList({"4.00", "0.00"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("mout")), QStringList({"0.00", "6.00"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("mbalance")), QStringList({"16.00", "10.00"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("cust_name")), QStringList({"ผู้ขาย ข", "แผนกซ่อม"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("tax_month")), QStringList({"เดือนภาษี  02    ปี  2551"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("establishment")), QStringList({"ชื่อสถานประกอบการ  ร้านทดสอบ"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("tax_id")), QStringList({"0105561234567"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("unit")), QStringList({"ด้าม"}));

    // The detail listing: each quantity under its side, the group's quantity, the documents' sum.
    const ReportDocument detail = LayoutReport(
        StockCardDetailReport({settings, QStringLiteral("01/02/2551"), QStringLiteral("29/02/2551"), 12, rows}));
    // The detail listing prints bare quantities. Its group total of 10 is 4 + 6, the quantities
    // added regardless of side, and it matches the closing balance only with these figures.
    EXPECT_EQ(TextsOf(detail, QStringLiteral("received")), QStringList({"4"}));
    EXPECT_EQ(TextsOf(detail, QStringLiteral("issued")), QStringList({"6"}));
    EXPECT_EQ(TextsOf(detail, QStringLiteral("group_total")), QStringList({"10"}));
    EXPECT_EQ(TextsOf(detail, QStringLiteral("group_code")), QStringList({"P-1"}));
    EXPECT_EQ(TextsOf(detail, QStringLiteral("period")),
              QStringList({"วัน/เดือน/ปี ที่ขาย ระหว่างวันที่ 01/02/2551 ถึงวันที่ 29/02/2551"}));

    // The command runs as its own process on the same folder, and its JSON gives numbers where the
    // card gives formatted text.
    const QJsonObject json = ReportJson(QStringLiteral("stock-card"), folder.folder(),
                                        {"--from", "01/02/2551", "--to", "29/02/2551", "--product", "P-1"});
    EXPECT_EQ(json.value(QStringLiteral("brought_forward")).toDouble(), 12);
    EXPECT_EQ(json.value(QStringLiteral("closing")).toDouble(), 10);
    EXPECT_EQ(JsonColumn(json, QStringLiteral("inv_no")), QVariantList({"RECV3000003", "ISSU1000002"}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("mbalance")), QVariantList({16.0, 10.0}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("min")), QVariantList({4.0, 0.0}));
}

TEST_F(StockCardTest, PeriodEdgesAndOrderOfTheRows)
{
    // The day before the start counts in the balance brought forward, the start and end days are listed.
    StockCardResult result = card(QStringLiteral("P-1"), "31/01/2551", "01/03/2551");
    // 7 is the 10 received less the 3 issued before the 31st of January; the receipt of 5 on the
    // start day is listed rather than brought forward.
    EXPECT_EQ(result.openingBalance(), 7);
    EXPECT_EQ(Column(result.rows, "INV_NO"), QStringList({"RECV3000002", "RECV3000003", "ISSU1000002", "ISSU1000003"}));

    // Across a month end by date, one date by document number (goods out and goods in mixed).
    addDocument(QStringLiteral("RECV3000009"), QStringLiteral("30/01/2551"), {Line("P-3", 1)});
    addDocument(QStringLiteral("ISSU1000009"), QStringLiteral("02/02/2551"), {Line("P-3", 1)});
    addDocument(QStringLiteral("ISSU1000008"), QStringLiteral("30/01/2551"), {Line("P-3", 1)});
    // ISSU1000008 and RECV3000009 share a date, and "ISSU" sorts before "RECV", so the issue comes
    // first; the issue on the 2nd of February follows the month end.
    result = card(QStringLiteral("P-3"), "15/01/2551", "15/02/2551");
    EXPECT_EQ(Column(result.rows, "INV_NO"), QStringList({"ISSU1000008", "RECV3000009", "ISSU1000009"}));
    // Across a year end: the key, not the text, decides.
    addDocument(QStringLiteral("RECV3000010"), QStringLiteral("05/01/2552"), {Line("P-3", 1)});
    addDocument(QStringLiteral("RECV3000011"), QStringLiteral("20/12/2551"), {Line("P-3", 1)});
    result = card(QStringLiteral("P-3"), "01/12/2551", "31/01/2552");
    EXPECT_EQ(Column(result.rows, "INV_NO"), QStringList({"RECV3000011", "RECV3000010"}));

    // The command sees the P-3 documents added in this test, and its order must match the query's.
    const QJsonObject json = ReportJson(QStringLiteral("stock-card"), folder.folder(),
                                        {"--from", "15/01/2551", "--to", "15/02/2551", "--product", "P-3"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("inv_no")), QVariantList({"ISSU1000008", "RECV3000009", "ISSU1000009"}));
}

// The card reaches its lines through whichever of the product's lines and the documents of the
// dates it needs are fewer; other products' documents before, in and after the month move the
// choice, and every way gives the same card.
TEST_F(StockCardTest, EveryRouteToTheLinesGivesTheSameCard)
{
    // Adds eight one-line P-2 documents numbered prefix plus a five-digit zero-padded index; for
    // example, "ISSU19" gives ISSU1900000 to ISSU1900007, goods-out documents with kind digit 1.
    const auto addOthers = [this](const char *prefix, const char *date) {
        for (int i = 0; i < 8; ++i)
            addDocument(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 5, 10, QLatin1Char('0')),
                        QString::fromLatin1(date), {Line("P-2", 1)});
    };
    const struct
    {
        const char *othersPrefix; // 8 more documents of another product, none when null
        const char *othersDate;
        CardRoute opening, period;
    } cases[] = {
        {nullptr, nullptr, CardRoute::DocumentsBefore, CardRoute::DocumentsOfPeriod},
        {"ISSU19", "15/12/2550", CardRoute::DocumentsFrom, CardRoute::DocumentsOfPeriod},
        {"ISSU18", "15/02/2551", CardRoute::ByProduct, CardRoute::ByProduct},
    };
    // Documents accumulate across cases: the first case has none extra, the second adds eight
    // before the period, and the third keeps those and adds eight more inside it.
    for (const auto &c : cases) {
        if (c.othersPrefix)
            addOthers(c.othersPrefix, c.othersDate);
        StockCardQuery query(db());
        StockCardResult result;
        QString error;
        ASSERT_TRUE(query.process({QStringLiteral("P-1"), QStringLiteral("01/02/2551"), QStringLiteral("29/02/2551")}, &result, &error))
            << error.toStdString();
        query.dropWorkTable(nullptr);
        const std::string label = c.othersPrefix ? c.othersPrefix : "example";
        EXPECT_EQ(query.openingRoute(), c.opening) << label;
        EXPECT_EQ(query.periodRoute(), c.period) << label;
        // Every route must give P-1 the same figures: 15 received and 3 issued before the month,
        // and 10 at its close, since the added documents only carry P-2.
        EXPECT_EQ(result.openingReceipts, 15) << label;
        EXPECT_EQ(result.openingIssues, 3) << label;
        EXPECT_EQ(result.closingBalance(), 10) << label;
        EXPECT_EQ(Column(result.rows, "INV_NO"), QStringList({"RECV3000003", "ISSU1000002"})) << label;
    }
}

TEST_F(StockCardTest, LongCodesAndPartyNamesAreKeptWhole)
{
    // A 15-character code and a 100-character party name must come back whole, without truncation.
    const QString code = QStringLiteral("ABCDEFGHIJKLMNO"); // 15 characters
    const QString party = QString(100, QChar(u'ก'));
    addDocument(QStringLiteral("ISSU1000020"), QStringLiteral("10/02/2551"),
                {Line(code.toLatin1().constData(), 2)}, Party(party));
    const StockCardResult result = card(code, "01/02/2551", "29/02/2551");
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.rows.first().value(QStringLiteral("PRO_NO")).toString(), code);
    EXPECT_EQ(result.rows.first().value(QStringLiteral("CUST_NAME")).toString(), party);
}

TEST(StockCardColumns, PackDecidesTheComputedCells)
{
    // Kind digit 3 or 4 marks a receipt and 1 or 2 an issue; ADJU9 is neither. Under pack "1" the
    // test expects 4 in, giving 16; 6 out, giving 10; the ADJU row blank in all three cells; then
    // 1 in, giving 11. Pack "0" puts each quantity on both sides with a balance of 0, and pack "2"
    // leaves every computed cell empty.
    const QList<QVariantMap> rows = {
        {{"INV_NO", "RECV3000001"}, {"PRO_QTY", 4.0}},
        {{"INV_NO", "ISSU2000001"}, {"PRO_QTY", 6.0}},
        {{"INV_NO", "ADJU9000001"}, {"PRO_QTY", 2.0}}, // neither goods in nor goods out
        {{"INV_NO", "RECV4000002"}, {"PRO_QTY", 1.0}},
    };
    const struct
    {
        const char *pack;
        QStringList in, out, balance;
    } cases[] = {
        {"1", {"4", "0", "", "1"}, {"0", "6", "", "0"}, {"16", "10", "", "11"}},
        {"0", {"4", "6", "2", "1"}, {"4", "6", "2", "1"}, {"0", "0", "0", "0"}},
        {"2", {"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pack);
        const QList<QVariantMap> listed = WithCardColumns(rows, 12, QString::fromLatin1(c.pack));
        EXPECT_EQ(Column(listed, "MIN"), c.in);
        EXPECT_EQ(Column(listed, "MOUT"), c.out);
        EXPECT_EQ(Column(listed, "MBALANCE"), c.balance);
    }
}

TEST_F(StockCardTest, PackZeroThroughTheCommand)
{
    // With PACK set to "0" in the settings, the command's JSON must show each quantity under both
    // sides and a balance of 0.
    setSetting(QStringLiteral("PACK"), QStringLiteral("0"));
    const QJsonObject json = ReportJson(QStringLiteral("stock-card"), folder.folder(),
                                        {"--from", "01/02/2551", "--to", "29/02/2551", "--product", "P-1"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("min")), QVariantList({4.0, 6.0}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("mout")), QVariantList({4.0, 6.0}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("mbalance")), QVariantList({0.0, 0.0}));
}

TEST_F(StockCardTest, WindowDefaultsToThisMonthAndEndsTheMonthOfAChosenStart)
{
    // A fresh window opens on the month of the day the test runs, with both balances at zero
    // before any processing.
    TStock_Card window;
    const QDate today = QDate::currentDate();
    EXPECT_EQ(window.startPicker()->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(window.endPicker()->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(window.broughtForwardLabel()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(window.closingLabel()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("รายงานสินค้าและวัตถุดิบ "));

    const struct
    {
        const char *start, *end;
    } months[] = {{"10/02/2551", "29/02/2551"}, {"10/02/2550", "28/02/2550"}, {"31/12/2550", "31/12/2550"}};
    // Choosing a start moves the end to that month's last day: the 29th in February 2551, a leap
    // year, the 28th a year earlier, and a start already on a month's last day ends that same day.
    for (const auto &m : months) {
        window.startPicker()->choose(TextToDate(QString::fromLatin1(m.start)));
        EXPECT_EQ(window.endPicker()->text(), QString::fromLatin1(m.end)) << m.start;
    }
    // The product list: an empty first item, then every code on a line, each once.
    QStringList items;
    for (int i = 0; i < window.productBox()->count(); ++i)
        items.append(window.productBox()->itemText(i));
    // P-1 and P-2 are the only codes on lines, and P-1 is listed once although it appears on many
    // lines, the purchase order included.
    EXPECT_EQ(items, QStringList({"", "P-1", "P-2"}));
    EXPECT_EQ(window.productBox()->currentIndex(), 0);
    // Opening the window must not show any dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
}

TEST_F(StockCardTest, WindowProcessesPreviewsAndSaysWhenThereIsNothing)
{
    TStock_Card window;
    // QDate takes the Gregorian year: 2008 is the year 2551 written in the documents' dates.
    window.startPicker()->setDate(QDate(2008, 2, 1));
    window.endPicker()->setDate(QDate(2008, 2, 29));

    // Nothing processed yet: choosing a product does not process.
    window.productBox()->setEditText(QStringLiteral("P-1"));
    window.ProductBoxChosen();
    EXPECT_EQ(RowCount(window.list()), 0);

    window.processButton()->click();
    EXPECT_EQ(window.broughtForwardLabel()->text(), QStringLiteral("12.00"));
    EXPECT_EQ(window.closingLabel()->text(), QStringLiteral("10.00"));
    // The open purchase order of 50 is still to come, in the window and the printed heading.
    EXPECT_EQ(window.onOrderLabel()->text(), QStringLiteral("50.00"));
    ASSERT_EQ(RowCount(window.list()), 2);
    // The balance over the month under the list, drawn once the rows show: 12 brought forward,
    // 16 after the receipt on the 1st, 10 after the issue on the 29th.
    QCoreApplication::processEvents();
    const ChartSpec &chart = window.chart()->spec();
    EXPECT_EQ(chart.from, QDate(2008, 2, 1));
    EXPECT_EQ(chart.to, QDate(2008, 2, 29));
    // x counts days from the start of the period, so the issue on the 29th sits at 28. Each change
    // is a vertical step at its day, and the end points repeat at both ends of the line.
    const QList<QPointF> steps = {{0, 12}, {0, 12}, {0, 16}, {28, 16}, {28, 10}, {28, 10}};
    EXPECT_EQ(StepLinePoints(chart), steps);
    EXPECT_EQ(CellText(window.list(), 0, 0), QStringLiteral("RECV3000003"));
    // Column 7 of the second row, the issue, shows its quantity of 6.
    EXPECT_EQ(CellText(window.list(), 1, 7), QStringLiteral("6.00"));

    window.viewButton()->click();
    // View opens one preview, which carries the balances, the amount on order and a single chart
    // on its last page.
    ASSERT_EQ(OpenPreviews().size(), 1);
    EXPECT_EQ(TextsOf(OpenPreviews().first()->document(), QStringLiteral("mbalance")), QStringList({"16.00", "10.00"}));
    EXPECT_EQ(TextsOf(OpenPreviews().first()->document(), QStringLiteral("on_order")), QStringList({"50.00"}));
    EXPECT_EQ(OpenPreviews().first()->document().pages.last().count(QStringLiteral("chart")), 1);
    window.detailButton()->click();
    EXPECT_EQ(OpenPreviews().size(), 2);
    ClosePreviews();

    // "พิมพ์" goes to the default printer at once; without a printer the user is told and sees the preview.
    QStringList printed;
    bool havePrinter = true;
    PreviewOutput output = PreviewOutput::system();
    // The output is replaced, so printing records the balances instead of reaching a real printer,
    // and hasPrinter follows the local flag.
    output.hasPrinter = [&havePrinter] { return havePrinter; };
    output.print = [&printed](const ReportDocument &document, QString *) {
        printed += TextsOf(document, QStringLiteral("mbalance"));
        return true;
    };
    window.setOutput(output);
    window.printButton()->click();
    EXPECT_EQ(printed, QStringList({"16.00", "10.00"}));
    EXPECT_TRUE(OpenPreviews().isEmpty());
    havePrinter = false;
    // With no printer, a message is shown and a preview opens instead of printing.
    window.printButton()->click();
    EXPECT_EQ(dialogs.messages(), QStringList({NoPrinterMessage()}));
    EXPECT_EQ(OpenPreviews().size(), 1);
    ClosePreviews();
    dialogs.clear();

    // A row click hands its product to the box; once processed, a choice processes again.
    window.productBox()->setEditText(QString());
    // The box is emptied first, so only the emitted click can fill it.
    emit window.list()->clicked(window.list()->model()->index(0, 0));
    EXPECT_EQ(window.productBox()->currentText(), QStringLiteral("P-1"));
    window.startPicker()->setDate(QDate(2008, 3, 1));
    window.endPicker()->setDate(QDate(2008, 3, 31));
    window.ProductBoxChosen();
    // March brings forward February's closing 10 and lists the one issue of 100.
    EXPECT_EQ(window.broughtForwardLabel()->text(), QStringLiteral("10.00"));
    EXPECT_EQ(RowCount(window.list()), 1);

    // A period without movement keeps the balance under both labels and has nothing to show.
    window.startPicker()->setDate(QDate(2008, 4, 1));
    window.endPicker()->setDate(QDate(2008, 4, 30));
    window.processButton()->click();
    // April has no lines, so both labels show 10 − 100 = −90; the two preview clicks are expected
    // to give one no-data message and no preview.
    EXPECT_EQ(window.broughtForwardLabel()->text(), QStringLiteral("-90.00"));
    EXPECT_EQ(window.closingLabel()->text(), QStringLiteral("-90.00"));
    EXPECT_EQ(RowCount(window.list()), 0);
    window.viewButton()->click();
    window.detailButton()->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"ไม่มีข้อมูลรายงาน..."}));
    EXPECT_TRUE(OpenPreviews().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'\n').toStdString();
}

TEST_F(StockCardTest, TwoWindowsKeepTheirOwnWorkTables)
{
    auto first = std::make_unique<TStock_Card>();
    TStock_Card second;
    // Both windows cover February and process different products, P-1 and P-2, one after the
    // other.
    for (TStock_Card *window : {first.get(), &second}) {
        window->startPicker()->setDate(QDate(2008, 2, 1));
        window->endPicker()->setDate(QDate(2008, 2, 29));
    }
    first->productBox()->setEditText(QStringLiteral("P-1"));
    second.productBox()->setEditText(QStringLiteral("P-2"));
    first->processButton()->click();
    second.processButton()->click();
    EXPECT_EQ(Column(first->result().rows, "INV_NO"), QStringList({"RECV3000003", "ISSU1000002"}));
    EXPECT_EQ(Column(second.result().rows, "INV_NO"), QStringList({"ISSU1000004"}));

    // One window closing drops only its own table; the other goes on processing.
    first->close();
    first.reset();
    second.processButton()->click();
    EXPECT_EQ(Column(second.result().rows, "INV_NO"), QStringList({"ISSU1000004"}));
    // P-2 received 70 in January and issued 7 in February, so 63 closes the month.
    EXPECT_EQ(second.closingLabel()->text(), QStringLiteral("63.00"));
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'\n').toStdString();
}

TEST_F(StockCardTest, AClosingWindowLeavesThePlannerItsStatistics)
{
    SKIP_ON_SERVER("the server keeps its statistics itself");
    const auto statisticsRows = [this] {
        QSqlQuery count(db());
        // A failed query, such as one run before sqlite_stat1 exists, counts as 0 rows.
        return count.exec(QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'invoice1'")) && count.next()
                   ? count.value(0).toInt()
                   : 0;
    };
    EXPECT_EQ(statisticsRows(), 0);
    {
        TStock_Card window;
        window.productBox()->setEditText(QStringLiteral("P-1"));
        window.processButton()->click();
        window.close();
    }
    EXPECT_GT(statisticsRows(), 0);
}

} // namespace
