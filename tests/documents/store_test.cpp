// The data class of the stock documents: numbering, the columns it writes, totals, the balance
// and the stock check, deletion.
#include "documents_fixture.h"

#include "documents/document_numbering.h"

#include <QSqlQuery>

#include <functional>

namespace {

using Status = StockWriteResult::Status;

// Each test starts with two products: P001 with a balance of 5 and stock flag left to the fixture,
// and SRV with a balance of 0 and stock flag "0", which later tests treat as a product that is not
// stock-counted.
class StoreTest : public DocumentsFixture
{
protected:
    void SetUp() override
    {
        // The fixture's own setup runs first, so the database the products go into exists before
        // addProduct is called.
        DocumentsFixture::SetUp();
        addProduct(QStringLiteral("P001"), 5);
        addProduct(QStringLiteral("SRV"), 0, QStringLiteral("0"));
    }

    // A stored line of a document, by its key.
    QVariantMap storedLine(StockDocumentStore &store, const QString &number, qint64 key)
    {
        QVariantMap line;
        QString error;
        // EXPECT rather than ASSERT lets a failed read return an empty map and the test go on,
        // with the store's error text attached to the failure.
        EXPECT_TRUE(store.readLine(number, key, &line, &error)) << error.toStdString();
        return line;
    }

    // The correction of a stored line to another quantity (and, with product, another product).
    StockWriteResult correct(StockDocumentStore &store, const QString &number, qint64 key, double quantity,
                             const QString &product = {})
    {
        // The stored line is read first because its old values are handed to the store in
        // line.stored, which is how a correction keeps the line's own unit price and discount
        // instead of the product's current ones.
        const QVariantMap stored = storedLine(store, number, key);
        QVariantMap productRow;
        QString error;
        // With no product given, the line's stored product is re-read, so only the quantity
        // changes; with a product, the line is rebuilt from that product's row.
        EXPECT_TRUE(store.readProduct(false, product.isEmpty() ? stored.value("PRO_NO").toString() : product, &productRow, &error));
        LineEntry line = LineEntry::ofProduct(productRow);
        // Setting the line's existing key makes saveLine treat the entry as a correction of that
        // row; the tests then find the same key under lineKeys.
        line.autoKey = key;
        line.stored = stored;
        // An unchanged product keeps the stock flag the line was stored with, not the product's
        // current flag; a changed product takes the new product's flag from ofProduct.
        if (product.isEmpty())
            line.stockFlag = stored.value("CUT_STOCK").toString();
        line.quantity = quantity;
        return store.saveLine(number, line);
    }
};

TEST(FirstNumberCheck, MessagesInOrder)
{
    // Messages come in a fixed order: not-a-number, then not-six-digits, then cannot-number.
    // "00001" fails only on length, while "00A001" and "+00001" have six characters but a
    // non-digit, so they fail as not a number; "abc" fails all three.
    const struct
    {
        const char *answer;
        bool valid;
        QStringList messages;
    } cases[] = {
        {"000001", true, {}},
        {"001007", true, {}},
        {"00001", false, {NotSixDigitsMessage()}},
        {"0000012", false, {NotSixDigitsMessage()}},
        {"00A001", false, {NotANumberMessage(), CannotNumberMessage()}},
        {"+00001", false, {NotANumberMessage(), CannotNumberMessage()}},
        {"abc", false, {NotANumberMessage(), NotSixDigitsMessage(), CannotNumberMessage()}},
    };
    // Each case prints its answer on failure so a bad row can be told apart from the others.
    for (const auto &c : cases) {
        const FirstNumberCheck check = CheckFirstNumber(QString::fromLatin1(c.answer));
        EXPECT_EQ(check.valid, c.valid) << c.answer;
        EXPECT_EQ(check.messages, c.messages) << c.answer;
    }
}

TEST(NextDocumentNumber, RunsOnAndStopsBeforeASeventhDigit)
{
    // The six digits after the head are raised by one and keep their leading zeros: 000009 becomes
    // 000010.
    EXPECT_EQ(NextDocumentNumber(QStringLiteral("ABCD1000001")), QStringLiteral("ABCD1000002"));
    EXPECT_EQ(NextDocumentNumber(QStringLiteral("ABCD1000009")), QStringLiteral("ABCD1000010"));
    EXPECT_EQ(NextDocumentNumber(QStringLiteral("ABCD1999998")), QStringLiteral("ABCD1999999"));
    // 999999 has no successor within six digits, so no number is returned rather than a
    // seven-digit one.
    EXPECT_EQ(NextDocumentNumber(QStringLiteral("ABCD1999999")), std::nullopt);
    // A suffix with a non-digit, "00A001" here, cannot be run on and gives no number either.
    EXPECT_EQ(NextDocumentNumber(QStringLiteral("ABCD100A001")), std::nullopt);
}

TEST_F(StoreTest, NumberingAsksForTheFirstNumberThenRunsOnPerHead)
{
    auto out = openStore(GoodsOutKind());
    auto in = openStore(GoodsInKind());
    auto order = openStore(PurchaseOrderKind());
    // The head is the prefix text followed by the kind's digit: 1 for goods out, 3 for goods in, 5
    // for purchase orders.
    EXPECT_EQ(out->head(), QStringLiteral("ISSU1"));
    EXPECT_EQ(in->head(), QStringLiteral("RECV3"));
    EXPECT_EQ(order->head(), QStringLiteral("TORD5"));

    QString error;
    EXPECT_EQ(out->headHasDocuments(&error), false);
    const QVariantMap header = out->newHeader();
    // While the head has no documents, a missing first number and one of five digits both stop the
    // insert with NeedsFirstNumber, and neither writes a header row, as the count below shows.
    EXPECT_EQ(out->insertHeader(header, QString()).status, Status::NeedsFirstNumber);
    EXPECT_EQ(out->insertHeader(header, QStringLiteral("00001")).status, Status::NeedsFirstNumber);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 0);

