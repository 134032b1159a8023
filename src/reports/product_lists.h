#pragma once

#include "db/stock_balance.h"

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

private:
    QHash<QString, PostedSums> m_exact;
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

// With onOrder (OnOrderQuery's figures), what is on order counts: a product is listed when its
// stock on hand plus what is on order is at or below its reorder point (a product without a
// reorder point only when that is below 0), and each row carries ON_ORDER. Without it, the stock
// on hand alone: listed when below the point.
bool ReadReorderList(QSqlDatabase db, const PostedSumsLookup &sums, ReorderSort sort, ReorderList *list,
                     QString *error, const QHash<QString, double> *onOrder = nullptr);

// The products whose expiry key (yyyymmdd of EXPIRE) is not after that of dateText: an empty
// EXPIRE forms the empty key and is listed at any date, a null one never. Columns: PRO_NO,
// PRO_NAME, EXPIRE, PRO_TOTAL, LAST_BUY, LAST_SALE, EXP_DATE (the key) and ON_HAND.
bool ReadExpiryList(QSqlDatabase db, const QString &dateText, ExpirySort sort, QList<QVariantMap> *rows,
                    QString *error);
