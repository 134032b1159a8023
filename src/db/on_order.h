#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class DirectRead;
class SqlStatement;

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
    // One product (0 when nothing is on order). It reads the product's own order and goods-in
    // lines, or on the file each open order's lines of the product when the open orders are fewer:
    // a busy product's figure so never reads years of its lines.
    std::optional<double> product(const QString &productCode, QString *error);

    // The statement text (columns pro_no and qty), for plan checks, the benchmark and the lists
    // that join it as a derived table; bindStates binds the parameters it names, but for the product.
    // For every product, productsIn (an SQL set of product codes, such as a subquery) may narrow
    // the open orders' lines read to those of its products.
    static QStringList statementLines(bool oneProduct, const QString &productsIn = QString());
    static void bindStates(SqlStatement &statement);
    static void bindStates(DirectRead &read);
    // The one product's figure read open order by open order (one column, the figure; parameters
    // o_open, r_none, o_product and r_product), for plan checks.
    static QStringList byOpenOrderLines();
    // A product's figure from the statement's qty: a sum within rounding of 0 (or a null one, for a
    // product the statement does not list) is nothing on order.
    static double figure(const QVariant &sum);

private:
    bool fewerOpenOrders(const QString &productCode, bool *fewer, QString *error);

    QSqlDatabase m_db;
};
