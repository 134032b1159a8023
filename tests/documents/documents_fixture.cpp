/*
 * Gives stock-document tests a fresh data folder, a connection of the test's own and helpers that
 * write rows and read results back. SetUp checks the temporary folder, makes it the one in use,
 * opens the connection and inserts one customer, one supplier and one employee. insert, scalar,
 * setSetting and balance all work through that connection, so db() needs SetUp to have run first.
 * openStore opens a separate store and reads its settings. addHeader and addLine build a document
 * through that store, lineKeys reads it back, and expectTotalsMatchLines compares the maintained
 * product totals with the sums of the lines.
 */
#include "documents_fixture.h"

#include "db/stock_totals.h"
#include "test_rows.h"

#include "db/row_insert.h"
#include "db/sql_statement.h"

void DocumentsFixture::SetUp()
{
    // ASSERT returns from SetUp at once, so no later step runs on a folder that failed to be made.
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    // The connection is opened only after use(), so it points at this test's folder; a null result
    // fails the test with the error text.
    m_connection = OpenDataConnection(&error);
    ASSERT_TRUE(m_connection) << error.toStdString();
    // addHeader picks C0001 for goods-out kinds and S0001 for the others, and every header it
    // makes names employee E0001.
    insert(QStringLiteral("customer"), {{"CUST_NO", "C0001"}, {"CUST_NAME", QStringLiteral("ฝ่ายบัญชี")},
                                        {"CUST_CARD", "1234567890123"}, {"CUST_CRE", QStringLiteral("สด")}, {"CUST_DISC", 5.0}});
    insert(QStringLiteral("supply"), {{"CUST_NO", "S0001"}, {"CUST_NAME", QStringLiteral("ร้านรุ่งเรืองวัสดุ")},
                                      {"CUST_CRE", QStringLiteral("30 ว.")}});
    insert(QStringLiteral("sale"), {{"SALE_NO", "E0001"}, {"SALE_NAME", QStringLiteral("สมชาย ใจดี")}});
}

void DocumentsFixture::insert(const QString &table, const QVariantMap &values)
{
    InsertTestRow(db(), table, values);
}

QVariant DocumentsFixture::scalar(const QString &sql, const QVariantMap &values)
{
    return TestScalar(db(), sql, values);
}

void DocumentsFixture::addProduct(const QString &code, double opening, const QString &cutStock, double taxRate)
{
    // The name is the same prefix followed by the code, so each product's name differs; group,
    // unit and the other columns come from the arguments or are fixed.
    insert(QStringLiteral("product"), {{"PRO_NO", code}, {"PRO_NAME", QStringLiteral("สินค้า ") + code},
                                       {"PRO_GROUP", "GRP"}, {"PRO_UNIT", QStringLiteral("ชิ้น")}, {"PRO_TOTAL", opening},
                                       {"CUT_STOCK", cutStock}, {"TAX_RATE", taxRate}});
}

void DocumentsFixture::setSetting(const QString &column, const QVariant &value)
{
    // The column name goes into the SQL text because a column cannot be bound, and only the value
    // goes through :pvalue. With no where clause, every row of orvexsys gets the value.
    SqlStatement update(db(), {QStringLiteral("update orvexsys set %1 = :pvalue").arg(column)});
    update.bind(QStringLiteral("pvalue"), value);
    QString error;
    ASSERT_TRUE(update.exec(&error)) << error.toStdString();
}

std::unique_ptr<StockDocumentStore> DocumentsFixture::openStore(const DocumentKind &kind)
{
    QString error;
    std::unique_ptr<StockDocumentStore> store = StockDocumentStore::open(kind, &error);
    // EXPECT is used rather than ASSERT, since ASSERT can only stop a void function. A failed open
    // still returns a null pointer, which callers must check.
    EXPECT_TRUE(store) << error.toStdString();
    if (store) {
        EXPECT_TRUE(store->readSettings(&error)) << error.toStdString();
    }
    return store;
}

QString DocumentsFixture::addHeader(StockDocumentStore &store)
{
    QString error;
    QVariantMap party;
    // The party is read by its code and copied into the new header by takeParty; the employee,
    // date and time are then set by hand.
    EXPECT_TRUE(store.readParty(false, store.kind().goodsOut() ? QStringLiteral("C0001") : QStringLiteral("S0001"), &party, &error));
    QVariantMap header = store.newHeader();
    StockDocumentStore::takeParty(header, party, true);
    header.insert(QStringLiteral("SALE_NO"), QStringLiteral("E0001"));
    header.insert(QStringLiteral("SALE_NAME"), QStringLiteral("สมชาย ใจดี"));
    header.insert(QStringLiteral("INV_DATE"), QStringLiteral("15/11/2568"));
    header.insert(QStringLiteral("INV_TIME"), QStringLiteral("10:30:00"));
    // The number is returned whatever the status, after the EXPECT has recorded any failure.
    const StockWriteResult saved = store.insertHeader(header, QStringLiteral("000001"));
    EXPECT_EQ(saved.status, StockWriteResult::Status::Done) << saved.error.toStdString();
    return saved.number;
}

StockWriteResult DocumentsFixture::addLine(StockDocumentStore &store, const QString &number, const QString &product, double quantity)
{
    QVariantMap row;
    QString error;
    EXPECT_TRUE(store.readProduct(false, product, &row, &error)) << error.toStdString();
    // The line starts from the product row read by its code, and only the quantity is then set
    // before the save.
    LineEntry line = LineEntry::ofProduct(row);
    line.quantity = quantity;
    return store.saveLine(number, line);
}

QList<qint64> DocumentsFixture::lineKeys(StockDocumentStore &store, const QString &number)
{
    RecordList rows;
    QString error;
    EXPECT_TRUE(store.readLines(number, &rows, &error)) << error.toStdString();
    QList<qint64> keys;
    for (int i = 0; i < rows.size(); ++i)
        keys.append(rows.value(i, QStringLiteral("AUTO")).toLongLong());
    return keys;
}

double DocumentsFixture::balance(const QString &product)
{
    StockBalanceQuery query(db());
    QString error;
    const std::optional<double> value = query.balance(product, &error);
    EXPECT_TRUE(value) << error.toStdString();
    // When the query fails the result is -1e9, a value no expected balance here equals, so the
    // caller's comparison fails as well.
    return value.value_or(-1e9);
}

void DocumentsFixture::expectTotalsMatchLines()
{
    QStringList differing;
    QString error;
    // This is an ASSERT because the list of differences means nothing if the check itself failed.
    ASSERT_TRUE(FindStockTotalDifferences(db(), &differing, &error)) << error.toStdString();
    EXPECT_EQ(differing, QStringList());
}