    // The first accepted answer, 000009, becomes the document's number directly.
    EXPECT_EQ(out->insertHeader(header, QStringLiteral("000009")).number, QStringLiteral("ISSU1000009"));
    // Once the head has a document the first number is not used again.
    EXPECT_EQ(out->insertHeader(header, QStringLiteral("000001")).number, QStringLiteral("ISSU1000010"));
    // After ISSU1000010 the next insert runs on to 000011 without any answer.
    EXPECT_EQ(out->insertHeader(header, QString()).number, QStringLiteral("ISSU1000011"));
    EXPECT_EQ(out->headHasDocuments(&error), true);

    // The same prefix text under another kind digit runs on its own.
    setSetting(QStringLiteral("PREFIX3"), QStringLiteral("ISSU"));
    in = openStore(GoodsInKind());
    // The store is reopened after the setting changes, so its head is read again as ISSU3; ISSU3
    // has no documents of its own yet, so it asks for a first number even though ISSU1 numbers
    // exist.
    EXPECT_EQ(in->insertHeader(in->newHeader(), QString()).status, Status::NeedsFirstNumber);
    EXPECT_EQ(in->insertHeader(in->newHeader(), QStringLiteral("000001")).number, QStringLiteral("ISSU3000001"));
    // The purchase-order store opened before the setting change keeps its TORD5 head and starts at
    // its own first number.
    EXPECT_EQ(order->insertHeader(order->newHeader(), QStringLiteral("000100")).number, QStringLiteral("TORD5000100"));

    // A number of the head that is not 6 digits is passed over, not run on from.
    insert(QStringLiteral("invoice"), {{"INV_NO", "ISSU1ZZZZZZ"}});
    // The ISSU1ZZZZZZ row has no six-digit suffix, so the next number still comes from
    // ISSU1000011.
    EXPECT_EQ(out->insertHeader(header, QString()).number, QStringLiteral("ISSU1000012"));
}

TEST_F(StoreTest, NumberingStopsAt999999)
{
    // A stored ISSU1999999 leaves the head with documents and no next number.
    insert(QStringLiteral("invoice"), {{"INV_NO", "ISSU1999999"}});
    auto store = openStore(GoodsOutKind());
    // The answer 000001 is not used because the head already has a document; the run-on from
    // 999999 fails instead and nothing is inserted, leaving the one seeded row.
    const StockWriteResult refused = store->insertHeader(store->newHeader(), QStringLiteral("000001"));
    EXPECT_EQ(refused.status, Status::NumbersUsedUp);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 1);
}

