/*
 * Tests the stock analysis reports: the per-product summary of goods in and out, the line
 * histories per product or per party, and the project requisitions. Each report is run through its
 * query function, its window, its printed preview and the JSON report command over the fixture's
 * data folder. AnalysisTest and ProjectTest seed products, parties and documents on top of
 * ReportsTest. FakeDialogs records messages and errors instead of showing them. Previews opened by
 * a report button are deleted within each test, so OpenPreviews starts empty for the next check.
 */
#include "reports_fixture.h"
#include "test_rows.h"

#include "charts/chart_panel.h"
#include "common/number_format.h"
#include "common/shared_state.h"
#include "db/row_insert.h"
#include "report/report_layout.h"
#include "report/report_preview.h"
#include "reports/analysis_layouts.h"
#include "reports/movement_analysis.h"
#include "reports/project_requisitions.h"
#include "reports/r_project.h"
#include "reports/ravg_in_out.h"
#include "reports/rep_history_na.h"
#include "reports/rep_product.h"
#include "ui/date_picker.h"
#include "ui/fake_dialogs.h"
#include "ui/search_panel.h"
#include "list_cells.h"

#include <QApplication>
#include <QCoreApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableView>
#include <QTest>

namespace {

QVariantMap Product(const QString &code, const QString &name, const QString &cutStock = QStringLiteral("1"))
{
    // CUT_STOCK defaults to "1"; "0" marks a product whose stock is not kept, like N-0.
    return {{QStringLiteral("PRO_NO"), code}, {QStringLiteral("PRO_NAME"), name}, {QStringLiteral("CUT_STOCK"), cutStock}};
}

QVariantMap Line(const QString &code, double quantity, const QVariantMap &more = {})
{
    // Keys from more are kept, but PRO_NO, PRO_QTY and PRO_UNIT overwrite any of the same name.
    QVariantMap line = more;
    line.insert(QStringLiteral("PRO_NO"), code);
    line.insert(QStringLiteral("PRO_QTY"), quantity);
    line.insert(QStringLiteral("PRO_UNIT"), QStringLiteral("ชิ้น"));
    return line;
}

QVariantMap Party(const QString &code, const QString &name)
{
    return {{QStringLiteral("CUST_NO"), code}, {QStringLiteral("CUST_NAME"), name}};
}

QStringList Column(const QList<QVariantMap> &rows, const char *column)
{
    QStringList values;
    for (const QVariantMap &row : rows)
        values.append(row.value(QLatin1String(column)).toString());
    return values;
}

// The caption of a line history window's status line.
QLabel *TotalCaption(const LineHistoryWindow &window)
{
    // The label is found by its caption text among the status bar's children; nullptr if none has
    // it.
    for (QLabel *label : window.statusBar()->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("จำนวน / หน่วย :"))
            return label;
    }
    return nullptr;
}

// Goods in and goods out of three products, across January and February 2551: a product whose
// stock is not kept, one coded like the old all-products text, unposted lines and a purchase
// order. The goods-out headers name their party as typed, not always as the register does.
class AnalysisTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // P-1 gets 1.23456 and 2 posted in and 70 unposted, and 1 out; 1zx952 gets 5 in and 2 out;
        // N-0 gets 4 in, but its stock is not kept.
        addProduct(Product(QStringLiteral("P-1"), QStringLiteral("ปากกา")));
        addProduct(Product(QStringLiteral("N-0"), QStringLiteral("บริการ"), QStringLiteral("0")));
        addProduct(Product(QStringLiteral("1zx952"), QStringLiteral("ยางลบ")));
        addRow(QStringLiteral("supply"), Party(QStringLiteral("S1"), QStringLiteral("ร้านเอ")));
        // Customer C1 is named like the product code 1zx952, so a party filter can be tested
        // against that value.
        addRow(QStringLiteral("customer"), Party(QStringLiteral("C1"), QStringLiteral("1zx952")));
        addRow(QStringLiteral("customer"), Party(QStringLiteral("C2"), QStringLiteral("ฝ่ายขาย")));
        const QVariantMap supplier = {{QStringLiteral("CUST_NAME"), QStringLiteral("ร้านเอ")}};
        addDocument(QStringLiteral("RECV3000001"), QStringLiteral("02/02/2551"),
                    {Line(QStringLiteral("P-1"), 1.23456), Line(QStringLiteral("N-0"), 4)}, supplier);
        addDocument(QStringLiteral("RECV4000002"), QStringLiteral("30/01/2551"),
                    {Line(QStringLiteral("P-1"), 2), Line(QStringLiteral("1zx952"), 5),
                     Line(QStringLiteral("P-1"), 70, {{QStringLiteral("STK_POST"), 0.0}})},
                    supplier);
        addDocument(QStringLiteral("ISSU1000001"), QStringLiteral("15/01/2551"),
                    {Line(QStringLiteral("P-1"), 1, {{QStringLiteral("FOR_PROJ"), QStringLiteral("PJ1")}})},
                    {{QStringLiteral("CUST_NAME"), QStringLiteral("1zx952")}});
        addDocument(QStringLiteral("ISSU2000002"), QStringLiteral("16/01/2551"), {Line(QStringLiteral("1zx952"), 2)},
                    {{QStringLiteral("CUST_NAME"), QStringLiteral("ฝ่ายขาย สาขา 2")}});
        // The purchase order's 500 shows in none of the goods-in or goods-out results below.
        addDocument(QStringLiteral("TORD5000001"), QStringLiteral("16/01/2551"), {Line(QStringLiteral("P-1"), 500)});
    }

    void addRow(const QString &table, const QVariantMap &row) { InsertTestRow(db(), table, row); }

    QList<QVariantMap> history(const LineHistoryRequest &request)
    {
        QList<QVariantMap> rows;
        QString error;
        // A failed query records a failure and returns the empty list.
        EXPECT_TRUE(RunLineHistory(db(), request, &rows, &error)) << error.toStdString();
        return rows;
    }

    FakeDialogs dialogs;
};

