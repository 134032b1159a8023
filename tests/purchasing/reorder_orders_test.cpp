// Purchase orders made from the reorder list: suggested quantities, one order per supplier last
// received from, numbered as typed ones, and nothing made while a product has no supplier.
#include "documents_fixture.h"

#include "charts/chart_panel.h"
#include "db/on_order.h"
#include "documents/document_kind.h"
#include "purchasing/reorder_orders.h"
#include "reports/product_lists.h"
#include "reports/reorder_window.h"
#include "report/report_preview.h"
#include "ui/fake_dialogs.h"
#include "open_previews.h"
#include "run_larderon.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Adds a second supplier, S0002, and keeps goods-in and purchase-order stores open for the tests
// to post documents from either supplier.
class ReorderOrdersTest : public DocumentsFixture
{
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        insert(QStringLiteral("supply"), {{"CUST_NO", "S0002"}, {"CUST_NAME", QStringLiteral("ร้านสองพี่น้อง")}});
        goodsIn = openStore(GoodsInKind());
        orders = openStore(PurchaseOrderKind());
    }

    // A product with opening stock and a reorder point (PRO_RORDER), with CUT_STOCK set to "1".
    void product(const QString &code, double opening, double point)
    {
        insert(QStringLiteral("product"), {{"PRO_NO", code}, {"PRO_NAME", QStringLiteral("สินค้า ") + code},
                                           {"PRO_UNIT", QStringLiteral("ชิ้น")}, {"PRO_TOTAL", opening},
                                           {"PRO_RORDER", point}, {"CUT_STOCK", "1"}});
    }

    // A document of the store's kind from the supplier, dated date, with one line.
    QString document(StockDocumentStore &store, const QString &supplier, const QString &date, const QString &code, double quantity)
    {
        QVariantMap party, row;
        QString error;
        EXPECT_TRUE(store.readParty(false, supplier, &party, &error));
        EXPECT_TRUE(store.readProduct(false, code, &row, &error));
        QVariantMap header = store.newHeader();
        // The supplier's fields are copied into the header before the date and time are set.
        StockDocumentStore::takeParty(header, party, true);
        header.insert(QStringLiteral("INV_DATE"), date);
        header.insert(QStringLiteral("INV_TIME"), QStringLiteral("10:00:00"));
        LineEntry line = LineEntry::ofProduct(row);
        line.quantity = quantity;
        // "000001" is the first number of the kind; the store continues from the last number when
        // documents already exist.
        const StockWriteResult posted = store.postDocument(header, {line}, QStringLiteral("000001"));
        EXPECT_TRUE(posted.done()) << posted.error.toStdString();
        return posted.number;
    }

    // The window's pipeline step by step: posted sums, quantities on order per product, the
    // reorder list sorted by code, then the suggested lines. A failing step stops the chain and
    // its error is printed.
    QList<SuggestedLine> suggestions()
    {
        PostedSumsLookup sums;
        QHash<QString, double> onOrder;
        ReorderList list;
        QList<SuggestedLine> lines;
        QString error;
        EXPECT_TRUE(sums.load(db(), &error) && OnOrderQuery(db()).all(&onOrder, &error)
                    && ReadReorderList(db(), sums, ReorderSort::Code, &list, &error, &onOrder)
                    && SuggestPurchaseOrders(db(), list.rows, &lines, &error))
            << error.toStdString();
        return lines;
    }

    std::unique_ptr<StockDocumentStore> goodsIn;
    std::unique_ptr<StockDocumentStore> orders;
};