TEST_F(StoreTest, HeaderColumnsOnInsertAndUpdate)
{
    // addHeader is the fixture's helper; the customer, employee, date and time values checked
    // below are the ones it fills in.
    auto store = openStore(GoodsOutKind());
    const QString number = addHeader(*store);
    QVariantMap stored;
    QString error;
    ASSERT_TRUE(store->readHeader(number, &stored, &error)) << error.toStdString();
    EXPECT_EQ(stored.value("INV_TYPE").toString(), QStringLiteral("1"));
    EXPECT_EQ(stored.value("CUST_NO").toString(), QStringLiteral("C0001"));
    EXPECT_EQ(stored.value("CUST_CARD").toString(), QStringLiteral("1234567890123"));
    EXPECT_EQ(stored.value("CUST_CRE").toString(), QStringLiteral("สด"));
    EXPECT_EQ(stored.value("CUST_DISC").toDouble(), 5.0);
    EXPECT_EQ(stored.value("SALE_NO").toString(), QStringLiteral("E0001"));
    EXPECT_EQ(stored.value("INV_DATE").toString(), QStringLiteral("15/11/2568"));
    EXPECT_EQ(stored.value("INV_TIME").toString(), QStringLiteral("10:30:00"));
    // A new header starts with both totals at zero because it has no lines yet.
    EXPECT_EQ(stored.value("TOTAL").toDouble(), 0.0);
    EXPECT_EQ(stored.value("SUM_TOTAL").toDouble(), 0.0);
    // Texts are stored empty, never as NULL.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice where p_bill = '' and of_no = '' and id_code4 = ''")).toInt(), 1);

    // An edit writes the loaded values back, empties P_BILL, zeroes FG_BILL and recomputes the
    // totals from the lines.
    QSqlQuery(db()).exec(QStringLiteral("update invoice set p_bill = 'X', fg_bill = 3, ret_no = 'R1', total = 99"));
    ASSERT_TRUE(store->readHeader(number, &stored, &error));
    stored.insert("REF_ORDER", QStringLiteral("ใบขอเบิก 7"));
    // The loaded map now carries P_BILL 'X', FG_BILL 3, RET_NO 'R1' and TOTAL 99; the checks below
    // show which of them the update keeps and which it overwrites.
    const StockWriteResult updated = store->updateHeader(stored);
    ASSERT_EQ(updated.status, Status::Done) << updated.error.toStdString();
    ASSERT_TRUE(store->readHeader(number, &stored, &error));
    EXPECT_EQ(stored.value("P_BILL").toString(), QString());
    EXPECT_EQ(stored.value("FG_BILL").toInt(), 0);
    EXPECT_EQ(stored.value("RET_NO").toString(), QStringLiteral("R1"));
    EXPECT_EQ(stored.value("REF_ORDER").toString(), QStringLiteral("ใบขอเบิก 7"));
    // With no lines, the recomputed total is 0 and the 99 written by hand is dropped.
    EXPECT_EQ(stored.value("TOTAL").toDouble(), 0.0);

    // The register's employee names take 80 characters, the header's 50: the header keeps the
    // first 50 (the server refuses a longer text).
    const QString longName = QString(QStringLiteral("สมชาย ")).repeated(14).left(80);
    stored.insert("SALE_NAME", longName);
    const StockWriteResult named = store->updateHeader(stored);
    ASSERT_EQ(named.status, Status::Done) << named.error.toStdString();
    ASSERT_TRUE(store->readHeader(number, &stored, &error));
    EXPECT_EQ(stored.value("SALE_NAME").toString(), longName.left(50));
}

