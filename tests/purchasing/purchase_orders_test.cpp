// Receiving goods against purchase orders: what is still on order after each receipt, the order's
// state, closing, and two computers receiving the same order.
#include "documents_fixture.h"

#include "db/on_order.h"
#include "db/sql_statement.h"
#include "db/purchase_order_state.h"
#include "documents/document_kind.h"
#include "purchasing/purchase_orders.h"

namespace {

// Starts with products P001 and P002 at zero stock and opens one store for purchase orders and one
// for goods-in documents; the helpers build orders, goods-in headers and lines, and read the
// figures the tests check.
class PurchaseOrdersTest : public DocumentsFixture
{
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        addProduct(QStringLiteral("P001"), 0);
        addProduct(QStringLiteral("P002"), 0);
        orders = openStore(PurchaseOrderKind());
        goodsIn = openStore(GoodsInKind());
    }

    // A purchase order of S0001 with the lines given (product, quantity).
    QString order(const QList<QPair<QString, double>> &lines)
    {
        const QString number = addHeader(*orders);
        // Each pair becomes its own line, so a product given twice gives two lines.
        for (const auto &[product, quantity] : lines)
            EXPECT_TRUE(addLine(*orders, number, product, quantity).done());
        return number;
    }

    PurchaseOrder read(const QString &number)
    {
        PurchaseOrder read;
        QString error;
        // The order read here is the snapshot handed to receive; TwoComputersReceivingTheSameOrder
        // shows that a stale snapshot is refused.
        EXPECT_TRUE(PurchaseOrders(goodsIn->database()).readOrder(number, &read, &error)) << error.toStdString();
        return read;
    }

    QVariantMap goodsInHeader()
    {
        QVariantMap party;
        QString error;
        // The supplier S0001 is copied into a fresh header, and the employee, date and time are
        // fixed, so receipts differ only in their lines.
        EXPECT_TRUE(goodsIn->readParty(false, QStringLiteral("S0001"), &party, &error));
        QVariantMap header = goodsIn->newHeader();
        StockDocumentStore::takeParty(header, party, true);
        header.insert(QStringLiteral("SALE_NO"), QStringLiteral("E0001"));
        header.insert(QStringLiteral("INV_DATE"), QStringLiteral("16/11/2568"));
        header.insert(QStringLiteral("INV_TIME"), QStringLiteral("09:00:00"));
        return header;
    }

    QList<LineEntry> lines(const QList<QPair<QString, double>> &quantities)
    {
        QList<LineEntry> result;
        for (const auto &[product, quantity] : quantities) {
            QVariantMap row;
            QString error;
            // Each line starts from the product's stored row and then takes the quantity given.
            EXPECT_TRUE(goodsIn->readProduct(false, product, &row, &error));
            LineEntry line = LineEntry::ofProduct(row);
            line.quantity = quantity;
            result.append(line);
        }
        return result;
    }

    ReceiptResult receive(StockDocumentStore &store, const QString &number, const QList<QPair<QString, double>> &quantities)
    {
        // The order is read again just before receiving, so this helper always passes a current
        // snapshot.
        return PurchaseOrders(store.database()).receive(store, goodsInHeader(), lines(quantities), read(number), QStringLiteral("000001"));
    }

    double onOrder(const QString &product)
    {
        QString error;
        // Asks for one product and for the whole list; -1 stands for a failed single query, which
        // the caller's expected figures then catch.
        const std::optional<double> one = OnOrderQuery(db()).product(product, &error);
        EXPECT_TRUE(one) << error.toStdString();
        QHash<QString, double> all;
        EXPECT_TRUE(OnOrderQuery(db()).all(&all, &error)) << error.toStdString();
        // The figure of one product and that of the whole list agree.
        EXPECT_DOUBLE_EQ(all.value(product), one.value_or(-1)) << product.toStdString();
        return one.value_or(-1);
    }

    QString state(const QString &number)
    {
        // Null fg_end reads as an empty string, which matches none of the PurchaseOrderState
        // values the tests compare against.
        return scalar(QStringLiteral("select coalesce(fg_end, '') from Tmpord where inv_no = :n"), {{"n", number}}).toString();
    }

    std::unique_ptr<StockDocumentStore> orders;
    std::unique_ptr<StockDocumentStore> goodsIn;
};