// Checks the summary of posted lines, one row per product, through its query, window, chart,
// preview and JSON command.
TEST_F(AnalysisTest, SummaryCountsPostedLinesInOneRowPerProduct)
{
    QList<QVariantMap> rows;
    QString error;
    ASSERT_TRUE(ReadSummaryAnalysis(db(), SummarySort::Code, &rows, &error)) << error.toStdString();
    // Code order compares by character code, and '1' < 'N' < 'P'.
    EXPECT_EQ(Column(rows, "PRO_NO"), QStringList({"1zx952", "N-0", "P-1"}));
    EXPECT_EQ(Column(rows, "IN"), QStringList({"5", "0", "3.23456"})) << "N-0 keeps no stock; the unposted 70 is left out";
    EXPECT_EQ(Column(rows, "OUT"), QStringList({"2", "0", "1"}));
    // Balance is in minus out: 5 − 2 = 3 and 3.23456 − 1 = 2.23456.
    EXPECT_EQ(Column(rows, "BALANCE"), QStringList({"3", "0", "2.23456"}));

    TRavg_in_out window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" วิเคราะห์การนำเข้า - จำหน่ายสินค้า"));
    // Before Process there are no rows, so the report button only shows a message.
    window.reportButton()->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"ไม่มีข้อมูลรายงาน..."}));
    window.processButton()->click();
    ASSERT_EQ(RowCount(window.list()), 3);
    EXPECT_EQ(CellText(window.list(), 0, 1), QStringLiteral("บริการ")) << "by name first";
    for (int column : {3, 4, 5})
        EXPECT_EQ(CellText(window.list(), 0, column), QStringLiteral("0.00"));
    // Sort button 1 switches the list to code order.
    window.sortChoice()->button(1)->click();
    EXPECT_EQ(CellText(window.list(), 0, 0), QStringLiteral("1zx952"));

    // The chart waits for the rows to show, then draws the products that moved most (what moved
    // nothing is left out), most first, whichever order the list has.
    EXPECT_TRUE(window.chart()->spec().isEmpty());
    // The chart is drawn only once queued events run, which is why its spec was still empty above.
    QCoreApplication::processEvents();
    const ChartSpec &chart = window.chart()->spec();
    // N-0 moved nothing and is left out; 1zx952's 5 in comes before P-1's 3.23456 in. Set 0 holds
    // the in values and set 1 the out values.
    EXPECT_EQ(chart.categories, QStringList({"1zx952", "P-1"}));
    ASSERT_EQ(chart.sets.size(), 2);
    EXPECT_EQ(chart.sets.at(0).values, QList<double>({5, 3.23456}));
    EXPECT_EQ(chart.sets.at(1).values, QList<double>({2, 1}));

    // The company name is read from the settings when the report is built, so it is set just
    // before the click.
    setSetting(QStringLiteral("OF_NAME"), QStringLiteral("ร้านทดสอบ"));
    window.reportButton()->click();
    ASSERT_EQ(OpenPreviews().size(), 1);
    const ReportDocument &page = OpenPreviews().first()->document();
    int charts = 0;
    for (const Page &printed : page.pages)
        charts += printed.count(QStringLiteral("chart"));
    EXPECT_EQ(charts, 1) << "the chart is printed with the report";
    EXPECT_EQ(TextsOf(page, QStringLiteral("company")), QStringList({"ร้านทดสอบ"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("number")), QStringList({"1", "2", "3"}));
    // The printed rows follow the code order chosen above, with two decimals, so 3.23456 prints as
    // 3.23.
    EXPECT_EQ(TextsOf(page, QStringLiteral("in")), QStringList({"5.00", "0.00", "3.23"}));
    // Deleting the previews here lets later OpenPreviews checks in this test count from zero.
    qDeleteAll(OpenPreviews());

    // The JSON command reads the same folder, and its numbers come back as doubles.
    const QJsonObject json = ReportJson(QStringLiteral("summary-analysis"), folder.folder(), {"--sort", "code"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("pro_no")), QVariantList({"1zx952", "N-0", "P-1"}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("out")), QVariantList({2.0, 0.0, 1.0}));
}

