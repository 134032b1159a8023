#pragma once

#include "purchasing/purchase_orders.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

// "รับสินค้าตามใบสั่งซื้อ": the open purchase orders of the supplier chosen in the goods-in window;
// the one picked gives its products still to come as the lines of a new goods-in document, which
// the user may lower, remove or raise before saving. Saving posts the document against the order
// (PurchaseOrders::receive) and closes the dialog; number() is then the new document's.
class ReceiveOrderDialog : public QDialog
{
    Q_OBJECT
public:
    ReceiveOrderDialog(StockDocumentStore *goodsIn, const QVariantMap &supplier, const QVariantMap &employee,
                       QWidget *parent = nullptr);

    // Lists the open orders; false (after telling the user) when there are none or they cannot be read.
    bool loadOrders();
    QComboBox *orders() const { return m_orders; }
    QTableWidget *lines() const { return m_lines; }
    QString number() const { return m_number; }

public slots:
    void OrderChosen(int index);
    void RemoveClick();
    void SaveClick();

private:
    StockDocumentStore *m_goodsIn;
    QVariantMap m_supplier;
    QVariantMap m_employee;
    RecordList m_open;
    PurchaseOrder m_order;
    QList<LineEntry> m_entries; // the row's products, in the rows' order
    QComboBox *m_orders = nullptr;
    QTableWidget *m_lines = nullptr;
    QString m_number;
};
