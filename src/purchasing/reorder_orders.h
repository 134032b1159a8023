#pragma once

#include "documents/stock_document_store.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Purchase orders made from the reorder list: one suggested line per listed product (the quantity
// that brings its stock on hand plus what is on order back to its reorder point, rounded up to
// whole units; the supplier it was last received from), which the user may tick off, change or
// give a supplier before one purchase order per supplier is made.
struct SuggestedLine
{
    QString product;
    QString name;
    double quantity = 0;
    QString supplier; // CUST_NO; empty when the product was never received from anyone
};

// The suggestions for the rows of a reorder list read with what is on order (PRO_NO, PRO_NAME,
// PRO_RORDER, ON_HAND, ON_ORDER), in their order.
bool SuggestPurchaseOrders(QSqlDatabase db, const QList<QVariantMap> &reorderRows, QList<SuggestedLine> *lines,
                           QString *error);

// The supplier of the latest goods-in document that holds the product; empty when none does.
bool LastSupplier(QSqlDatabase db, const QString &product, QString *supplier, QString *error);

// The suppliers a row without one may be given: code and name, in code order.
struct SupplierChoice
{
    QString code;
    QString name;
};
bool ReadSupplierChoices(QSqlDatabase db, QList<SupplierChoice> *suppliers, QString *error);

struct MadeOrders
{
    enum class Status {
        Done,
        Nothing,    // no line has a quantity
        NoSupplier, // products names the lines without a supplier: nothing is made
        Refused,    // the document store refused (write), or a supplier is not in the register (product)
    };
    Status status = Status::Refused;
    QStringList numbers;  // Done: the orders made, in the order of their suppliers' first lines
    QStringList products; // NoSupplier: the products without a supplier
    QString product;
    StockWriteResult write;

    bool done() const { return status == Status::Done; }
    // The Thai message and English gloss of a refusal.
    QString message() const;
    // Done: the Thai notice naming the orders made.
    QString madeNotice() const;
    QString gloss() const;
};

// Makes one purchase order per supplier of the lines with a quantity, numbered and stored as a
// purchase order typed in its window (firstNumber when the head has none yet), all in one
// transaction. The employee of each order is the first of the register, as the window proposes.
MadeOrders MakePurchaseOrders(QSqlDatabase db, const QList<SuggestedLine> &lines, const QString &date,
                              const QString &time, const QString &firstNumber);
