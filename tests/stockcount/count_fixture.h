#pragma once

#include "db/data_connection.h"
#include "stockcount/count_store.h"
#include "temp_data_folder.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// A fresh data folder in use, a connection of the test's own and a count store on it.
class CountFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    QSqlDatabase db() const { return m_connection->database(); }
    QVariant scalar(const QString &sql, const QVariantMap &values = {});
    // A product with an opening quantity in a group; stock-counted unless cutStock is "0".
    void addProduct(const QString &code, double opening, const QString &group = QStringLiteral("A"),
                    const QString &cutStock = QStringLiteral("1"), double cost = 0);
    // A goods-in (quantity > 0) or goods-out (quantity < 0) document of one line, as the document
    // window saves it.
    void move(const QString &product, double quantity);
    double balance(const QString &product);
    CountInfo start(const QString &name, const CountScope &scope = {});
    void add(const CountInfo &count, const QString &code, double quantity, const Counter &who = {"counter", "pc1", 3});

    TempDataFolder folder;
    std::unique_ptr<CountStore> store;

private:
    std::unique_ptr<Connection> m_connection;
};

inline void PrintTo(const CountProblem &problem, std::ostream *os)
{
    *os << problem.thai.toStdString() << " (" << problem.english.toStdString() << ")";
}