TEST_F(StoreTest, LineColumnsByKind)
{
    // TYPE_VAT is set to "1" before the stores open, and VAT7 is a stock-counted product with a
    // balance of 10 and a tax rate of 7.5.
    setSetting(QStringLiteral("TYPE_VAT"), QStringLiteral("1"));
    addProduct(QStringLiteral("VAT7"), 10, QStringLiteral("1"), 7.5);
    // The same two lines are written through each kind, and each kind's lines land in its own line
    // table, named in the failure messages.
    for (const DocumentKind *kind : {&GoodsOutKind(), &GoodsInKind(), &PurchaseOrderKind()}) {
        auto store = openStore(*kind);
        const QString number = addHeader(*store);
        ASSERT_TRUE(addLine(*store, number, QStringLiteral("VAT7"), 2).done());
        ASSERT_TRUE(addLine(*store, number, QStringLiteral("SRV"), 1).done());
        // The keys are taken in the order the lines were added, so keys[0] is the VAT7 line and
        // keys[1] the SRV line.
        const QList<qint64> keys = lineKeys(*store, number);
        ASSERT_EQ(keys.size(), 2);
        const QVariantMap counted = storedLine(*store, number, keys[0]);
        const QVariantMap service = storedLine(*store, number, keys[1]);
        const std::string name = kind->lineTable.toStdString();
        EXPECT_EQ(counted.value("INV_NO").toString(), number) << name;
        EXPECT_EQ(counted.value("PRO_NAME").toString(), QStringLiteral("สินค้า VAT7")) << name;
        EXPECT_EQ(counted.value("PRO_UNIT").toString(), QStringLiteral("ชิ้น")) << name;
        EXPECT_EQ(counted.value("PRO_QTY").toDouble(), 2.0) << name;
        // EARN is 1 on a counted line of every kind, and STK_POST copies the kind's own stockPost
        // value.
        EXPECT_EQ(counted.value("EARN").toDouble(), 1.0) << name;
        EXPECT_EQ(counted.value("STK_POST").toDouble(), kind->stockPost) << name;
        EXPECT_EQ(counted.value("CUT_STOCK").toString(), QStringLiteral("1")) << name;
        EXPECT_EQ(counted.value("TAX_RATE").toDouble(), 7.5) << name;
        // The counted line keeps its product's 7.5, while the SRV line carries 7.0.
        EXPECT_EQ(service.value("TAX_RATE").toDouble(), 7.0) << name << ": a line not stock-counted";
        // V_STATUS is "1" only on goods-out lines and empty on the other two kinds.
        EXPECT_EQ(counted.value("V_STATUS").toString(), kind->goodsOut() ? QStringLiteral("1") : QString()) << name;
    }
}

TEST_F(StoreTest, TotalsFollowTheLinesAndCorrectionsKeepPrices)
{
    auto store = openStore(GoodsOutKind());
    const QString number = addHeader(*store);
    // A priced line: 3 x 10 less 10 % contributes 27.
    insert(QStringLiteral("invoice1"), {{"INV_NO", number}, {"PRO_NO", "SRV"}, {"PRO_QTY", 3.0}, {"UNIT_PRICE", 10.0},
                                        {"DISCOUNT", 10.0}, {"PRICE", 27.0}, {"CUT_STOCK", "0"}, {"STK_POST", 1.0}});
    ASSERT_TRUE(addLine(*store, number, QStringLiteral("P001"), 1).done());
    // The P001 line adds nothing here, so the header total equals the hand-made line's 27.
    EXPECT_EQ(scalar(QStringLiteral("select total from invoice")).toDouble(), 27.0);
    EXPECT_EQ(scalar(QStringLiteral("select sum_total from invoice")).toDouble(), 27.0);

    // Correcting the priced line's quantity keeps its price and discount: 4 x 10 less 10 % = 36.
    const qint64 priced = lineKeys(*store, number).first();
    ASSERT_EQ(correct(*store, number, priced, 4).status, Status::Done);
    EXPECT_EQ(scalar(QStringLiteral("select unit_price from invoice1 where auto = :a"), {{"a", priced}}).toDouble(), 10.0);
    EXPECT_EQ(scalar(QStringLiteral("select total from invoice1 where auto = :a"), {{"a", priced}}).toDouble(), 27.0);
    // The header follows the corrected quantity: 4 x 10 = 40, less 10 % is 36.
    EXPECT_EQ(scalar(QStringLiteral("select total from invoice")).toDouble(), 36.0);

    ASSERT_EQ(store->deleteLine(number, priced).status, Status::Done);
    // Once the priced line is deleted, only the P001 line remains, and the total goes back to 0.
    EXPECT_EQ(scalar(QStringLiteral("select total from invoice")).toDouble(), 0.0);
}

