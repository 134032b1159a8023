#include "reports_fixture.h"

#include "db/on_order.h"
#include "report/report_layout.h"
#include "report/report_preview.h"
#include "reports/expiry_window.h"
#include "reports/product_list_layouts.h"
#include "reports/product_lists.h"
#include "reports/reorder_window.h"
#include "ui/date_picker.h"
#include "ui/fake_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QTableWidget>

namespace {

QVariantMap Product(const char *code, double total, double reorder, const QVariant &expire = QStringLiteral(""))
{
    return {{QStringLiteral("PRO_NO"), QString::fromLatin1(code)},
            {QStringLiteral("PRO_NAME"), QStringLiteral("สินค้า %1").arg(QLatin1String(code))},
            {QStringLiteral("PRO_TOTAL"), total},
            {QStringLiteral("PRO_RORDER"), reorder},
            {QStringLiteral("EXPIRE"), expire}};
}

QVariantMap Line(const char *code, double quantity, double post)
{
    return {{QStringLiteral("PRO_NO"), QString::fromLatin1(code)}, {QStringLiteral("PRO_QTY"), quantity},
            {QStringLiteral("STK_POST"), post}};
}

QStringList Codes(const QList<QVariantMap> &rows)
{
    QStringList codes;
    for (const QVariantMap &row : rows)
        codes.append(row.value(QStringLiteral("PRO_NO")).toString());
    return codes;
}

ReportPreview *TakePreview()
{
    const QList<ReportPreview *> previews = OpenPreviews();
    return previews.isEmpty() ? nullptr : previews.first();
}

class ProductListsTest : public ReportsTest
{
protected:
    FakeDialogs dialogs;
};

// PRO_TOTAL 10, posted goods in 5 and goods out 12: 3 on hand, below a point of 4, not of 3. An
// unposted goods-out line and purchase orders never count; lines in another letter case do.
class ReorderTest : public ProductListsTest
{
protected:
    void SetUp() override
    {
        ProductListsTest::SetUp();
        addProduct(Product("B-4", 10, 4));
        addProduct(Product("A-3", 10, 3));
        addProduct(Product("ABC", 0, 1));
        for (const char *code : {"A-3", "B-4"}) {
            addDocument(QStringLiteral("RECV3%1").arg(QLatin1String(code) == QLatin1String("A-3") ? 1 : 2, 6, 10, QLatin1Char('0')),
                        QStringLiteral("01/02/2551"), {Line(code, 5, 2)});
            addDocument(QStringLiteral("ISSU1%1").arg(QLatin1String(code) == QLatin1String("A-3") ? 1 : 2, 6, 10, QLatin1Char('0')),
                        QStringLiteral("02/02/2551"), {Line(code, 12, 1), Line(code, 50, 0)});
        }
        addDocument(QStringLiteral("TORD5000001"), QStringLiteral("03/02/2551"), {Line("A-3", 100, 6)});
        addDocument(QStringLiteral("RECV3000009"), QStringLiteral("03/02/2551"), {Line("abc", 2, 2)});
    }
};

TEST_F(ReorderTest, ListsWhatIsBelowItsPointWithTheStockOnHand)
{
    PostedSumsLookup sums;
    ReorderList list;
    QString error;
    ASSERT_TRUE(sums.load(db(), &error)) << error.toStdString();
    ASSERT_TRUE(ReadReorderList(db(), sums, ReorderSort::Code, &list, &error)) << error.toStdString();
    EXPECT_EQ(list.productCount, 3);
    EXPECT_EQ(Codes(list.rows), QStringList({"B-4"}));
    ASSERT_EQ(list.rows.size(), 1);
    EXPECT_EQ(list.rows.first().value(QStringLiteral("ON_HAND")).toDouble(), 3);

    const ReportDocument page = LayoutReport(ReorderReport(list.rows));
    EXPECT_EQ(TextsOf(page, QStringLiteral("title")), QStringList({"รายงานสินค้าถึงจุดต้องนำเข้า"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("third")), QStringList({"4"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("on_hand")), QStringList({"3"}));

    // The lower-case lines of ABC count for it (2 on hand is not below 1).
    EXPECT_EQ(sums.find(QStringLiteral("ABC")).in, 2);
    EXPECT_EQ(sums.find(QStringLiteral("abc")).in, 2);

    const QJsonObject json = ReportJson(QStringLiteral("reorder"), folder.folder(), {});
    EXPECT_EQ(json.value(QStringLiteral("products")).toInt(), 3);
    EXPECT_EQ(JsonColumn(json, QStringLiteral("pro_no")), QVariantList({"B-4"}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("on_hand")), QVariantList({3.0}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("pro_rorder")), QVariantList({4.0}));
}

// A code the lines do not carry as it is takes the sums of the first code (in code order) that
// differs from it only in letter case, whichever case it is written in itself.
TEST_F(ProductListsTest, PostedSumsOfACodeInAnotherLetterCase)
{
    addDocument(QStringLiteral("RECV3000001"), QStringLiteral("01/02/2551"), {Line("aB1", 2, 2), Line("Ab1", 1, 2), Line("XY", 4, 2)});
    PostedSumsLookup sums;
    QString error;
    ASSERT_TRUE(sums.load(db(), &error)) << error.toStdString();
    const struct
    {
        const char *code;
        double in;
    } cases[] = {
        {"Ab1", 1}, {"aB1", 2}, {"AB1", 1}, {"ab1", 1}, {"XY", 4}, {"xy", 4}, {"xY", 4}, {"Q9", 0}, {"q9", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sums.find(QString::fromLatin1(c.code)).in, c.in) << c.code;
}

// What is on order counts by default (at or below the point), the stock on hand alone (below the
// point) on request; each product is a case.
TEST_F(ProductListsTest, ReorderNetsWhatIsOnOrder)
{
    const struct
    {
        const char *code;
        double opening;
        double point;
        double ordered;  // on an open purchase order
        double received; // of it, against that order
        double onOrder;
        bool netted;  // listed counting what is on order
        bool balance; // listed on the stock on hand alone
    } cases[] = {
        {"AT-POINT", 5, 5, 0, 0, 0, true, false},
        {"ORDERED", 2, 5, 4, 0, 4, false, true},
        {"PART-IN", 2, 5, 4, 3, 1, false, false},
        {"SHORT", 1, 5, 2, 0, 2, true, true},
        {"NO-POINT", 0, 0, 0, 0, 0, false, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        addProduct(Product(c.code, c.opening, c.point));
        ++n;
        if (c.ordered > 0) {
            const QString order = QStringLiteral("TORD5%1").arg(n, 6, 10, QLatin1Char('0'));
            addDocument(order, QStringLiteral("01/02/2551"), {Line(c.code, c.ordered, 6)});
            if (c.received > 0)
                addDocument(QStringLiteral("RECV3%1").arg(n, 6, 10, QLatin1Char('0')), QStringLiteral("02/02/2551"),
                            {Line(c.code, c.received, 2)}, {{QStringLiteral("RET_NO"), order}});
        }
    }
    // A closed order is not on order.
    addDocument(QStringLiteral("TORD5000099"), QStringLiteral("01/02/2551"), {Line("SHORT", 50, 6)},
                {{QStringLiteral("FG_END"), QStringLiteral("2")}});

    PostedSumsLookup sums;
    QHash<QString, double> onOrder;
    QString error;
    ASSERT_TRUE(sums.load(db(), &error)) << error.toStdString();
    ASSERT_TRUE(OnOrderQuery(db()).all(&onOrder, &error)) << error.toStdString();
    ReorderList netted, balance;
    ASSERT_TRUE(ReadReorderList(db(), sums, ReorderSort::Code, &netted, &error, &onOrder)) << error.toStdString();
    ASSERT_TRUE(ReadReorderList(db(), sums, ReorderSort::Code, &balance, &error)) << error.toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_DOUBLE_EQ(onOrder.value(QString::fromLatin1(c.code)), c.onOrder);
        EXPECT_EQ(Codes(netted.rows).contains(QString::fromLatin1(c.code)), c.netted);
        EXPECT_EQ(Codes(balance.rows).contains(QString::fromLatin1(c.code)), c.balance);
    }
    const QList<QVariantMap> &rows = netted.rows;
    const auto shortRow = std::find_if(rows.cbegin(), rows.cend(), [](const QVariantMap &row) {
        return row.value(QStringLiteral("PRO_NO")) == QStringLiteral("SHORT");
    });
    ASSERT_NE(shortRow, rows.cend());
    EXPECT_EQ(shortRow->value(QStringLiteral("ON_ORDER")).toDouble(), 2);
    EXPECT_EQ(shortRow->value(QStringLiteral("ON_HAND")).toDouble(), 1);

    // Both figures printed, and the same lists from the command.
    const ReportDocument page = LayoutReport(ReorderReport(netted.rows, true));
    EXPECT_EQ(TextsOf(page, QStringLiteral("heading_on_order")), QStringList({"ค้างรับ"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("on_order")), QStringList({"0", "2"}));
    EXPECT_EQ(JsonColumn(ReportJson(QStringLiteral("reorder"), folder.folder(), {}), QStringLiteral("pro_no")),
              QVariantList({"AT-POINT", "SHORT"}));
    EXPECT_EQ(JsonColumn(ReportJson(QStringLiteral("reorder"), folder.folder(), {QStringLiteral("--rule"), QStringLiteral("balance")}),
                         QStringLiteral("pro_no")),
              QVariantList({"ORDERED", "SHORT"}));
}

// The list as the window and the command read it (the engine nets what is on order and leaves out
// the products well above their point) holds the same rows, in the same order, with the same
// figures as the list netted in the program from OnOrderQuery's figures, under both rules and in
// both orders; every row carries what is on order, whichever rule lists it. Each product is a case.
TEST_F(ProductListsTest, ReorderListNettedByTheEngineIsTheListNettedInTheProgram)
{
    const struct
    {
        const char *code;
        const char *name; // the name order differs from the code order
        double opening;
        double point;
        double in;       // posted goods in
        double out;      // posted goods out
        double ordered;  // on an open purchase order
        double received; // of it, against that order (posted goods in as well)
        double onOrder;
        bool netted;  // listed counting what is on order
        bool balance; // listed on the stock on hand alone
    } cases[] = {
        {"AT-POINT", "ฉ", 5, 5, 0, 0, 0, 0, 0, true, false},
        {"ORDERED", "ข", 2, 5, 0, 0, 4, 0, 4, false, true},
        {"SHORT", "ก", 1, 5, 0, 0, 2, 0, 2, true, true},
        {"PART-IN", "ค", 2, 6, 0, 0, 4, 3, 1, true, true},
        {"WELL", "ง", 40, 5, 0, 0, 0, 0, 0, false, false},
        {"HIGH-OUT", "จ", 40, 5, 10, 20, 0, 0, 0, false, false},
        {"NEGATIVE", "ช", 0, 0, 0, 3, 0, 0, 0, true, true},      // no point: below 0
        {"NEG-COVERED", "ซ", 0, 0, 0, 3, 5, 0, 5, false, true}, // no point, what is on order lifts it
        {"NEG-POINT", "ฌ", 0, -2, 0, 1, 0, 0, 0, true, false},  // a point below 0 counts as none
        {"FRACTION", "ญ", 0.1, 0.3, 0.2, 0, 0, 0, 0, false, false}, // 0.1 + 0.2 is a hair above 0.3
        {"FRACTION-AT", "ฎ", 0.3, 0.3, 0, 0, 0, 0, 0, true, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        QVariantMap product = Product(c.code, c.opening, c.point);
        product.insert(QStringLiteral("PRO_NAME"), QStringLiteral("%1 สินค้า").arg(QString::fromUtf8(c.name)));
        addProduct(product);
        ++n;
        if (c.in > 0)
            addDocument(QStringLiteral("RECV3%1").arg(n, 6, 10, QLatin1Char('0')), QStringLiteral("01/02/2551"), {Line(c.code, c.in, 2)});
        if (c.out > 0)
            addDocument(QStringLiteral("ISSU1%1").arg(n, 6, 10, QLatin1Char('0')), QStringLiteral("01/02/2551"), {Line(c.code, c.out, 1)});
        if (c.ordered > 0) {
            const QString order = QStringLiteral("TORD5%1").arg(n, 6, 10, QLatin1Char('0'));
            addDocument(order, QStringLiteral("01/02/2551"), {Line(c.code, c.ordered, 6)});
            if (c.received > 0)
                addDocument(QStringLiteral("RECV3%1").arg(n + 100, 6, 10, QLatin1Char('0')), QStringLiteral("02/02/2551"),
                            {Line(c.code, c.received, 2)}, {{QStringLiteral("RET_NO"), order}});
        }
    }
    // A closed order is not on order; the lines of a code in another letter case are the sums of a
    // product that has no totals row of its own (2 - 4 on hand, listed by both rules, or 50 in).
    addDocument(QStringLiteral("TORD5000099"), QStringLiteral("01/02/2551"), {Line("SHORT", 50, 6)},
                {{QStringLiteral("FG_END"), QStringLiteral("2")}});
    addProduct(Product("FOLD", 2, 1));
    addProduct(Product("FOLD-IN", 0, 3));
    addDocument(QStringLiteral("ISSU1000099"), QStringLiteral("01/02/2551"), {Line("fold", 4, 1)});
    addDocument(QStringLiteral("RECV3000099"), QStringLiteral("01/02/2551"), {Line("fold-in", 50, 2)});

    PostedSumsLookup sums;
    QHash<QString, double> onOrder;
    QString error;
    ASSERT_TRUE(sums.load(db(), &error)) << error.toStdString();
    ASSERT_TRUE(OnOrderQuery(db()).all(&onOrder, &error)) << error.toStdString();
    for (const ReorderSort sort : {ReorderSort::Code, ReorderSort::Name}) {
        for (const ReorderRule rule : {ReorderRule::OnOrder, ReorderRule::Balance}) {
            SCOPED_TRACE(testing::Message() << "sort " << int(sort) << ", rule " << int(rule));
            ReorderList engine, program;
            ASSERT_TRUE(ReadReorderList(db(), sums, sort, rule, &engine, &error)) << error.toStdString();
            ASSERT_TRUE(ReadReorderList(db(), sums, sort, &program, &error, rule == ReorderRule::OnOrder ? &onOrder : nullptr))
                << error.toStdString();
            QList<QVariantMap> expected = program.rows;
            for (QVariantMap &row : expected)
                row.insert(QStringLiteral("ON_ORDER"), onOrder.value(row.value(QStringLiteral("PRO_NO")).toString()));
            EXPECT_EQ(engine.productCount, 13);
            EXPECT_EQ(engine.rows, expected);
            const QStringList codes = Codes(engine.rows);
            for (const auto &c : cases) {
                SCOPED_TRACE(c.code);
                const QString code = QString::fromLatin1(c.code);
                EXPECT_EQ(codes.contains(code), rule == ReorderRule::OnOrder ? c.netted : c.balance);
                if (codes.contains(code))
                    EXPECT_EQ(engine.rows.at(codes.indexOf(code)).value(QStringLiteral("ON_ORDER")).toDouble(), c.onOrder);
            }
            EXPECT_TRUE(codes.contains(QStringLiteral("FOLD")));
            EXPECT_FALSE(codes.contains(QStringLiteral("FOLD-IN")));
        }
    }

    // The command lists what is on order under either rule.
    EXPECT_EQ(JsonColumn(ReportJson(QStringLiteral("reorder"), folder.folder(), {QStringLiteral("--rule"), QStringLiteral("balance")}),
                         QStringLiteral("on_order")),
              QVariantList({0.0, 5.0, 0.0, 4.0, 1.0, 2.0}));
}

TEST_F(ReorderTest, WindowPrintsTheListOrSaysTheRegisterIsEmpty)
{
    TPoint window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" รายงานสินค้าถึงจุดสั่งซื้อ"));
    window.sortChoice()->button(1)->click();
    window.reportButton()->click();
    ReportPreview *preview = TakePreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(TextsOf(preview->document(), QStringLiteral("pro_no")), QStringList({"B-4"}));
    delete preview;

    // The register is what is checked: with products, none below its point, the page has headings only.
    addDocument(QStringLiteral("RECV3000010"), QStringLiteral("04/02/2551"), {Line("B-4", 10, 2)});
    TPoint reopened;
    reopened.reportButton()->click();
    preview = TakePreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(TextsOf(preview->document(), QStringLiteral("heading_pro_no")), QStringList({"รหัสสินค้า"}));
    EXPECT_TRUE(TextsOf(preview->document(), QStringLiteral("pro_no")).isEmpty());
    delete preview;
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
}

TEST_F(ProductListsTest, ReorderWindowWithoutProductsHasNothingToReport)
{
    TPoint window;
    window.reportButton()->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"ไม่มีข้อมูลรายงาน..."}));
    EXPECT_FALSE(TakePreview());
}

// Expiry dates around the turn of 2551/2552, an empty one and a null one.
class ExpiryTest : public ProductListsTest
{
protected:
    void SetUp() override
    {
        ProductListsTest::SetUp();
        addProduct(Product("E-1", 1, 0, QStringLiteral("31/12/2550")));
        addProduct(Product("E-2", 2, 0, QStringLiteral("01/01/2552")));
        addProduct(Product("E-3", 3, 0, QStringLiteral("31/12/2551")));
        addProduct(Product("E-4", 4, 0, QStringLiteral("")));  // empty, not null
        addProduct(Product("E-5", 5, 0, NullText()));
        addDocument(QStringLiteral("ISSU1000001"), QStringLiteral("02/02/2551"), {Line("E-3", 2, 1), Line("E-3", 9, 0)});
        addDocument(QStringLiteral("RECV3000001"), QStringLiteral("01/02/2551"), {Line("E-3", 10, 2)});
    }