TEST_F(ReorderOrdersTest, OneOrderPerSupplierWithTheSuggestedQuantities)
{
    // P001 has 1 + 2 = 3 on hand against a point of 10, so 7 is suggested. Its supplier is S0002,
    // whose goods-in is dated later.
    product(QStringLiteral("P001"), 0, 10); // received from S0001, later from S0002
    // P002 has 1 on hand and 2.5 on order: 6 - 1 - 2.5 = 2.5, suggested as 3.
    product(QStringLiteral("P002"), 0, 6);  // from S0001, 2.5 on order
    // P003 has 0 on hand, so 4 is suggested, with an empty supplier since nothing was received.
    product(QStringLiteral("P003"), 0, 4);  // never received
    product(QStringLiteral("P004"), 50, 4); // well stocked: not listed
    document(*goodsIn, QStringLiteral("S0001"), QStringLiteral("01/02/2568"), QStringLiteral("P001"), 1);
    document(*goodsIn, QStringLiteral("S0002"), QStringLiteral("03/01/2569"), QStringLiteral("P001"), 2);
    document(*goodsIn, QStringLiteral("S0001"), QStringLiteral("02/02/2568"), QStringLiteral("P002"), 1);
    // A purchase order typed by hand: the made ones follow its number.
    const QString typed = document(*orders, QStringLiteral("S0001"), QStringLiteral("04/01/2569"), QStringLiteral("P002"), 2.5);

    QList<SuggestedLine> lines = suggestions();
    ASSERT_EQ(lines.size(), 3);
    const struct
    {
        const char *product;
        double quantity;
        const char *supplier;
    } expected[] = {{"P001", 7, "S0002"}, {"P002", 3, "S0001"}, {"P003", 4, ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].product);
        EXPECT_EQ(lines.at(i).product, QString::fromLatin1(expected[i].product));
        EXPECT_DOUBLE_EQ(lines.at(i).quantity, expected[i].quantity);
        EXPECT_EQ(lines.at(i).supplier, QString::fromLatin1(expected[i].supplier));
    }

    // A product without a supplier: nothing is made, and it is named.
    MadeOrders refused = MakePurchaseOrders(db(), lines, QStringLiteral("05/01/2569"), QStringLiteral("09:00:00"), QStringLiteral("000001"));
    EXPECT_EQ(refused.status, MadeOrders::Status::NoSupplier);
    EXPECT_EQ(refused.products, QStringList{QStringLiteral("P003")});
    EXPECT_TRUE(refused.message().contains(QStringLiteral("P003")));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Tmpord")).toInt(), 1);

    // Giving P003 a supplier and raising P002 to 5 leaves S0002 with P001 and S0001 with P002 and
    // P003.
    lines[2].supplier = QStringLiteral("S0001");
    lines[1].quantity = 5; // changed before saving
    const MadeOrders made = MakePurchaseOrders(db(), lines, QStringLiteral("05/01/2569"), QStringLiteral("09:00:00"), QStringLiteral("000001"));
    ASSERT_TRUE(made.done()) << made.gloss().toStdString();
    EXPECT_EQ(typed, QStringLiteral("TORD5000001"));
    // The made orders follow the typed TORD5000001. S0002's order is TORD5000002, and S0001's is
    // TORD5000003, with 5 + 4 = 9 pieces.
    EXPECT_EQ(made.numbers, QStringList({QStringLiteral("TORD5000002"), QStringLiteral("TORD5000003")}));
    EXPECT_EQ(scalar(QStringLiteral("select cust_no from Tmpord where inv_no = 'TORD5000002'")).toString(), QStringLiteral("S0002"));
    EXPECT_EQ(scalar(QStringLiteral("select sum(pro_qty) from Tmpord1 where inv_no = 'TORD5000003'")).toDouble(), 9);
    // The header total is the sum of its line prices.
    EXPECT_EQ(scalar(QStringLiteral("select total from Tmpord where inv_no = 'TORD5000003'")).toDouble(),
              scalar(QStringLiteral("select sum(price) from Tmpord1 where inv_no = 'TORD5000003'")).toDouble());
    // What was ordered is now on order: the list has nothing left to propose.
    for (const SuggestedLine &line : suggestions())
        EXPECT_EQ(line.quantity, 0) << line.product.toStdString();
}

// P001 was received from S0002, but P003 has no supplier, so the first run exits 1 naming P003 and
// makes no order.
TEST_F(ReorderOrdersTest, TheCommandMakesTheOrdersOrNamesTheProductsWithoutSupplier)
{
    product(QStringLiteral("P001"), 0, 3);
    product(QStringLiteral("P003"), 0, 2);
    document(*goodsIn, QStringLiteral("S0002"), QStringLiteral("01/02/2568"), QStringLiteral("P001"), 1);
    const QStringList arguments = {QStringLiteral("report"), QStringLiteral("reorder"), folder.folder(), QStringLiteral("--make-orders")};

    const CommandResult refused = RunLarderon(arguments);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("P003"))) << refused.err.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Tmpord")).toInt(), 0);

    // A goods-in from S0001 gives P003 a supplier, leaving it at 1 below its point of 2. The run
    // then makes one order per supplier, numbered from TORD5000001 since none exist.
    document(*goodsIn, QStringLiteral("S0001"), QStringLiteral("01/02/2568"), QStringLiteral("P003"), 1);
    const CommandResult made = RunLarderon(arguments);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QJsonArray numbers = QJsonDocument::fromJson(made.out.toUtf8()).object().value(QStringLiteral("orders")).toArray();
    EXPECT_EQ(numbers, QJsonArray({QStringLiteral("TORD5000001"), QStringLiteral("TORD5000002")}));
    // Ordered, the products are no longer short: a second run makes nothing.
    const CommandResult again = RunLarderon(arguments);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(again.out.toUtf8()).object().value(QStringLiteral("orders")).toArray(), QJsonArray());
}