// Checks the per-product history of posted lines for one product or for all, in each sort, and its
// JSON command.
TEST_F(AnalysisTest, ItemAnalysisListsPostedLinesOfOneOrAllProducts)
{
    // A request gives the direction, whether a party is matched instead of a product, the optional
    // product or party, and the sort. The all-in case lists N-0's line although its stock is not
    // kept, omits the unposted 70, and sorts by quantity ascending: 1.23456 before 2.
    const struct
    {
        const char *name;
        LineHistoryRequest request;
        QStringList numbers;
    } cases[] = {
        // Both goods-in kinds, by the date key: January before February although "02/" sorts first.
        {"all in by date", {Direction::GoodsIn, false, std::nullopt, HistorySort::Date},
         {"RECV4000002", "RECV4000002", "RECV3000001", "RECV3000001"}},
        {"one in", {Direction::GoodsIn, false, QStringLiteral("P-1"), HistorySort::Date}, {"RECV4000002", "RECV3000001"}},
        {"one in by quantity", {Direction::GoodsIn, false, QStringLiteral("P-1"), HistorySort::Quantity},
         {"RECV3000001", "RECV4000002"}},
        {"all out", {Direction::GoodsOut, false, std::nullopt, HistorySort::Number}, {"ISSU1000001", "ISSU2000002"}},
        {"the old sentinel is a product like any other", {Direction::GoodsOut, false, QStringLiteral("1zx952"), HistorySort::Date},
         {"ISSU2000002"}},
        {"unknown product", {Direction::GoodsOut, false, QStringLiteral("X"), HistorySort::Date}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Column(history(c.request), "INV_NO"), c.numbers);
    }
    const QList<QVariantMap> p1 = history({Direction::GoodsIn, false, QStringLiteral("P-1"), HistorySort::Date});
    // Each quantity is rounded to four decimals before summing: 1.23456 becomes 1.2346, plus 2
    // gives 3.2346.
    EXPECT_DOUBLE_EQ(QuantityTotal(p1), 3.2346) << "1.23456 is rounded to 1.2346 before 2 is added";
    const QList<QVariantMap> byName = history({Direction::GoodsIn, false, std::nullopt, HistorySort::Name});
    // All four posted goods-in lines, sorted by name, with P-1's two lines together.
    EXPECT_EQ(Column(byName, "PRO_NAME"), QStringList({"บริการ", "ปากกา", "ปากกา", "ยางลบ"}));

    const QJsonObject json = ReportJson(QStringLiteral("item-analysis"), folder.folder(), {"--kind", "in", "--product", "P-1"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("inv_date")), QVariantList({"30/01/2551", "02/02/2551"}));
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("total")).toDouble(), 3.2346);
    const QJsonObject all = ReportJson(QStringLiteral("item-analysis"), folder.folder(), {"--kind", "out"});
    // Goods out of all products in date order: P-1 on the 15th before 1zx952 on the 16th.
    EXPECT_EQ(JsonColumn(all, QStringLiteral("pro_no")), QVariantList({"P-1", "1zx952"}));
}

