#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// What is on order of a product: on each open purchase order (Tmpord, state open), what its lines
// order of the product less what the goods-in documents received against that order (order0.RET_NO)
// hold of it, never below 0, summed over the orders. The engine works it out in one grouped
// statement for all products at once (or for one), never per product in the program.
class OnOrderQuery
{
public:
    explicit OnOrderQuery(QSqlDatabase db);

    // Every product with something on order (products with nothing on order are left out).
    bool all(QHash<QString, double> *quantities, QString *error);
    // One product (0 when nothing is on order).
    std::optional<double> product(const QString &productCode, QString *error);

    // The statement text, for plan checks and the benchmark.
    static QStringList statementLines(bool oneProduct);

private:
    QSqlDatabase m_db;
};
