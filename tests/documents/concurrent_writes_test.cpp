// Tills writing documents at the same moment on a server: what one till locks holds back only the
// tills that need the same thing. Each case stops a till inside its write with a row lock of the
// test's own (the header row its write updates last), so the till holds every lock it has taken
// while the others go on; the test waits until the server shows the till waiting, never for a time.
#include "documents_fixture.h"

#include "db/purchase_order_state.h"
#include "engine/transaction.h"
#include "test_engine.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace {

using Status = StockWriteResult::Status;

class ConcurrentWritesTest : public DocumentsFixture
{
protected:
    void SetUp() override
    {
        if (!OnServer())
            GTEST_SKIP() << "the file has one writer at a time";
        DocumentsFixture::SetUp();
        addProduct(QStringLiteral("P1"), 5);
        addProduct(QStringLiteral("P2"), 5);
    }

    // Holds the row of a header in the test's own transaction: a till that saves a line of that
    // document stops at its header's totals (a goods-in document, at its order's state), holding
    // the locks of its write.
    void holdHeader(Transaction &hold, const QString &headerTable, const QString &number)
    {
        QString error;
        ASSERT_TRUE(hold.begin(Transaction::Mode::Deferred, &error)) << error.toStdString();
        ASSERT_EQ(scalar(QStringLiteral("select inv_no from %1 where inv_no = :n for update").arg(headerTable), {{"n", number}})
                      .toString(),
                  number);
    }

    // Returns once as many sessions wait for a lock. Bounded, so that a till that never comes to
    // wait fails the test instead of hanging it.
    void waitForWaiting(int sessions)
    {
        for (int i = 0; i < 5000; ++i) {
            if (scalar(QStringLiteral("select count(*) from pg_locks where not granted")).toInt() >= sessions)
                return;
            QThread::msleep(1);
        }
        FAIL() << sessions << " sessions never came to wait";
    }

    // A document of the kind with a header of its own (committed), numbered as the kind numbers.
    QString committedHeader(const DocumentKind &kind, const QString &order = {})
    {
        auto store = openStore(kind);
        if (!store)
            return {};
        if (order.isEmpty())
            return addHeader(*store);
        QString error;
        QVariantMap party;
        EXPECT_TRUE(store->readParty(false, QStringLiteral("S0001"), &party, &error)) << error.toStdString();
        QVariantMap header = store->newHeader();
        StockDocumentStore::takeParty(header, party, true);
        header.insert(QStringLiteral("RET_NO"), order);
        const StockWriteResult saved = store->insertHeader(header, QStringLiteral("000001"));
        EXPECT_EQ(saved.status, Status::Done) << saved.error.toStdString();
        return saved.number;
    }

    // A till on a thread of its own (a connection is used by the thread that opened it) that saves
    // one line of a document.
    struct Till
    {
        std::thread thread;
        StockWriteResult result;
        std::atomic<bool> finished = false;
    };
    void startLine(Till &till, const DocumentKind &kind, const QString &number, const QString &product, double quantity)
    {
        till.thread = std::thread([this, &till, &kind, number, product, quantity] {
            if (auto store = openStore(kind))
                till.result = addLine(*store, number, product, quantity);
            till.finished = true;
        });
    }

    // A whole goods-out document of one line, posted at once.
    StockWriteResult postOut(const QString &product, double quantity)
    {
        auto store = openStore(GoodsOutKind());
        if (!store)
            return FailedWrite(QStringLiteral("no store"));
        QString error;
        QVariantMap row;
        EXPECT_TRUE(store->readProduct(false, product, &row, &error)) << error.toStdString();
        LineEntry line = LineEntry::ofProduct(row);
        line.quantity = quantity;
        QVariantMap party;
        EXPECT_TRUE(store->readParty(false, QStringLiteral("C0001"), &party, &error)) << error.toStdString();
        QVariantMap header = store->newHeader();
        StockDocumentStore::takeParty(header, party, true);
        return store->postDocument(header, {line}, QStringLiteral("000001"));
    }
};