// Checks the per-item window: choosing a product by name or by the search panel, and showing and
// printing the total only for one product.
TEST_F(AnalysisTest, ItemAnalysisWindowChoosesByNameOrPanelAndPrintsTheTotal)
{
    Trep_product window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("วิเคราะห์สินค้าที่นำเข้า"));
    EXPECT_FALSE(window.reportButton()->isEnabled());
    window.processButton()->click();
    // With the scope on one product and none chosen, Process only says nothing was found, yet it
    // enables the report button.
    EXPECT_EQ(dialogs.messages(), QStringList({"ไม่พบข้อมูลที่ค้นหา..."})) << "one product, none chosen";
    EXPECT_TRUE(window.reportButton()->isEnabled());

    dialogs.clear();
    // Enter completes a name beginning with the typed text to the product's full name and runs the
    // history for it at once.
    window.nameBox()->setText(QStringLiteral("ปาก"));
    emit window.nameBox()->returnPressed();
    EXPECT_EQ(window.nameBox()->text(), QStringLiteral("ปากกา"));
    EXPECT_EQ(window.chosen(), std::optional<QString>(QStringLiteral("P-1")));
    EXPECT_EQ(Column(window.rows(), "INV_DATE"), QStringList({"30/01/2551", "02/02/2551"}));
    EXPECT_TRUE(window.totalLabel()->isVisibleTo(&window));
    // The total 3.2346 is shown with two decimals.
    EXPECT_EQ(window.totalLabel()->text(), QStringLiteral("3.23"));

    window.reportButton()->click();
    ASSERT_EQ(OpenPreviews().size(), 1);
    EXPECT_EQ(TextsOf(OpenPreviews().first()->document(), QStringLiteral("title")), QStringList({"รายงาน "}));
    EXPECT_EQ(TextsOf(OpenPreviews().first()->document(), QStringLiteral("total")), QStringList({"3.23"}));
    qDeleteAll(OpenPreviews());

    // The search panel finds a code by its beginning; "กลับ" takes that product.
    window.searchButton()->click();
    ASSERT_TRUE(window.searchPanel()->isVisibleTo(&window));
    // The panel matches "1z" as the beginning of code 1zx952; its only posted goods-in line is the
    // 5 in RECV4000002.
    window.searchPanel()->textBox()->setText(QStringLiteral("1z"));
    emit window.searchPanel()->textBox()->returnPressed();
    window.searchPanel()->closeButton()->click();
    EXPECT_FALSE(window.searchPanel()->isVisibleTo(&window));
    EXPECT_EQ(window.nameBox()->text(), QStringLiteral("ยางลบ"));
    EXPECT_EQ(Column(window.rows(), "INV_NO"), QStringList({"RECV4000002"}));

    // Goods out of all products: the total is not shown, the name box is read-only.
    window.directionChoice()->button(1)->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("รายงานสินค้าที่จำหน่าย  "));
    window.scopeChoice()->button(0)->click();
    EXPECT_TRUE(window.nameBox()->isReadOnly());
    EXPECT_FALSE(window.searchButton()->isEnabled());
    EXPECT_EQ(Column(window.rows(), "PRO_NO"), QStringList({"P-1", "1zx952"}));
    EXPECT_FALSE(window.totalLabel()->isVisibleTo(&window));
    window.reportButton()->click();
    ASSERT_EQ(OpenPreviews().size(), 1);
    EXPECT_TRUE(TextsOf(OpenPreviews().first()->document(), QStringLiteral("total")).isEmpty());
    qDeleteAll(OpenPreviews());
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'\n').toStdString();
}