TEST_F(StoreTest, EachKindMovesTheBalanceItsWay)
{
    auto in = openStore(GoodsInKind());
    auto out = openStore(GoodsOutKind());
    auto order = openStore(PurchaseOrderKind());
    ASSERT_TRUE(addLine(*in, addHeader(*in), QStringLiteral("P001"), 10).done());
    // Goods in adds to the starting 5: 5 + 10 = 15.
    EXPECT_EQ(balance(QStringLiteral("P001")), 15.0);
    ASSERT_TRUE(addLine(*out, addHeader(*out), QStringLiteral("P001"), 3).done());
    // Goods out takes away: 15 - 3 = 12.
    EXPECT_EQ(balance(QStringLiteral("P001")), 12.0);
    ASSERT_TRUE(addLine(*order, addHeader(*order), QStringLiteral("P001"), 50).done());
    EXPECT_EQ(balance(QStringLiteral("P001")), 12.0) << "purchase orders never count";
    QString error;
    // The store's own balance call agrees with the fixture's balance for the same product.
    EXPECT_EQ(out->balance(QStringLiteral("P001"), &error), 12.0);
}

// The remaining-quantity rule on a product whose balance is 5 before each case.
TEST_F(StoreTest, RemainingQuantityRule)
{
    const struct
    {
        const char *name;
        const DocumentKind *kind;
        // Each field stands for one step: a stored line of this quantity, then an issue by another
        // document, then a correction or add with quantity.
        double stored;      // an existing line of the document to correct; 0: add a line
        double issuedSince; // issued by another document after that line
        double quantity;
        bool accepted;
    } cases[] = {
        {"goods out of the whole balance", &GoodsOutKind(), 0, 0, 5, true},
        {"goods out of one more", &GoodsOutKind(), 0, 0, 6, false},
        {"correcting an issue of 4 (balance 1) to 5", &GoodsOutKind(), 4, 0, 5, true},
        {"correcting an issue of 4 (balance 1) to 6", &GoodsOutKind(), 4, 0, 6, false},
        {"lowering a receipt of 10 (balance 3) to 2", &GoodsInKind(), 10, 12, 2, false},
        {"lowering a receipt of 10 (balance 3) to 7", &GoodsInKind(), 10, 12, 7, true},
        {"goods in of any quantity", &GoodsInKind(), 0, 0, 1000, true},
        {"a purchase order whatever the balance", &PurchaseOrderKind(), 0, 0, 1000, true},
    };
    // A receipt is checked the other way round: lowering it takes stock back out, so the removed
    // part must still be on hand.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All line tables and the stored totals are cleared, so each case starts again from P001's
        // balance of 5.
        ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("delete from invoice1")));
        ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("delete from order1")));
        ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("delete from stktotal"))); // the lines' totals go with them
        auto store = openStore(*c.kind);
        const QString number = addHeader(*store);
        if (c.stored == 0) {
            EXPECT_EQ(addLine(*store, number, QStringLiteral("P001"), c.quantity).done(), c.accepted);
            // A case with no stored line only adds a line and is judged on that add alone.
            continue;
        }
        ASSERT_TRUE(addLine(*store, number, QStringLiteral("P001"), c.stored).done());
        if (c.issuedSince > 0) {
            auto out = openStore(GoodsOutKind());
            // The issue by another document lowers the balance after the receipt: 5 + 10 - 12 = 3,
            // so a receipt of 10 may drop by at most 3, to 7 but not to 2.
            ASSERT_TRUE(addLine(*out, addHeader(*out), QStringLiteral("P001"), c.issuedSince).done());
        }
        // When an issue of 4 is corrected, the line's own 4 count back: balance 1 + 4 = 5, which
        // covers 5 but not 6.
        const StockWriteResult corrected = correct(*store, number, lineKeys(*store, number).first(), c.quantity);
        EXPECT_EQ(corrected.done(), c.accepted);
        if (!c.accepted) {
            // Every refusal in the table is a stock shortage, not some other status.
            EXPECT_EQ(corrected.status, Status::NotEnoughStock);
        }
    }
}

