#pragma once

#include "documents/stock_document_store.h"
#include "ui/record_list.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One product of a purchase order: what its lines order and what the goods-in documents received
// against the order hold of it.
struct OrderedProduct
{
    QString product;
    QString name;
    QString unit;
    double ordered = 0;
    double received = 0;

    // What is still to come (never below 0: an over-delivery does not lower another product).
    double outstanding() const { return ordered > received ? ordered - received : 0; }
};

// A purchase order as read for receiving: its header, its state flag (PurchaseOrderState) and its
// products in the order of their first line.
struct PurchaseOrder
{
    QString number; // empty when there is no such order
    QVariantMap header;
    QString state;
    QList<OrderedProduct> products;

    bool exists() const { return !number.isEmpty(); }
    bool isOpen() const;
    QString supplier() const;
    const OrderedProduct *find(const QString &product) const;
};

// What a receipt against a purchase order came to. Nothing is stored unless it is Done.
struct ReceiptResult
{
    enum class Status {
        Done,
        NoOrder,       // no purchase order has that number
        NotOpen,       // the order is received in full or closed
        Changed,       // since it was read, another computer received against it or closed it
        OtherSupplier, // the goods-in document's supplier is not the order's
        NotOnOrder,    // a line's product is not on the order (product names it)
        Refused,       // the document store refused the document (write tells why)
    };
    Status status = Status::Refused;
    QString product;
    StockWriteResult write;

    bool done() const { return status == Status::Done; }
    // The Thai message and its English gloss, for the window and the command alike (Refused is
    // the store's to tell).
    QString message(const QString &order) const;
    QString gloss(const QString &order) const;
};

// Purchase orders seen from goods in: the open orders of a supplier, an order with what is still
// to come of it, receiving goods against it, closing it, and what is on order of every product.
// Everything is read and written on the connection given (the caller's), through the stock
// document store for the documents themselves.
class PurchaseOrders
{
public:
    explicit PurchaseOrders(QSqlDatabase db);

    // The open orders of a supplier, oldest first: INV_NO, INV_DATE, REF_ORDER.
    bool openOrders(const QString &supplier, RecordList *rows, QString *error);
    bool readOrder(const QString &number, PurchaseOrder *order, QString *error);

    // The lines a receipt of the whole outstanding quantity starts from, one per product still to
    // come.
    // A product no longer in the register is left out (missing names it).
    static bool outstandingLines(StockDocumentStore &goodsIn, const PurchaseOrder &order, QList<LineEntry> *lines,
                                 QStringList *missing, QString *error);
    // The products (codes) the lines would receive beyond what is still to come of them.
    static QStringList overReceived(const PurchaseOrder &order, const QList<LineEntry> &lines);

    // Posts a goods-in document of the lines against the order as it was read (asRead), in one
    // transaction with the order's new state: refused with nothing written when the order is no
    // longer as it was read. goodsIn must be a goods-in store on this connection.
    ReceiptResult receive(StockDocumentStore &goodsIn, QVariantMap header, const QList<LineEntry> &lines,
                          const PurchaseOrder &asRead, const QString &firstNumber);

    // Closes an open order; only levels 1 to 3 may.
    enum class CloseStatus { Done, NotAllowed, NoOrder, NotOpen, Failed };
    CloseStatus close(const QString &number, int userLevel, QString *error);
    static bool levelMayClose(int userLevel) { return userLevel >= 1 && userLevel <= 3; }

    // The orders whose stored state is not what their lines and receipts say (an open order
    // received in full, a received one still waiting for goods, a state no build writes), one
    // finding each; empty when every order is as it should be.
    bool verifyStates(QStringList *findings, QString *error);

    // What is on order of every product that has any: the outstanding quantities of the open
    // orders, summed by product in one grouped statement.
    bool onOrder(QHash<QString, double> *quantities, QString *error);
    std::optional<double> onOrder(const QString &product, QString *error);

private:
    QSqlDatabase m_db;
};