// Checks that the party history matches the party name as written on each document header, not the
// register's spelling.
TEST_F(AnalysisTest, PartyHistoryFiltersByTheNameWrittenOnTheHeader)
{
    // The true flag makes the optional value a party name matched against the header's CUST_NAME.
    const auto out = [this](const std::optional<QString> &party) {
        return Column(history({Direction::GoodsOut, true, party, HistorySort::Date}), "INV_NO");
    };
    // The match is on the whole header text, so the register's shorter spelling finds nothing.
    EXPECT_EQ(out(QStringLiteral("ฝ่ายขาย")), QStringList()) << "the register's spelling is not the header's";
    EXPECT_EQ(out(QStringLiteral("ฝ่ายขาย สาขา 2")), QStringList({"ISSU2000002"}));
    EXPECT_EQ(out(std::nullopt), QStringList({"ISSU1000001", "ISSU2000002"})) << "a party named 1zx952 belongs to all";
    EXPECT_EQ(out(QStringLiteral("1zx952")), QStringList({"ISSU1000001"}));

    Trep_history_na window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" รายงานประวัติการนำเข้า โดยชื่อผู้นำเข้า  "));
    EXPECT_EQ(window.searchFrame()->title(), QStringLiteral("  ค้นหาชื่อผู้นำเข้า"));
    EXPECT_EQ(HeaderText(window.list(), 0), QStringLiteral("ชื่อผู้นำเข้า"));
    // "ร้าน" completes to the supplier, and the direction starts at goods in. Its four posted
    // lines total 1.2346 + 4 + 2 + 5 = 12.2346, shown as 12.23.
    window.nameBox()->setText(QStringLiteral("ร้าน"));
    emit window.nameBox()->returnPressed();
    EXPECT_EQ(window.chosen(), std::optional<QString>(QStringLiteral("ร้านเอ")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("รายงาน    "));
    EXPECT_EQ(window.rows().size(), 4);
    EXPECT_EQ(window.totalLabel()->text(), QStringLiteral("12.23"));

    // Switching to goods out reruns the history for the chosen supplier.
    window.directionChoice()->button(1)->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" รายงานประวัติการจำหน่าย โดยชื่อผู้เบิก "));
    EXPECT_EQ(HeaderText(window.list(), 0), QStringLiteral("ชื่อผู้เบิก"));
    EXPECT_EQ(dialogs.messages(), QStringList({"ไม่พบข้อมูลที่ค้นหา..."})) << "ร้านเอ issued nothing";
    window.scopeChoice()->button(0)->click();
    EXPECT_EQ(Column(window.rows(), "CUST_NAME"), QStringList({"1zx952", "ฝ่ายขาย สาขา 2"}));
    // For all parties the total is greyed out rather than hidden, unlike in the per-item window.
    EXPECT_FALSE(window.totalLabel()->isEnabled()) << "greyed out for all parties";
    window.sortChoice()->button(3)->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("รายงานขาย  "));
    window.reportButton()->click();
    ASSERT_EQ(OpenPreviews().size(), 1);
    const ReportDocument &page = OpenPreviews().first()->document();
    EXPECT_EQ(TextsOf(page, QStringLiteral("title")), QStringList({"ประวัติการจำหน่าย "}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("heading_first")), QStringList({"ชื่อผู้เบิก"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("first")), QStringList({"1zx952", "ฝ่ายขาย สาขา 2"}));
    qDeleteAll(OpenPreviews());

    const QJsonObject json = ReportJson(QStringLiteral("party-history"), folder.folder(), {"--kind", "out", "--party", "1zx952"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("inv_no")), QVariantList({"ISSU1000001"}));
    // ISSU1000001's one line has a quantity of 1, so the JSON total is 1.
    EXPECT_EQ(json.value(QStringLiteral("total")).toDouble(), 1);
}

// Checks that Enter with text matching no entry takes the current entry of the look-up list
// instead.
TEST_F(AnalysisTest, EnterWithoutAMatchTakesTheLookUpListsCurrentEntry)
{
    // A look-up list that never moved stands on its first row (by code: 1zx952, then N-0, P-1).
    Trep_product items;
    items.nameBox()->setText(QStringLiteral("zzz"));
    emit items.nameBox()->returnPressed();
    EXPECT_EQ(items.nameBox()->text(), QStringLiteral("ยางลบ"));
    EXPECT_EQ(items.chosen(), std::optional<QString>(QStringLiteral("1zx952")));
    EXPECT_EQ(Column(items.rows(), "INV_NO"), QStringList({"RECV4000002"}));

    // A product found by its name becomes the list's current entry: the next miss keeps it, and
    // the name box shows it again instead of the typed text.
    items.nameBox()->setText(QStringLiteral("ปาก"));
    emit items.nameBox()->returnPressed();
    items.nameBox()->setText(QStringLiteral("zzz"));
    emit items.nameBox()->returnPressed();
    EXPECT_EQ(items.nameBox()->text(), QStringLiteral("ปากกา"));
    // Both posted goods-in lines of P-1, from RECV4000002 and RECV3000001.
    EXPECT_EQ(Column(items.rows(), "PRO_NO"), QStringList({"P-1", "P-1"}));

    // The party history, goods out: the requisitioners' list is read again and stands on C1.
    Trep_history_na parties;
    // Going to goods out reloads the list from the customers, where the first by code is C1, named
    // 1zx952.
    parties.directionChoice()->button(1)->click();
    parties.nameBox()->setText(QStringLiteral("zzz"));
    emit parties.nameBox()->returnPressed();
    EXPECT_EQ(parties.nameBox()->text(), QStringLiteral("1zx952"));
    EXPECT_EQ(parties.chosen(), std::optional<QString>(QStringLiteral("1zx952")));
    EXPECT_EQ(Column(parties.rows(), "INV_NO"), QStringList({"ISSU1000001"}));
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'\n').toStdString();
}

