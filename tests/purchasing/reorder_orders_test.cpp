// Purchase orders made from the reorder list: suggested quantities, one order per supplier last
// received from, numbered as typed ones, and nothing made while a product has no supplier.
#include "documents_fixture.h"

#include "db/on_order.h"
#include "documents/document_kind.h"
#include "purchasing/reorder_orders.h"
#include "reports/product_lists.h"
#include "run_larderon.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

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
        StockDocumentStore::takeParty(header, party, true);
        header.insert(QStringLiteral("INV_DATE"), date);
        header.insert(QStringLiteral("INV_TIME"), QStringLiteral("10:00:00"));
        LineEntry line = LineEntry::ofProduct(row);
        line.quantity = quantity;
        const StockWriteResult posted = store.postDocument(header, {line}, QStringLiteral("000001"));
        EXPECT_TRUE(posted.done()) << posted.error.toStdString();
        return posted.number;
    }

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
    product(QStringLiteral("P001"), 0, 10); // received from S0001, later from S0002
    product(QStringLiteral("P002"), 0, 6);  // from S0001, 2.5 on order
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

    lines[2].supplier = QStringLiteral("S0001");
    lines[1].quantity = 5; // changed before saving
    const MadeOrders made = MakePurchaseOrders(db(), lines, QStringLiteral("05/01/2569"), QStringLiteral("09:00:00"), QStringLiteral("000001"));
    ASSERT_TRUE(made.done()) << made.gloss().toStdString();
    EXPECT_EQ(typed, QStringLiteral("TORD5000001"));
    EXPECT_EQ(made.numbers, QStringList({QStringLiteral("TORD5000002"), QStringLiteral("TORD5000003")}));
    EXPECT_EQ(scalar(QStringLiteral("select cust_no from Tmpord where inv_no = 'TORD5000002'")).toString(), QStringLiteral("S0002"));
    EXPECT_EQ(scalar(QStringLiteral("select sum(pro_qty) from Tmpord1 where inv_no = 'TORD5000003'")).toDouble(), 9);
    EXPECT_EQ(scalar(QStringLiteral("select total from Tmpord where inv_no = 'TORD5000003'")).toDouble(),
              scalar(QStringLiteral("select sum(price) from Tmpord1 where inv_no = 'TORD5000003'")).toDouble());
    // What was ordered is now on order: the list has nothing left to propose.
    for (const SuggestedLine &line : suggestions())
        EXPECT_EQ(line.quantity, 0) << line.product.toStdString();
}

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

} // namespace