// Listed on the stock on hand alone ("คงเหลือ"), a product still shows what is on order, in the
// window's grid and chart, and the window's suggestion and the orders the command makes take it
// off: 10 - 1 on hand - 4 on order.
TEST_F(ReorderOrdersTest, TheBalanceRuleStillShowsAndTakesOffWhatIsOnOrder)
{
    // Answers and records whatever messages the window shows during the test.
    FakeDialogs dialogs;
    product(QStringLiteral("P001"), 0, 10);
    document(*goodsIn, QStringLiteral("S0002"), QStringLiteral("01/02/2568"), QStringLiteral("P001"), 1);
    const QString typed = document(*orders, QStringLiteral("S0002"), QStringLiteral("02/02/2568"), QStringLiteral("P001"), 4);

    TPoint window;
    // Choice 1 of the rule group is the balance rule named in the comment above. The report click
    // also opens a preview, which is closed at once.
    window.ruleChoice()->button(1)->click();
    window.reportButton()->click();
    qDeleteAll(OpenPreviews());
    QTableWidget *grid = window.list();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, TPoint::OnHandColumn)->text(), QStringLiteral("1.00"));
    EXPECT_EQ(grid->item(0, TPoint::OnOrderColumn)->text(), QStringLiteral("4.00"));
    // 10 - 1 on hand - 4 on order = 5.
    EXPECT_EQ(grid->item(0, TPoint::QuantityColumn)->text(), QStringLiteral("5"));
    // The chart is drawn after the rows, so pending events are processed first. Its first set is
    // on hand plus on order: 1 + 4 = 5.
    QCoreApplication::processEvents();
    ASSERT_EQ(window.chart()->spec().sets.size(), 2);
    EXPECT_EQ(window.chart()->spec().sets.at(0).values, QList<double>({5}));

    // The command with the balance rule orders the same 5 in one new order, numbered apart from
    // the typed one.
    const CommandResult made = RunLarderon({QStringLiteral("report"), QStringLiteral("reorder"), folder.folder(),
                                            QStringLiteral("--rule"), QStringLiteral("balance"), QStringLiteral("--make-orders")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QJsonArray numbers = QJsonDocument::fromJson(made.out.toUtf8()).object().value(QStringLiteral("orders")).toArray();
    ASSERT_EQ(numbers.size(), 1) << made.out.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select sum(pro_qty) from Tmpord1 where inv_no = :number"),
                     {{QStringLiteral("number"), numbers.first().toString()}})
                  .toDouble(),
              5);
    EXPECT_NE(numbers.first().toString(), typed);
}