// Checks that the party search panel takes a party on Enter or on a click and hands the focus to
// its close button.
TEST_F(AnalysisTest, PartySearchPanelTakesThePartyOnEnterAndSendsTheFocusBack)
{
    Trep_history_na window;
    // Showing and activating the window lets the hasFocus checks below see real focus.
    window.show();
    QApplication::setActiveWindow(&window);
    window.directionChoice()->button(1)->click(); // requisitioners: C1 "1zx952", C2 "ฝ่ายขาย"
    window.searchButton()->click();
    SearchPanel *panel = window.searchPanel();
    ASSERT_TRUE(panel->findChild<QGroupBox *>());
    EXPECT_EQ(panel->findChild<QGroupBox *>()->title(), QStringLiteral("  โดย    "));

    panel->textBox()->setText(QStringLiteral("C2"));
    // keyClick sends a real key event through the box, unlike the emitted returnPressed signals in
    // the tests above.
    QTest::keyClick(panel->textBox(), Qt::Key_Return);
    EXPECT_EQ(window.chosen(), std::optional<QString>(QStringLiteral("ฝ่ายขาย")));
    EXPECT_EQ(window.nameBox()->text(), QStringLiteral("ฝ่ายขาย")) << "the name box names the chosen party";
    EXPECT_TRUE(panel->closeButton()->hasFocus());

    // A click in the list takes the party's code into the text and sends the focus back as well.
    panel->textBox()->setFocus();
    // Clicks the centre of row 0, which is C1, in the panel's list.
    const QRect first = panel->list()->visualRect(panel->list()->model()->index(0, 0));
    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(panel->text(), QStringLiteral("C1"));
    EXPECT_TRUE(panel->closeButton()->hasFocus());

    // "C1" begins no name: "กลับ" takes the clicked party, the current one.
    panel->closeButton()->click();
    EXPECT_EQ(window.nameBox()->text(), QStringLiteral("1zx952"));
    EXPECT_EQ(Column(window.rows(), "INV_NO"), QStringList({"ISSU1000001"}));
}

