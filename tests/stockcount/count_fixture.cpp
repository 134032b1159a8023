/*
 * Gives the stock count tests a fresh data folder, a connection of their own and a CountStore on
 * it, with helpers that write products and stock documents and read balances and single values
 * back. SetUp must succeed before any helper runs, because each helper uses the connection or the
 * store. The start and add helpers act as fixed counters and turn a refused call into a test
 * failure that prints the English problem.
 */
#include "count_fixture.h"

#include "documents/stock_document_store.h"
#include "test_rows.h"

void CountFixture::SetUp()
{
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    m_connection = OpenDataConnection(&error);
    ASSERT_TRUE(m_connection) << error.toStdString();
    // The store works through this test's own connection, not any connection the program under
    // test opens.
    store = std::make_unique<CountStore>(db());
}

void CountFixture::TearDown()
{
    // Members are destroyed in reverse order of declaration, which would take m_connection down
    // before store; resetting here drops the store while its database is still open.
    store.reset();
}

QVariant CountFixture::scalar(const QString &sql, const QVariantMap &values)
{
    return TestScalar(db(), sql, values);
}

void CountFixture::addProduct(const QString &code, double opening, const QString &group, const QString &cutStock, double cost)
{
    InsertTestRow(db(), QStringLiteral("product"),
                  {{"PRO_NO", code}, {"PRO_NAME", QStringLiteral("สินค้า ") + code}, {"PRO_GROUP", group},
                   {"PRO_UNIT", QStringLiteral("ชิ้น")}, {"PRO_TOTAL", opening}, {"CUT_STOCK", cutStock},
                   {"PRO_BPRICE", cost}});
}

void CountFixture::move(const QString &product, double quantity)
{
    QString error;
    // A positive quantity writes goods-in; zero or a negative quantity writes goods-out, with the
    // line carrying the absolute amount.
    const DocumentKind &kind = quantity > 0 ? GoodsInKind() : GoodsOutKind();
    const std::unique_ptr<StockDocumentStore> documents = StockDocumentStore::open(kind, &error);
    ASSERT_TRUE(documents && documents->readSettings(&error)) << error.toStdString();
    QVariantMap row;
    ASSERT_TRUE(documents->readProduct(false, product, &row, &error)) << error.toStdString();
    LineEntry line = LineEntry::ofProduct(row);
    line.quantity = std::abs(quantity);
    QVariantMap header = documents->newHeader();
    // Every document gets the same fixed date and time, so test results do not depend on the day
    // the tests run.
    header.insert(QStringLiteral("INV_DATE"), QStringLiteral("15/11/2568"));
    header.insert(QStringLiteral("INV_TIME"), QStringLiteral("10:30:00"));
    const StockWriteResult written = documents->postDocument(header, {line}, QStringLiteral("000001"));
    ASSERT_TRUE(written.done()) << int(written.status) << written.error.toStdString();
}

double CountFixture::balance(const QString &product)
{
    QString error;
    StockBalanceQuery balances(db());
    const std::optional<double> value = balances.balance(product, &error);
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; a missing balance returns -1e9, which fails any comparison.
    EXPECT_TRUE(value) << error.toStdString();
    return value.value_or(-1e9);
}

CountInfo CountFixture::start(const QString &name, const CountScope &scope)
{
    CountInfo count;
    CountProblem problem;
    EXPECT_TRUE(store->start(name, scope, QString(), {"lead", "pc0", 1}, &count, &problem)) << problem.english.toStdString();
    return count;
}

void CountFixture::add(const CountInfo &count, const QString &code, double quantity, const Counter &who)
{
    CountProblem problem;
    // The null pointer leaves out the optional result of addEntry; only success and the problem
    // are checked.
    EXPECT_TRUE(store->addEntry(count, code, quantity, who, nullptr, &problem)) << problem.english.toStdString();
}