TEST_F(StoreTest, StockShortagesAreRefusedOnTheBalanceAsItIsNow)
{
    auto out = openStore(GoodsOutKind());
    auto in = openStore(GoodsInKind());
    const QString issue = addHeader(*out);
    QString error;
    // The window showed 5; meanwhile another copy issued 3.
    EXPECT_EQ(out->balance(QStringLiteral("P001"), &error), 5.0);
    auto other = openStore(GoodsOutKind());
    ASSERT_TRUE(addLine(*other, addHeader(*other), QStringLiteral("P001"), 3).done());
    // The check uses the balance at the moment of writing, 5 - 3 = 2, and the refusal reports the
    // product and that balance of 2.
    const StockWriteResult refused = addLine(*out, issue, QStringLiteral("P001"), 5);
    EXPECT_EQ(refused.status, Status::NotEnoughStock);
    EXPECT_EQ(refused.product, QStringLiteral("P001"));
    EXPECT_EQ(refused.balance, 2.0);
    // A refused add keeps no line.
    EXPECT_TRUE(lineKeys(*out, issue).isEmpty());

    // Not stock-counted: any quantity; a product that changes takes the rule with it.
    EXPECT_TRUE(addLine(*out, issue, QStringLiteral("SRV"), 1000).done());
    addProduct(QStringLiteral("P002"), 1);
    ASSERT_TRUE(addLine(*out, issue, QStringLiteral("P001"), 2).done());
    const qint64 p001Line = lineKeys(*out, issue).last();
    // Moving the line to P002 checks P002's own balance of 1; the 2 of P001 that the line gives
    // back do not help, so 2 is refused and 1 is accepted.
    EXPECT_EQ(correct(*out, issue, p001Line, 2, QStringLiteral("P002")).status, Status::NotEnoughStock)
        << "the line's own 2 of P001 do not count for P002";
    EXPECT_EQ(correct(*out, issue, p001Line, 1, QStringLiteral("P002")).status, Status::Done);
    // After the move, P001 gets its 2 back (0 + 2) and P002 drops from 1 to 0.
    EXPECT_EQ(balance(QStringLiteral("P001")), 2.0);
    EXPECT_EQ(balance(QStringLiteral("P002")), 0.0);

    // A received quantity that was issued since cannot be taken back.
    const QString receipt = addHeader(*in);
    ASSERT_TRUE(addLine(*in, receipt, QStringLiteral("P002"), 4).done());
    // P002 goes 0 + 4 = 4 after the receipt and 4 - 3 = 1 after the issue.
    ASSERT_TRUE(addLine(*out, issue, QStringLiteral("P002"), 3).done());
    const qint64 received = lineKeys(*in, receipt).first();
    // Deleting the receipt would take 4 from a balance of 1, so it is refused like an issue would
    // be.
    EXPECT_EQ(in->deleteLine(receipt, received).status, Status::NotEnoughStock);
    EXPECT_EQ(correct(*in, receipt, received, 4, QStringLiteral("P001")).status, Status::NotEnoughStock)
        << "moving the receipt to another product takes it from P002";
    // Both refusals leave P002 at 1.
    EXPECT_EQ(balance(QStringLiteral("P002")), 1.0);
}

TEST_F(StoreTest, DocumentsGoOnlyWithoutLinesAndLinesNeverOutliveTheirDocument)
{
    auto store = openStore(GoodsOutKind());
    const QString number = addHeader(*store);
    ASSERT_TRUE(addLine(*store, number, QStringLiteral("P001"), 1).done());
    // A document with lines cannot be deleted; its lines must go first.
    EXPECT_EQ(store->deleteDocument(number).status, Status::HasLines);
    ASSERT_EQ(store->deleteLine(number, lineKeys(*store, number).first()).status, Status::Done);
    EXPECT_EQ(store->deleteDocument(number).status, Status::Done);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 0);

    // A line saved into a document that another copy deleted meanwhile is not kept.
    EXPECT_EQ(addLine(*store, number, QStringLiteral("P001"), 1).status, Status::Missing);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice1")).toInt(), 0);
    // An unknown line key is reported as Missing too.
    EXPECT_EQ(store->deleteLine(number, 12345).status, Status::Missing);
}

