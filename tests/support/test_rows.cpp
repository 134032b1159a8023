#include "test_rows.h"

#include "db/row_insert.h"
#include "db/sql_statement.h"
#include "engine/connection.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

void InsertTestRow(QSqlDatabase db, const QString &table, const QVariantMap &values)
{
    QString error;
    ASSERT_TRUE(InsertFullRow(db, table, values, &error)) << table.toStdString() << ": " << error.toStdString();
}

QVariant TestScalar(QSqlDatabase db, const QString &sql, const QVariantMap &values)
{
    SqlStatement statement(db, {sql});
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
    QString error;
    bool ok = false;
    const QVariant value = QueryScalar(statement, &error, &ok);
    statement.query().finish();
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << error.toStdString();
    return value;
}

void DamageIndex(const QString &databasePath, const QString &index)
{
    int pageSize = 0, root = 0;
    {
        QString error;
        auto connection = Connection::open({databasePath, 5, true}, &error);
        ASSERT_TRUE(connection) << error.toStdString();
        QSqlQuery query(connection->database());
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA page_size")) && query.next());
        pageSize = query.value(0).toInt();
        query.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = :name"));
        query.bindValue(QStringLiteral(":name"), index);
        ASSERT_TRUE(query.exec() && query.next());
        root = query.value(0).toInt();
    }
    ASSERT_GT(root, 1);
    QFile file(databasePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize + 8));
    file.write(QByteArray(pageSize - 8, '\x5A'));
}