TEST_F(ConcurrentWritesTest, TillsOnOtherProductsGoOnWhileATillHoldsItsLocks)
{
    const QString held = committedHeader(GoodsOutKind());
    Transaction hold(db());
    holdHeader(hold, QStringLiteral("invoice"), held);
    Till a;
    startLine(a, GoodsOutKind(), held, QStringLiteral("P1"), 3);
    waitForWaiting(1);

    // Till A holds P1, its document and its line; a whole document of P2 is numbered and saved
    // meanwhile, and so is a line of another document.
    const StockWriteResult posted = postOut(QStringLiteral("P2"), 4);
    EXPECT_EQ(posted.status, Status::Done) << posted.error.toStdString();
    const QString other = committedHeader(GoodsOutKind());
    auto store = openStore(GoodsOutKind());
    ASSERT_TRUE(store);
    const StockWriteResult line = addLine(*store, other, QStringLiteral("P2"), 1);
    EXPECT_EQ(line.status, Status::Done) << line.error.toStdString();
    EXPECT_FALSE(a.finished) << "till A was to wait for the test's lock throughout";

    hold.rollback();
    a.thread.join();
    EXPECT_EQ(a.result.status, Status::Done) << a.result.error.toStdString();
    EXPECT_EQ(balance(QStringLiteral("P1")), 2.0);
    EXPECT_EQ(balance(QStringLiteral("P2")), 0.0);
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct inv_no) from invoice")).toInt(), 3);
    expectTotalsMatchLines();
}

// Till B asks for the product till A is taking stock of: B waits for A, then decides on the balance
// A left.
TEST_F(ConcurrentWritesTest, ATillOnTheSameProductWaitsAndDecidesOnWhatTheOtherLeft)
{
    struct Case
    {
        const char *name;
        double asked;      // by till B, after till A took 3 of the 5
        Status status;
        double balance;    // of the product at the end
        double remaining;  // what B's document would have left, when refused
    };
    const Case cases[] = {
        {"what is left", 2, Status::Done, 0, 0},
        {"more than is left", 3, Status::NotEnoughStock, 2, -1},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A product of the case's own, 5 in stock.
        const QString product = QStringLiteral("S%1").arg(++index);
        addProduct(product, 5);
        const QString held = committedHeader(GoodsOutKind());
        Transaction hold(db());
        holdHeader(hold, QStringLiteral("invoice"), held);
        Till a;
        startLine(a, GoodsOutKind(), held, product, 3);
        waitForWaiting(1);
        StockWriteResult b;
        std::thread tillB([&] { b = postOut(product, c.asked); });
        waitForWaiting(2);

        hold.rollback();
        a.thread.join();
        tillB.join();
        EXPECT_EQ(a.result.status, Status::Done) << a.result.error.toStdString();
        EXPECT_EQ(b.status, c.status) << b.error.toStdString();
        if (c.status == Status::NotEnoughStock) {
            EXPECT_EQ(b.product, product);
            EXPECT_EQ(b.balance, 2.0);
            EXPECT_EQ(b.remaining, c.remaining);
        }
        EXPECT_EQ(balance(product), c.balance);
        expectTotalsMatchLines();
    }
}

// Two goods-in documents against one order, each receiving the rest of a different product of it:
// the second waits for the first, sees its lines, and leaves the order received. The test holds the
// order's row, where the first stops as it works the state out.
TEST_F(ConcurrentWritesTest, GoodsInAgainstOneOrderAtOnceLeaveItReceived)
{
    const QString order = committedHeader(PurchaseOrderKind());
    {
        auto store = openStore(PurchaseOrderKind());
        ASSERT_TRUE(store);
        for (const char *product : {"P1", "P2"})
            ASSERT_EQ(addLine(*store, order, QString::fromLatin1(product), 4).status, Status::Done);
    }
    const QString first = committedHeader(GoodsInKind(), order);
    const QString second = committedHeader(GoodsInKind(), order);
    Transaction hold(db());
    holdHeader(hold, QStringLiteral("Tmpord"), order);
    Till a;
    Till b;
    startLine(a, GoodsInKind(), first, QStringLiteral("P1"), 4);
    waitForWaiting(1);
    startLine(b, GoodsInKind(), second, QStringLiteral("P2"), 4);
    waitForWaiting(2);

    hold.rollback();
    a.thread.join();
    b.thread.join();
    EXPECT_EQ(a.result.status, Status::Done) << a.result.error.toStdString();
    EXPECT_EQ(b.result.status, Status::Done) << b.result.error.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select fg_end from Tmpord where inv_no = :n"), {{"n", order}}).toString(),
              PurchaseOrderState::received());
    expectTotalsMatchLines();
}

} // namespace
