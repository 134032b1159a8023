/*
 * Helpers the data tests use to insert rows, read single values and spoil pages of the data file,
 * failing the current test through gtest assertions when something goes wrong. The damage helpers
 * first open a short-lived connection to learn a page size or page number. They let it go at the
 * end of its block, and only then write raw bytes into the file.
 */
#include "test_rows.h"

#include "db/row_insert.h"
#include "db/sql_statement.h"
#include "engine/connection.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

void InsertTestRow(QSqlDatabase db, const QString &table, const QVariantMap &values)
{
    QString error;
    // An ASSERT in a void helper only returns from the helper; the calling test goes on unless it
    // checks for a fatal failure.
    ASSERT_TRUE(InsertFullRow(db, table, values, &error)) << table.toStdString() << ": " << error.toStdString();
}

QVariant TestScalar(QSqlDatabase db, const QString &sql, const QVariantMap &values)
{
    SqlStatement statement(db, {sql});
    // Each map key is bound as a placeholder name, so the keys must match the placeholders in sql.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
    QString error;
    bool ok = false;
    const QVariant value = QueryScalar(statement, &error, &ok);
    // finish() releases the statement's result set, so it does not stay open on the connection
    // after the value is taken.
    statement.query().finish();
    // EXPECT rather than ASSERT lets the helper still return a value; a failed query marks the
    // test failed and returns whatever QueryScalar gave.
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
    return value;
}

void DamageIndex(const QString &databasePath, const QString &index)
{
    // The root page is looked up by name in sqlite_master; an unknown index fails the assertion
    // before any page is touched.
    int root = 0;
    {
        QString error;
        auto connection = Connection::open({databasePath, 5, true}, &error);
        ASSERT_TRUE(connection) << error.toStdString();
        QSqlQuery query(connection->database());
        query.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = :name"));
        query.bindValue(QStringLiteral(":name"), index);
        ASSERT_TRUE(query.exec() && query.next());
        root = query.value(0).toInt();
    }
    DamagePage(databasePath, root);
}

namespace {

// 0 signals failure, and DamagePage then fails its assertion instead of seeking with a zero size.
int PageSize(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral("PRAGMA page_size")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

} // namespace

void DamagePage(const QString &databasePath, int pageNo)
{
    int pageSize = 0;
    {
        QString error;
        auto connection = Connection::open({databasePath, 5, true}, &error);
        ASSERT_TRUE(connection) << error.toStdString();
        QSqlQuery query(connection->database());
        pageSize = PageSize(query);
    }
    ASSERT_GT(pageSize, 0);
    // Page 1 holds the database header and the schema, so it is refused.
    ASSERT_GT(pageNo, 1);
    QFile file(databasePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages count from 1, so page n starts at (n-1)*size, and the first 8 bytes, a leaf page's
    // header, are skipped. For example, page 3 of 4096-byte pages is overwritten from byte 8200 to
    // its end.
    ASSERT_TRUE(file.seek(qint64(pageNo - 1) * pageSize + 8));
    ASSERT_EQ(file.write(QByteArray(pageSize - 8, '\x5A')), pageSize - 8);
}

void DamageLastLeafOf(const QString &databasePath, const QString &table)
{
    int pageNo = 0, leaves = 0;
    {
        QString error;
        auto connection = Connection::open({databasePath, 5, true}, &error);
        ASSERT_TRUE(connection) << error.toStdString();
        QSqlQuery query(connection->database());
        // dbstat is SQLite's virtual table of pages per object, and max(pageno) picks the leaf
        // placed last in the file. A build of SQLite without dbstat fails the query, and the
        // assertion shows the engine's text.
        query.prepare(QStringLiteral("SELECT max(pageno), count(*) FROM dbstat WHERE name = :name AND pagetype = :page_type"));
        query.bindValue(QStringLiteral(":name"), table);
        query.bindValue(QStringLiteral(":page_type"), QStringLiteral("leaf"));
        ASSERT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
        pageNo = query.value(0).toInt();
        leaves = query.value(1).toInt();
    }
    // With a few leaves the last one in the file is not the one a scan reads first.
    ASSERT_GE(leaves, 4) << table.toStdString() << " has too few pages to be damaged part way";
    DamagePage(databasePath, pageNo);
}
