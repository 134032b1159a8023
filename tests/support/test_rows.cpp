#include "test_rows.h"

#include "db/row_insert.h"
#include "db/sql_statement.h"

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