// Ordered 10 of P001: each step receives (or closes) and leaves the order in a state with
// something still on order.
TEST_F(PurchaseOrdersTest, PartialReceiptsLeaveTheStateAndWhatIsOnOrder)
{
    // Each step either receives or closes, then checks the state and what is on order;
    // overReceived is what PurchaseOrders::overReceived predicts before the receipt.
    struct Step
    {
        double receive; // 0: a level-3 user closes the order instead
        QString state;
        double onOrder;
        bool overReceived;
    };
    const struct
    {
        const char *name;
        QList<Step> steps;
    } cases[] = {
        {"4 then 6", {{4, PurchaseOrderState::open(), 6, false}, {6, PurchaseOrderState::received(), 0, false}}},
        {"12 at once", {{12, PurchaseOrderState::received(), 0, true}}},
        {"7 then closed", {{7, PurchaseOrderState::open(), 3, false}, {0, PurchaseOrderState::closed(), 0, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes a fresh order, so the cases share only P001's stock.
        const QString number = order({{QStringLiteral("P001"), 10}});
        EXPECT_EQ(onOrder(QStringLiteral("P001")), 10);
        for (const Step &step : c.steps) {
            if (step.receive > 0) {
                const PurchaseOrder before = read(number);
                EXPECT_EQ(!PurchaseOrders::overReceived(before, lines({{QStringLiteral("P001"), step.receive}})).isEmpty(),
                          step.overReceived);
                const ReceiptResult received = receive(*goodsIn, number, {{QStringLiteral("P001"), step.receive}});
                ASSERT_TRUE(received.done()) << int(received.status) << received.write.error.toStdString();
                // The goods-in document's ret_no in order0 must hold the order number it was
                // received against.
                EXPECT_EQ(scalar(QStringLiteral("select ret_no from order0 where inv_no = :n"), {{"n", received.write.number}}).toString(),
                          number);
            } else {
                QString error;
                // Level 3 may close an order; RefusedReceiptsAndClosingsWriteNothing shows that
                // levels 4, 5 and 0 may not.
                EXPECT_EQ(PurchaseOrders(db()).close(number, 3, &error), PurchaseOrders::CloseStatus::Done) << error.toStdString();
            }
            EXPECT_EQ(state(number), step.state);
            EXPECT_DOUBLE_EQ(onOrder(QStringLiteral("P001")), step.onOrder);
        }
        // Once the order is no longer open it takes no more receipts.
        EXPECT_EQ(receive(*goodsIn, number, {{QStringLiteral("P001"), 1}}).status, ReceiptResult::Status::NotOpen);
    }
    // The stock is the sum of every receipt across the three cases, 29; closing adds nothing.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("P001")), 4 + 6 + 12 + 7);
}

// An over-delivery against one order never lowers what another order still has to bring, and a
// receipt against a closed order no longer counts.
TEST_F(PurchaseOrdersTest, OnOrderNetsEachOrderByItself)
{
    const QString first = order({{QStringLiteral("P001"), 10}});
    const QString second = order({{QStringLiteral("P001"), 10}, {QStringLiteral("P002"), 4}});
    ASSERT_TRUE(receive(*goodsIn, first, {{QStringLiteral("P001"), 8}}).done());
    // The second order brings 13 of 10 ordered P001, so it counts as 0, not -3; netting across
    // orders would give 2 - 3 = -1 instead of 2. P002 is 4 - 1 = 3.
    ASSERT_TRUE(receive(*goodsIn, second, {{QStringLiteral("P001"), 13}, {QStringLiteral("P002"), 1}}).done());
    EXPECT_DOUBLE_EQ(onOrder(QStringLiteral("P001")), 2);
    EXPECT_DOUBLE_EQ(onOrder(QStringLiteral("P002")), 3);
    QString error;
    // Closing the first order removes its 2 still outstanding and leaves the second order's P002
    // untouched.
    ASSERT_EQ(PurchaseOrders(db()).close(first, 2, &error), PurchaseOrders::CloseStatus::Done);
    EXPECT_DOUBLE_EQ(onOrder(QStringLiteral("P001")), 0);
    EXPECT_DOUBLE_EQ(onOrder(QStringLiteral("P002")), 3);
}

// Goods-in documents corrected in the window keep the order's state: a receipt line removed opens
// the order again, the line added back receives it in full; a closed order stays closed.
TEST_F(PurchaseOrdersTest, CorrectingAReceiptMovesTheOrderBackAndForth)
{
    const QString number = order({{QStringLiteral("P001"), 5}, {QStringLiteral("P002"), 2}});
    const ReceiptResult received = receive(*goodsIn, number, {{QStringLiteral("P001"), 5}, {QStringLiteral("P002"), 2}});
    ASSERT_TRUE(received.done());
    EXPECT_EQ(state(number), PurchaseOrderState::received());
    const QList<qint64> keys = lineKeys(*goodsIn, received.write.number);
    ASSERT_EQ(keys.size(), 2);
    // Removing the P002 receipt line reopens the order with all 2 of P002 on order again.
    ASSERT_TRUE(goodsIn->deleteLine(received.write.number, keys.at(1)).done());
    EXPECT_EQ(state(number), PurchaseOrderState::open());
    EXPECT_DOUBLE_EQ(onOrder(QStringLiteral("P002")), 2);
    ASSERT_TRUE(addLine(*goodsIn, received.write.number, QStringLiteral("P002"), 2).done());
    EXPECT_EQ(state(number), PurchaseOrderState::received());

    // On this order 1 of 5 is received and it is then closed at level 1; adding 4 more to that
    // receipt makes 5, yet the state stays closed.
    const QString closed = order({{QStringLiteral("P001"), 5}});
    const ReceiptResult part = receive(*goodsIn, closed, {{QStringLiteral("P001"), 1}});
    ASSERT_TRUE(part.done());
    QString error;
    ASSERT_EQ(PurchaseOrders(db()).close(closed, 1, &error), PurchaseOrders::CloseStatus::Done);
    ASSERT_TRUE(addLine(*goodsIn, part.write.number, QStringLiteral("P001"), 4).done());
    EXPECT_EQ(state(closed), PurchaseOrderState::closed());

    // The check finds every order as its receipts make it, and names one that is not.
    QStringList findings;
    ASSERT_TRUE(PurchaseOrders(db()).verifyStates(&findings, &error)) << error.toStdString();
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('|')).toStdString();
    const QString open = order({{QStringLiteral("P002"), 1}});
    // Writes the received state straight into a new open order, so verifyStates must report
    // exactly that order.
    SqlStatement tamper(db(), {QStringLiteral("update Tmpord set fg_end = :received where inv_no = :n")});
    tamper.bind(QStringLiteral("received"), PurchaseOrderState::received()).bind(QStringLiteral("n"), open);
    ASSERT_TRUE(tamper.exec(&error)) << error.toStdString();
    ASSERT_TRUE(PurchaseOrders(db()).verifyStates(&findings, &error)) << error.toStdString();
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings.first().contains(open)) << findings.first().toStdString();
}

TEST_F(PurchaseOrdersTest, RefusedReceiptsAndClosingsWriteNothing)
{
    const QString number = order({{QStringLiteral("P001"), 5}});
    // order0 holds the goods-in documents, so the count shows whether a refused receipt wrote
    // anything.
    const auto documents = [&] { return scalar(QStringLiteral("select count(*) from order0")).toInt(); };

    // P002 is not on this order, and a header for supplier S0002 does not match the order's
    // supplier S0001.
    EXPECT_EQ(receive(*goodsIn, number, {{QStringLiteral("P002"), 1}}).status, ReceiptResult::Status::NotOnOrder);
    QVariantMap header = goodsInHeader();
    header.insert(QStringLiteral("CUST_NO"), QStringLiteral("S0002"));
    EXPECT_EQ(PurchaseOrders(goodsIn->database())
                  .receive(*goodsIn, header, lines({{QStringLiteral("P001"), 1}}), read(number), QStringLiteral("000001"))
                  .status,
              ReceiptResult::Status::OtherSupplier);
    EXPECT_EQ(documents(), 0);

    QString error;
    for (const int level : {4, 5, 0})
        EXPECT_EQ(PurchaseOrders(db()).close(number, level, &error), PurchaseOrders::CloseStatus::NotAllowed) << level;
    // An unknown number gives NoOrder even at level 2, which may close.
    EXPECT_EQ(PurchaseOrders(db()).close(QStringLiteral("TORD5999999"), 2, &error), PurchaseOrders::CloseStatus::NoOrder);
    EXPECT_EQ(state(number), PurchaseOrderState::open());
}

// Two computers pick the same order; the first saves, the second is told and stores nothing, the
// same when the order was closed meanwhile.
TEST_F(PurchaseOrdersTest, TwoComputersReceivingTheSameOrder)
{
    const QString number = order({{QStringLiteral("P001"), 10}});
    // A second goods-in store stands for the other computer, and both read the order before either
    // one receives.
    std::unique_ptr<StockDocumentStore> other = openStore(GoodsInKind());
    const PurchaseOrder seenHere = read(number);
    PurchaseOrder seenThere;
    QString error;
    ASSERT_TRUE(PurchaseOrders(other->database()).readOrder(number, &seenThere, &error));

    ASSERT_TRUE(PurchaseOrders(goodsIn->database())
                    .receive(*goodsIn, goodsInHeader(), lines({{QStringLiteral("P001"), 10}}), seenHere, QStringLiteral("000001"))
                    .done());
    // This snapshot was taken before the first receipt, so the receipt is refused as Changed with
    // a message, leaving one document and a stock of 10.
    const ReceiptResult late = PurchaseOrders(other->database())
                                   .receive(*other, goodsInHeader(), lines({{QStringLiteral("P001"), 10}}), seenThere,
                                            QStringLiteral("000001"));
    EXPECT_EQ(late.status, ReceiptResult::Status::Changed);
    EXPECT_FALSE(late.message(number).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from order0")).toInt(), 1);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("P001")), 10);

    const QString closed = order({{QStringLiteral("P001"), 3}});
    const PurchaseOrder beforeClosing = read(closed);
    // Closing through the other store after the snapshot was taken also makes the receipt Changed,
    // and the document count stays at 1.
    ASSERT_EQ(PurchaseOrders(other->database()).close(closed, 2, &error), PurchaseOrders::CloseStatus::Done);
    EXPECT_EQ(PurchaseOrders(goodsIn->database())
                  .receive(*goodsIn, goodsInHeader(), lines({{QStringLiteral("P001"), 3}}), beforeClosing, QStringLiteral("000001"))
                  .status,
              ReceiptResult::Status::Changed);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from order0")).toInt(), 1);
}

// The order's lines less what earlier receipts brought become the new document's lines, and the
// document list of purchase orders shows each order's state.
TEST_F(PurchaseOrdersTest, OutstandingLinesAndTheListedStates)
{
    // The two P001 lines total 12; after 5 are received, the outstanding lines are P001 at 12 - 5
    // = 7 and P002 at 3.
    const QString first = order({{QStringLiteral("P001"), 10}, {QStringLiteral("P002"), 3}, {QStringLiteral("P001"), 2}});
    ASSERT_TRUE(receive(*goodsIn, first, {{QStringLiteral("P001"), 5}}).done());
    QList<LineEntry> outstanding;
    QStringList missing;
    QString error;
    ASSERT_TRUE(PurchaseOrders::outstandingLines(*goodsIn, read(first), &outstanding, &missing, &error));
    ASSERT_EQ(outstanding.size(), 2);
    EXPECT_EQ(outstanding.at(0).product.value(QStringLiteral("PRO_NO")).toString(), QStringLiteral("P001"));
    EXPECT_DOUBLE_EQ(outstanding.at(0).quantity, 7);
    EXPECT_DOUBLE_EQ(outstanding.at(1).quantity, 3);
    EXPECT_TRUE(missing.isEmpty());

    const QString second = order({{QStringLiteral("P002"), 1}});
    ASSERT_TRUE(receive(*goodsIn, second, {{QStringLiteral("P002"), 1}}).done());
    const QString third = order({{QStringLiteral("P002"), 1}});
    // The second order is received in full and the third is closed, so only the first order is
    // still open for S0001.
    ASSERT_EQ(PurchaseOrders(db()).close(third, 1, &error), PurchaseOrders::CloseStatus::Done);

    RecordList open;
    ASSERT_TRUE(PurchaseOrders(db()).openOrders(QStringLiteral("S0001"), &open, &error));
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.text(0, QStringLiteral("INV_NO")), first);

    RecordList listed;
    // The three orders are listed in the order they were made, each showing the state text for
    // open, received and closed in turn.
    ASSERT_TRUE(orders->documentNumbers(&listed, &error)) << error.toStdString();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.text(0, QStringLiteral("PO_STATE")), QStringLiteral("ค้างรับ"));
    EXPECT_EQ(listed.text(1, QStringLiteral("PO_STATE")), QStringLiteral("รับครบ"));
    EXPECT_EQ(listed.text(2, QStringLiteral("PO_STATE")), QStringLiteral("ปิด"));
}

} // namespace
