#include "report/query_rows.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Rows are made with their values put in name order: whatever order the columns come in, each
// name keeps its own value, and a name given twice keeps the later one.
TEST(RowMaker, EachNameKeepsItsValueInAnyColumnOrder)
{
    const struct
    {
        QStringList names;
        QVariantList values;
        QVariantMap expected;
    } cases[] = {
        {{"PRO_NO", "PRO_NAME", "ON_HAND"}, {"P1", "ชา", 2.5}, {{"ON_HAND", 2.5}, {"PRO_NAME", "ชา"}, {"PRO_NO", "P1"}}},
        {{"Z", "A", "M"}, {1, 2, 3}, {{"A", 2}, {"M", 3}, {"Z", 1}}},
        {{"B", "A", "B"}, {1, 2, 3}, {{"A", 2}, {"B", 3}}},
        {{"A", "A", "A"}, {1, QVariant(), 3}, {{"A", 3}}},
        {{}, {}, {}},
    };
    for (const auto &c : cases) {
        const RowMaker maker(c.names);
        EXPECT_EQ(maker.make(c.values.constData()), c.expected) << c.names.join(u',').toStdString();
    }
}

// A statement's rows as maps: names in upper case, every row whole, a repeated column name
// keeping the later column's value.
TEST(ReadAllRows, NamesInUpperCaseAndEveryRowWhole)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("query-rows"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        query.setForwardOnly(true);
        ASSERT_TRUE(query.exec(QStringLiteral("select 'P2' as pro_no, 1.5 as Qty, 'x' as z, 'y' as Z union all "
                                              "select 'P1', 4, null, 'w'")));
        const QList<QVariantMap> rows = ReadAllRows(query);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.at(0), (QVariantMap{{"PRO_NO", "P2"}, {"QTY", 1.5}, {"Z", "y"}}));
        EXPECT_EQ(rows.at(1), (QVariantMap{{"PRO_NO", "P1"}, {"QTY", 4}, {"Z", "w"}}));
        QSqlQuery none(db);
        ASSERT_TRUE(none.exec(QStringLiteral("select 1 as a where 0")));
        EXPECT_TRUE(ReadAllRows(none).isEmpty());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("query-rows"));
}

} // namespace