// The window: every listed product ticked with its supplier and suggested quantity; nothing is made
// while a ticked row has no supplier (the row is named); an untick, a chosen supplier and a changed
// quantity are what the orders are made of, and the numbers made are told.
TEST_F(ReorderOrdersTest, TheWindowMakesTheOrdersOfTheTickedRows)
{
    FakeDialogs dialogs;
    product(QStringLiteral("P001"), 0, 10);
    product(QStringLiteral("P002"), 0, 6);
    product(QStringLiteral("P003"), 0, 4);
    document(*goodsIn, QStringLiteral("S0002"), QStringLiteral("03/01/2569"), QStringLiteral("P001"), 2);
    document(*goodsIn, QStringLiteral("S0001"), QStringLiteral("02/02/2568"), QStringLiteral("P002"), 1);
    document(*orders, QStringLiteral("S0001"), QStringLiteral("04/01/2569"), QStringLiteral("P002"), 2.5);

    TPoint window;
    // Nothing is listed yet, so there is nothing to make orders from.
    EXPECT_FALSE(window.makeOrdersButton()->isEnabled());
    window.reportButton()->click();
    ASSERT_EQ(OpenPreviews().size(), 1);
    int printedCharts = 0;
    // The printed report carries the chart once.
    for (const Page &page : OpenPreviews().first()->document().pages)
        printedCharts += page.count(QStringLiteral("chart"));
    EXPECT_EQ(printedCharts, 1);
    qDeleteAll(OpenPreviews());

    QTableWidget *grid = window.list();
    ASSERT_EQ(grid->rowCount(), 3);
    const struct
    {
        const char *product, *onHand, *onOrder, *supplier, *quantity;
    } rows[] = {{"P001", "2.00", "0.00", "S0002", "8"}, {"P002", "1.00", "2.50", "S0001", "3"}, {"P003", "0.00", "0.00", "", "4"}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(rows[row].product);
        EXPECT_EQ(grid->item(row, TPoint::TickColumn)->checkState(), Qt::Checked);
        EXPECT_EQ(grid->item(row, TPoint::CodeColumn)->text(), QString::fromLatin1(rows[row].product));
        EXPECT_EQ(grid->item(row, TPoint::OnHandColumn)->text(), QString::fromLatin1(rows[row].onHand));
        EXPECT_EQ(grid->item(row, TPoint::OnOrderColumn)->text(), QString::fromLatin1(rows[row].onOrder));
        EXPECT_EQ(window.supplierBox(row)->currentData().toString(), QString::fromLatin1(rows[row].supplier));
        EXPECT_EQ(grid->item(row, TPoint::QuantityColumn)->text(), QString::fromLatin1(rows[row].quantity));
    }
    // The chart, drawn after the rows, shows stock on hand plus on order against the point.
    QCoreApplication::processEvents();
    ChartSpec chart = window.chart()->spec();
    EXPECT_EQ(chart.categories, QStringList({"P001", "P002", "P003"}));
    ASSERT_EQ(chart.sets.size(), 2);
    // The first set is on hand plus on order (2, 1 + 2.5 = 3.5, 0); the second holds the reorder
    // points.
    EXPECT_EQ(chart.sets.at(0).values, QList<double>({2, 3.5, 0}));
    EXPECT_EQ(chart.sets.at(1).values, QList<double>({10, 6, 4}));

    // P003 is ticked without a supplier, so one message names it and no order is added to the
    // typed one.
    window.makeOrdersButton()->click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().value(0).contains(QStringLiteral("P003"))) << dialogs.messages().value(0).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Tmpord")).toInt(), 1);

    // Unticking P002 drops it from the chart once events are processed.
    grid->item(1, TPoint::TickColumn)->setCheckState(Qt::Unchecked);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.chart()->spec().categories, QStringList({"P001", "P003"})) << "the chart follows the ticks";
    // S0001 is chosen by its item data, and the quantity of P001 is edited to 9. The orders are
    // made from these edits, not from the suggestions.
    window.supplierBox(2)->setCurrentIndex(window.supplierBox(2)->findData(QStringLiteral("S0001")));
    grid->item(0, TPoint::QuantityColumn)->setText(QStringLiteral("9"));
    dialogs.clear();
    window.makeOrdersButton()->click();
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.shown().join(u'|').toStdString();
    // The message names both new numbers: TORD5000002 for S0002 with 9 of P001, and TORD5000003
    // for S0001 with 4 of P003.
    EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("TORD5000002, TORD5000003"))) << dialogs.messages().first().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select cust_no from Tmpord where inv_no = 'TORD5000002'")).toString(), QStringLiteral("S0002"));
    EXPECT_EQ(scalar(QStringLiteral("select sum(pro_qty) from Tmpord1 where inv_no = 'TORD5000002'")).toDouble(), 9);
    EXPECT_EQ(scalar(QStringLiteral("select pro_no from Tmpord1 where inv_no = 'TORD5000003'")).toString(), QStringLiteral("P003"));
    EXPECT_EQ(scalar(QStringLiteral("select sum(pro_qty) from Tmpord1 where inv_no = 'TORD5000003'")).toDouble(), 4);
    // P002 appears only on the typed order.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Tmpord1 where pro_no = 'P002'")).toInt(), 1) << "unticked: not ordered";
    // The list is read again: P001 is no longer short, P003 is covered by what is on order.
    ASSERT_EQ(grid->rowCount(), 2);
    // P002 stays short, since its unticked row was not ordered. P003 is still listed with its 4 on
    // order, and nothing more is suggested for it.
    EXPECT_EQ(grid->item(0, TPoint::CodeColumn)->text(), QStringLiteral("P002"));
    EXPECT_EQ(grid->item(1, TPoint::OnOrderColumn)->text(), QStringLiteral("4.00"));
    EXPECT_EQ(grid->item(1, TPoint::QuantityColumn)->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'|').toStdString();
}

} // namespace