// Checks that both history windows keep their lines on one tab and that the status line follows
// the scope.
TEST_F(AnalysisTest, LinesSitOnTheirPageAndTheStatusLineFollowsTheScope)
{
    Trep_product items;
    Trep_history_na parties;
    // Both windows share the LineHistoryWindow base, so one loop checks both.
    for (LineHistoryWindow *window : {static_cast<LineHistoryWindow *>(&items), static_cast<LineHistoryWindow *>(&parties)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const auto *pages = window->findChild<QTabWidget *>();
        EXPECT_EQ(pages ? pages->count() : 0, 1);
        EXPECT_EQ(pages ? pages->tabText(0) : QString(), QStringLiteral("สินค้าที่ขายได้"));
        EXPECT_EQ(pages ? pages->widget(0) : nullptr, window->list());
        ASSERT_TRUE(TotalCaption(*window));
        EXPECT_TRUE(TotalCaption(*window)->isVisibleTo(window)) << "one is the starting scope";
        // Each window is switched to all at the end of its turn, and the results are checked after
        // the loop.
        window->scopeChoice()->button(0)->click();
    }
    // All products: the status line goes, its caption with it; all parties: it is greyed out.
    EXPECT_FALSE(TotalCaption(items)->isVisibleTo(&items));
    EXPECT_TRUE(TotalCaption(parties)->isVisibleTo(&parties));
    EXPECT_FALSE(TotalCaption(parties)->isEnabled());
    items.scopeChoice()->button(1)->click();
    EXPECT_TRUE(TotalCaption(items)->isVisibleTo(&items));

    // While the party history sorts its lines again the caption says it is working.
    QStringList captions;
    // Records every title change, so the working caption and the caption restored after it are
    // both caught.
    QObject::connect(&parties, &QWidget::windowTitleChanged, [&captions](const QString &title) { captions.append(title); });
    parties.sortChoice()->button(2)->click();
    EXPECT_EQ(captions, QStringList({"รายงานขาย     ...กำลังประมวลผล...", "รายงานขาย  "}));
}

// Checks that a failing history query shows one error dialog, no other message and no rows.
TEST_F(AnalysisTest, AQueryThatFailsShowsItsErrorAlone)
{
    QSqlQuery drop(db());
    // Dropping order1 makes the query run by the scope click fail.
    ASSERT_TRUE(drop.exec(QStringLiteral("drop table order1")));
    for (bool byParty : {false, true}) {
        SCOPED_TRACE(byParty ? "party history" : "per-item analysis");
        dialogs.clear();
        // Each window is deleted at the end of its turn, before the next one is built.
        std::unique_ptr<LineHistoryWindow> window;
        if (byParty)
            window = std::make_unique<Trep_history_na>();
        else
            window = std::make_unique<Trep_product>();
        window->scopeChoice()->button(0)->click();
        EXPECT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
        EXPECT_TRUE(window->rows().isEmpty());
    }
}

// Forty lines of 1 to 40 booked to one project over two months, a line of another project.
class ProjectTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        QString error;
        // PJ3 shares PJ1's name, so a lookup by name must pick the first project of that name.
        for (const auto &[number, name] : {std::pair{"PJ1", "อาคาร เอ"}, std::pair{"PJ2", "อาคาร บี"}, std::pair{"PJ3", "อาคาร เอ"}}) {
            ASSERT_TRUE(InsertFullRow(db(), QStringLiteral("project"),
                                      {{QStringLiteral("PROJ_NO"), QString::fromLatin1(number)},
                                       {QStringLiteral("PROJ_NAME"), QString::fromUtf8(name)}},
                                      &error))
                << error.toStdString();
        }
        for (int i = 1; i <= 40; ++i) {
            addDocument(QStringLiteral("ISSU1%1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("%1/%2/2551").arg((i - 1) % 28 + 1, 2, 10, QLatin1Char('0')).arg(QLatin1String(i <= 28 ? "01" : "02")),
                        {{{"PRO_NO", "P-1"}, {"PRO_NAME", "ปูน"}, {"PRO_QTY", double(i)}, {"FOR_PROJ", "PJ1"},
                          {"STK_POST", i == 2 ? 0.0 : 1.0}}});
        }
        // PJ9 is not in the project register.
        addDocument(QStringLiteral("ISSU1000099"), QStringLiteral("05/01/2551"),
                    {{{"PRO_NO", "P-2"}, {"PRO_QTY", 7.0}, {"FOR_PROJ", "PJ9"}}});
    }

    FakeDialogs dialogs;
};

// Checks project requisitions over a date range, a running quantity total in each page footer, and
// the JSON command.
TEST_F(ProjectTest, RequisitionsOfARangeWithTheRunningQuantityInEachFooter)
{
    QList<ProjectChoice> choices;
    QString error;
    ASSERT_TRUE(ReadProjectChoices(db(), &choices, &error)) << error.toStdString();
    // The choices come from the projects the lines are booked to, PJ1 and PJ9, not from the
    // register, so PJ2 and PJ3 are absent.
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices.at(0).name, QStringLiteral("อาคาร เอ"));
    EXPECT_EQ(choices.at(1).name, QString()) << "PJ9 is not in the register";
    QString number;
    ASSERT_TRUE(ProjectNumberOfName(db(), QStringLiteral("อาคาร เอ"), &number, &error));
    EXPECT_EQ(number, QStringLiteral("PJ1")) << "the first project of that name";

    QList<QVariantMap> rows;
    ASSERT_TRUE(RunProjectRequisitions(db(), number, QStringLiteral("01/01/2551"), QStringLiteral("29/02/2551"), &rows, &error));
    ASSERT_EQ(rows.size(), 40) << "posted or not";
    EXPECT_EQ(rows.at(28).value(QStringLiteral("INV_DATE")).toString(), QStringLiteral("01/02/2551"));
    const ReportDocument document = LayoutReport(ProjectRequisitionReport(rows, number, QStringLiteral("อาคาร เอ")));
    ASSERT_GE(document.pages.size(), 2);
    const QStringList footers = TextsOf(document, QStringLiteral("running_total"));
    int onFirstPage = int(document.pages.first().findAll(QStringLiteral("inv_no")).size());
    int onSecondPage = int(document.pages.at(1).findAll(QStringLiteral("inv_no")).size());
    // With line i carrying quantity i, the first k lines total k(k + 1) / 2; for k = 20 that is
    // 210.
    const auto sumTo = [](int n) { return n * (n + 1) / 2; };
    EXPECT_EQ(footers.at(0), QStringLiteral("%1.00").arg(sumTo(onFirstPage)));
    EXPECT_EQ(footers.at(1), FormatMask(sumTo(onFirstPage + onSecondPage), QStringLiteral("##,###,##0.00")))
        << "page 2 carries pages 1 and 2";
    EXPECT_EQ(TextsOf(document, QStringLiteral("project")).first(), QStringLiteral("รหัส PJ1   ชื่อโครงการ อาคาร เอ"));

    // A from date after the to date gives no rows and no error.
    ASSERT_TRUE(RunProjectRequisitions(db(), number, QStringLiteral("29/02/2551"), QStringLiteral("01/01/2551"), &rows, &error));
    EXPECT_TRUE(rows.isEmpty()) << "from after to";

    const QJsonObject json = ReportJson(QStringLiteral("project-requisitions"), folder.folder(),
                                        {"--project", "อาคาร เอ", "--from", "01/02/2551", "--to", "29/02/2551"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("pro_qty")).size(), 12);
    EXPECT_EQ(json.value(QStringLiteral("total")).toDouble(), sumTo(40) - sumTo(28));
}

