#pragma once

#include "db/stock_balance.h"
#include "report/query_rows.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The reorder list (products whose stock on hand is below their reorder point) and the expiry
// list (products that expire on or before a date, with their stock on hand). Stock on hand is
// PRO_TOTAL plus the posted goods in (STK_POST 2) minus the posted goods out (STK_POST 1).

// The posted sums of every product, read in one grouped pass and looked up by product code with
// letter case ignored: a code's own sums when lines carry it exactly, otherwise those of the first
// code (in code order) that differs from it only in case.
class PostedSumsLookup
{
public:
    bool load(QSqlDatabase db, QString *error);
    PostedSums find(const QString &code) const;
    // The sums of a code that no totals row carries as it is (the lists join those that do):
    // those of the first code that differs from it only in case, or none.
    PostedSums findFolded(const QString &code) const;

private:
    // Every totals row as read; the lookups are made from them at their first use.
    QList<std::pair<QString, PostedSums>> m_rows;
    mutable QHash<QString, PostedSums> m_exact;
    mutable bool m_exactMade = false;
    // upper-case code -> sums of the first such code; made at the first code not found as it is
    mutable QHash<QString, PostedSums> m_folded;
    mutable bool m_foldedMade = false;
    // the same of only the codes with some lower-case letter, for codes without one
    mutable QHash<QString, PostedSums> m_foldedLower;
    mutable bool m_foldedLowerMade = false;
};

enum class ReorderSort { Code, Name };   // "รหัสสินค้า", "ชื่อสินค้า"
enum class ExpirySort { Name, Expiry };  // "ชื่อสินค้า", "วันสิ้นอายุ" (latest first)

struct ReorderList
{
    int productCount = 0; // products in the register
    // The products below their reorder point, in the chosen order. Columns: PRO_NO, PRO_NAME,
    // PRO_RORDER, PRO_TOTAL and ON_HAND (the stock on hand).
    QList<QVariantMap> rows;
};

// With onOrder (figures such as OnOrderQuery's, looked up by each product's code), what is on
// order counts: a product is listed when its stock on hand plus what is on order is at or below its
// reorder point (a product without a reorder point only when that is below 0), and each row carries
// ON_ORDER. Without it, the stock on hand alone: listed when below the point. Every product comes
// back from the engine; the overload below is what the window and the command read.
bool ReadReorderList(QSqlDatabase db, const PostedSumsLookup &sums, ReorderSort sort, ReorderList *list,
                     QString *error, const QHash<QString, double> *onOrder = nullptr);

// Which products the reorder list holds: those whose stock on hand plus what is on order is at or
// below their reorder point (those without a point only below 0), or those whose stock on hand
// alone is below it.
enum class ReorderRule { OnOrder, Balance };

// The list as the window and the command read it: the products by rule, each row with ON_ORDER
// (OnOrderQuery's figure) whichever rule lists it. The engine nets what is on order in the same
// statement that reads the products and their totals, and leaves out the products it finds well
// above their point; the program decides each remaining row as the list above does.
bool ReadReorderList(QSqlDatabase db, const PostedSumsLookup &sums, ReorderSort sort, ReorderRule rule,
                     ReorderList *list, QString *error);

// One product of the expiry list. The list's window and its printed page need the code, the
// name, the expiry date and the stock on hand; the rest is read only for ExpiryDetail::Full.
struct ExpiryRow
{
    QVariant code;    // PRO_NO
    QVariant name;    // PRO_NAME
    QVariant expire;  // EXPIRE
    double onHand = 0; // ON_HAND: PRO_TOTAL plus the posted goods in minus the posted goods out
    QVariant total;     // PRO_TOTAL
    QVariant lastBuy;   // LAST_BUY
    QVariant lastSale;  // LAST_SALE
    QVariant expiryKey; // EXP_DATE
};

Q_DECLARE_TYPEINFO(ExpiryRow, Q_RELOCATABLE_TYPE); // a list of them grows by moving its bytes

enum class ExpiryDetail { Listed, Full };

// The columns of the rows read with that detail, by name.
const RowColumns<ExpiryRow> &ExpiryRowColumns(ExpiryDetail detail);

// The products whose expiry key (yyyymmdd of EXPIRE) is not after that of dateText: an empty
// EXPIRE forms the empty key and is listed at any date, a null one never.
bool ReadExpiryList(QSqlDatabase db, const QString &dateText, ExpirySort sort, QList<ExpiryRow> *rows,
                    QString *error, ExpiryDetail detail = ExpiryDetail::Listed);
// The same in full as rows of PRO_NO, PRO_NAME, EXPIRE, PRO_TOTAL, LAST_BUY, LAST_SALE, EXP_DATE
// (the key) and ON_HAND.
bool ReadExpiryList(QSqlDatabase db, const QString &dateText, ExpirySort sort, QList<QVariantMap> *rows,
                    QString *error);