TEST_F(StoreTest, APostedDocumentIsOneUnit)
{
    addProduct(QStringLiteral("P002"), 2);
    auto store = openStore(GoodsOutKind());
    QVariantMap header = store->newHeader();
    // Each entry is built from the product row with only its quantity set, the same way correct
    // builds its entries.
    const auto lineOf = [&](const char *code, double quantity) {
        QVariantMap product;
        QString error;
        EXPECT_TRUE(store->readProduct(false, QString::fromLatin1(code), &product, &error));
        LineEntry line = LineEntry::ofProduct(product);
        line.quantity = quantity;
        return line;
    };
    // The second line of P001 sees the first: 3 + 3 is more than 5.
    const StockWriteResult refused =
        store->postDocument(header, {lineOf("P002", 2), lineOf("P001", 3), lineOf("P001", 3)}, QStringLiteral("000001"));
    EXPECT_EQ(refused.status, Status::NotEnoughStock);
    // The refusal points to the line by its position from zero, the second P001 line, and neither
    // a header nor any line is written.
    EXPECT_EQ(refused.line, 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice1")).toInt(), 0);

    const StockWriteResult posted =
        store->postDocument(header, {lineOf("P002", 2), lineOf("P001", 3)}, QStringLiteral("000001"));
    ASSERT_EQ(posted.status, Status::Done) << posted.error.toStdString();
    EXPECT_EQ(posted.number, QStringLiteral("ISSU1000001"));
    EXPECT_EQ(lineKeys(*store, posted.number).size(), 2);
    // Only the P001 line of 3 counts against P001: 5 - 3 = 2.
    EXPECT_EQ(balance(QStringLiteral("P001")), 2.0);
}

// Every kind of line write moves the product totals with it: after each step the totals of every
// product are what its lines say, and a refused write leaves them as they were.
TEST_F(StoreTest, TheProductTotalsFollowEveryLineWrite)
{
    // P002 starts with no balance, so any goods-out of it needs a receipt first.
    addProduct(QStringLiteral("P002"), 0);
    auto in = openStore(GoodsInKind());
    auto out = openStore(GoodsOutKind());
    auto order = openStore(PurchaseOrderKind());
    const QString received = addHeader(*in);
    const QString issued = addHeader(*out);
    const auto lineOf = [&](StockDocumentStore &store, const char *code, double quantity) {
        QVariantMap product;
        QString error;
        EXPECT_TRUE(store.readProduct(false, QString::fromLatin1(code), &product, &error));
        LineEntry line = LineEntry::ofProduct(product);
        line.quantity = quantity;
        return line;
    };
    const struct
    {
        const char *step;
        // Each step runs its write lazily, so the keys it uses are read only when the step is
        // reached, after the earlier steps have changed the lines.
        std::function<StockWriteResult()> write;
        Status status;
        // Each sum holds the posted in and out of one product after the step; an empty pair means
        // zero both ways.
        PostedSums p001, p002, srv;
    } steps[] = {
        {"goods in", [&] { return addLine(*in, received, QStringLiteral("P001"), 4); }, Status::Done, {4, 0}, {}, {}},
        {"goods out", [&] { return addLine(*out, issued, QStringLiteral("P001"), 6); }, Status::Done, {4, 6}, {}, {}},
        {"a product not counted", [&] { return addLine(*out, issued, QStringLiteral("SRV"), 2); }, Status::Done, {4, 6}, {}, {0, 2}},
        {"a purchase order", [&] { return addLine(*order, addHeader(*order), QStringLiteral("P002"), 50); }, Status::Done, {4, 6}, {}, {0, 2}},
        {"a goods-in quantity corrected", [&] { return correct(*in, received, lineKeys(*in, received).first(), 7); },
         Status::Done, {7, 6}, {}, {0, 2}},
        {"a goods-in line moved to another product",
         [&] { return correct(*in, received, lineKeys(*in, received).first(), 7, QStringLiteral("P002")); },
         Status::NotEnoughStock, {7, 6}, {}, {0, 2}},
        {"a goods-out line moved to another product",
         [&] { return correct(*out, issued, lineKeys(*out, issued).first(), 1, QStringLiteral("P002")); },
         Status::NotEnoughStock, {7, 6}, {}, {0, 2}},
        {"more goods in", [&] { return addLine(*in, received, QStringLiteral("P002"), 3); }, Status::Done, {7, 6}, {3, 0}, {0, 2}},
        {"a goods-out line moved", [&] { return correct(*out, issued, lineKeys(*out, issued).first(), 2, QStringLiteral("P002")); },
         Status::Done, {7, 0}, {3, 2}, {0, 2}},
        {"a goods-out line deleted", [&] { return out->deleteLine(issued, lineKeys(*out, issued).first()); }, Status::Done,
         {7, 0}, {3, 0}, {0, 2}},
        {"a goods-in line deleted", [&] { return in->deleteLine(received, lineKeys(*in, received).last()); }, Status::Done,
         {7, 0}, {}, {0, 2}},
        {"a document posted whole",
         [&] { return out->postDocument(out->newHeader(), {lineOf(*out, "P001", 5), lineOf(*out, "SRV", 1)}, {}); },
         Status::Done, {7, 5}, {}, {0, 3}},
        {"a document refused on its last line",
         [&] { return out->postDocument(out->newHeader(), {lineOf(*out, "P001", 5), lineOf(*out, "P001", 3)}, {}); },
         Status::NotEnoughStock, {7, 5}, {}, {0, 3}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        const StockWriteResult written = step.write();
        // A wrong status stops the walk, since every later step relies on the state this one
        // leaves.
        ASSERT_EQ(written.status, step.status) << written.error.toStdString();
        // The sums are read from the database after each step, not from the store that wrote it.
        StockBalanceQuery totals(db());
        QString error;
        for (const auto &[code, expected] : {std::pair{"P001", step.p001}, std::pair{"P002", step.p002}, std::pair{"SRV", step.srv}}) {
            const std::optional<PostedSums> kept = totals.posted(QString::fromLatin1(code), &error);
            // A product with no lines still has a row of sums, so a missing result is a failure.
            ASSERT_TRUE(kept) << error.toStdString();
            EXPECT_EQ(kept->in, expected.in) << code;
            EXPECT_EQ(kept->out, expected.out) << code;
        }
        // The fixture's check compares the stored totals with what the lines add up to, on top of
        // the three products checked above.
        expectTotalsMatchLines();
    }
}

// A long goods-in document keeps every line in the order given with its own values, whether its
// lines go in together or one by one (a negative quantity is checked against the lines before it),
// and its totals count them all.
TEST_F(StoreTest, ALongPostedDocumentKeepsEveryLineInOrder)
{
    addProduct(QStringLiteral("P002"), 0);
    auto store = openStore(GoodsInKind());
    QList<LineEntry> lines;
    double total = 0;
    // Even positions are P001 and odd ones P002, so each product gets 75 lines.
    for (int i = 0; i < 150; ++i) {
        QVariantMap product;
        QString error;
        ASSERT_TRUE(store->readProduct(false, QString::fromLatin1(i % 2 ? "P002" : "P001"), &product, &error));
        LineEntry line = LineEntry::ofProduct(product);
        // Line 101 takes back 2,000 of P002, which only all 50 lines of P002 before it hold together.
        line.quantity = i == 101 ? -2000 : i + 1;
        line.unitPrice = 2;
        // detail1 is read back as ATTRIB below, which shows that each line keeps its own position.
        line.detail1 = QString::number(i);
        // The expected header total adds quantity times unit price 2, the negative line included.
        total += line.quantity * 2;
        lines.append(line);
    }
    const StockWriteResult posted = store->postDocument(store->newHeader(), lines, QStringLiteral("000001"));
    ASSERT_EQ(posted.status, Status::Done) << posted.error.toStdString();
    RecordList stored;
    QString error;
    ASSERT_TRUE(store->readLines(posted.number, &stored, &error)) << error.toStdString();
    // The count of 150 shows that no line was lost or merged, and the loop shows that none was
    // reordered.
    ASSERT_EQ(stored.size(), 150);
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(stored.value(i, QStringLiteral("ATTRIB")).toString(), QString::number(i));
        EXPECT_EQ(stored.value(i, QStringLiteral("PRO_QTY")).toDouble(), lines.at(i).quantity) << i;
    }
    // Goods-in headers sit in order0, and the total there counts every line, the negative one
    // included.
    EXPECT_EQ(scalar(QStringLiteral("select total from order0")).toDouble(), total);
    EXPECT_EQ(balance(QStringLiteral("P002")), 75.0 * 76 - 102 - 2000);
}

} // namespace
