#pragma once

#include "db/sql_statement.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// stktotal keeps, per product code named by posted lines, the goods-in quantity (order1 lines of
// STK_POST 2) and the goods-out quantity (invoice1 lines of STK_POST 1). The lines stay the truth:
// every write of a line changes the totals in the same transaction, and the totals can always be
// rebuilt from the lines. A balance is then one row read, whatever the number of lines ever written.

// What one line adds to its product's totals: (in, out).
struct LineShare
{
    double in = 0;
    double out = 0;
};
// The share of a line of lineTable with the given STK_POST and quantity (purchase-order lines and
// lines of any other posting code add nothing).
LineShare ShareOfLine(const QString &lineTable, double stockPost, double quantity);

// Adds to (or, with negative quantities, takes from) the totals of products, on one connection,
// inside the caller's transaction. The statement is prepared once for the life of the object.
class StockTotalsWriter
{
public:
    explicit StockTotalsWriter(QSqlDatabase db);
    bool add(const QString &productCode, const LineShare &share, QString *error);

private:
    SqlStatement m_add;
};

// Sets the totals of the given product codes to the sums of their lines (after a product code
// change has moved lines from one code to another). In the caller's transaction.
bool RecomputeStockTotals(QSqlDatabase db, const QStringList &productCodes, QString *error);

// Replaces every total with the sums of the lines, in one grouped pass. In the caller's transaction.
bool RebuildStockTotals(QSqlDatabase db, QString *error);

// Compares every total with the sums of its lines; one finding per product that differs, naming it.
bool FindStockTotalDifferences(QSqlDatabase db, QStringList *findings, QString *error);