    QList<QVariantMap> expired(const char *date, ExpirySort sort)
    {
        QList<QVariantMap> rows;
        QString error;
        EXPECT_TRUE(ReadExpiryList(db(), QString::fromLatin1(date), sort, &rows, &error)) << error.toStdString();
        return rows;
    }
};

TEST_F(ExpiryTest, ListsWhatExpiresByTheDateInEitherOrder)
{
    const struct
    {
        const char *date;
        ExpirySort sort;
        QStringList codes;
    } cases[] = {
        {"30/12/2550", ExpirySort::Name, {"E-4"}},
        {"31/12/2550", ExpirySort::Name, {"E-1", "E-4"}},
        {"31/12/2552", ExpirySort::Name, {"E-1", "E-2", "E-3", "E-4"}},
        {"31/12/2552", ExpirySort::Expiry, {"E-2", "E-3", "E-1", "E-4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(Codes(expired(c.date, c.sort)), c.codes);
    }
    const QList<QVariantMap> rows = expired("31/12/2552", ExpirySort::Expiry);
    EXPECT_EQ(rows.at(1).value(QStringLiteral("ON_HAND")).toDouble(), 11) << "3 + 10 in - 2 out; the unposted line does not count";

    const ReportDocument page = LayoutReport(ExpiryReport(rows));
    EXPECT_EQ(TextsOf(page, QStringLiteral("title")), QStringList({"รายงานทะเบียนสินค้าสิ้นอายุ"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("third")), QStringList({"01/01/2552", "31/12/2551", "31/12/2550", ""}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("on_hand")), QStringList({"2", "11", "1", "4"}));
    EXPECT_TRUE(page.pages.first().find(QStringLiteral("heading_third"))->font.underline);

    const QJsonObject json = ReportJson(QStringLiteral("expiry"), folder.folder(), {"--date", "31/12/2552", "--sort", "expiry"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("pro_no")), QVariantList({"E-2", "E-3", "E-1", "E-4"}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("on_hand")), QVariantList({2.0, 11.0, 1.0, 4.0}));
}

TEST_F(ExpiryTest, WindowListsOnCreationAndAgainOnEachChoice)
{
    TExpire window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" รายงานสินค้าสิ้นอายุ"));
    EXPECT_EQ(window.datePicker()->date(), QDate::currentDate());
    EXPECT_EQ(Codes(window.rows()), QStringList({"E-1", "E-2", "E-3", "E-4"})) << "all have expired by today";

    window.datePicker()->choose(QDate(2007, 12, 30));
    EXPECT_EQ(Codes(window.rows()), QStringList({"E-4"}));
    window.datePicker()->choose(QDate(2009, 12, 31));
    window.sortChoice()->button(1)->click();
    EXPECT_EQ(Codes(window.rows()), QStringList({"E-2", "E-3", "E-1", "E-4"}));
    ASSERT_EQ(window.list()->rowCount(), 4);
    EXPECT_EQ(window.list()->horizontalHeaderItem(3)->text(), QStringLiteral("จำนวนที่มีอยู่"));
    EXPECT_EQ(window.list()->item(1, 3)->text(), QStringLiteral("11"));

    window.reportButton()->click();
    ReportPreview *preview = TakePreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(TextsOf(preview->document(), QStringLiteral("pro_no")), QStringList({"E-2", "E-3", "E-1", "E-4"}));
    EXPECT_EQ(TextsOf(preview->document(), QStringLiteral("heading_on_hand")), QStringList({"จำนวนที่มี"}))
        << "the printed heading is the shorter one";
    delete preview;
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
}

TEST_F(ProductListsTest, ExpiryWindowWithNothingListedHasNothingToReport)
{
    TExpire window;
    window.reportButton()->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"ไม่มีข้อมูลรายงาน..."}));
}

} // namespace