// Checks that the project window shows its report button only when the range has rows.
TEST_F(ProjectTest, WindowShowsTheReportButtonOnlyWithRows)
{
    Shared().ProjectReportMode = QStringLiteral("2");
    TrProject window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" รายการเบิกเพื่อใช้ในโครงการ"));
    EXPECT_EQ(window.projectBox()->currentText(), QStringLiteral("อาคาร เอ"));
    EXPECT_EQ(window.fromPicker()->date(), QDate::currentDate());
    window.fromPicker()->setDate(QDate(2008, 2, 29));
    window.toPicker()->choose(QDate(2008, 1, 1));
    EXPECT_EQ(RowCount(window.list()), 0);
    EXPECT_FALSE(window.reportButton()->isVisibleTo(&window));
    window.fromPicker()->choose(QDate(2008, 1, 1));
    window.toPicker()->choose(QDate(2008, 1, 31));
    EXPECT_EQ(RowCount(window.list()), 28);
    EXPECT_TRUE(window.reportButton()->isVisibleTo(&window));
    window.reportButton()->click();
    ASSERT_EQ(OpenPreviews().size(), 1);
    EXPECT_EQ(TextsOf(OpenPreviews().first()->document(), QStringLiteral("title")).first(),
              QStringLiteral("รายการเบิกเพื่อใช้ในโครงการ"));
    qDeleteAll(OpenPreviews());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
}

// Checks that lines booked to no project give one empty choice, listed first and chosen by
// default.
TEST_F(ProjectTest, LinesOfNoProjectGiveOneEmptyEntryFirst)
{
    // Lines booked to no project: an empty number and a null one.
    addDocument(QStringLiteral("ISSU1000100"), QStringLiteral("05/01/2551"),
                {{{"PRO_NO", "P-3"}, {"PRO_QTY", 1.0}, {"FOR_PROJ", ""}}, {{"PRO_NO", "P-3"}, {"PRO_QTY", 2.0}, {"FOR_PROJ", NullText()}}});
    QList<ProjectChoice> choices;
    QString error;
    ASSERT_TRUE(ReadProjectChoices(db(), &choices, &error)) << error.toStdString();
    QStringList numbers, names;
    for (const ProjectChoice &choice : std::as_const(choices)) {
        numbers.append(choice.number);
        names.append(choice.name);
    }
    EXPECT_EQ(numbers, QStringList({"", "PJ1", "PJ9"}));
    EXPECT_EQ(names, QStringList({"", "อาคาร เอ", ""}));

    Shared().ProjectReportMode = QStringLiteral("2");
    TrProject window;
    QStringList entries;
    for (int i = 0; i < window.projectBox()->count(); ++i)
        entries.append(window.projectBox()->itemText(i));
    EXPECT_EQ(entries, QStringList({"", "อาคาร เอ", ""}));
    EXPECT_EQ(window.projectBox()->currentIndex(), 0) << "the first entry is chosen";
    // The empty entry looks for a single blank, which no line carries.
    window.fromPicker()->setDate(QDate(2008, 1, 1));
    window.toPicker()->choose(QDate(2008, 1, 31));
    // No rows and no dialog at all, unlike the per-item window's nothing-found message.
    EXPECT_EQ(RowCount(window.list()), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
}

} // namespace
