#pragma once

#include "registers/register_store.h"
#include "ui/register_window.h"

#include <memory>

class QLabel;
class OnOrderQuery;
class StockBalanceQuery;

// The product register's description: its fields, keys, presets and messages.
RegisterDef ProductRegisterDef();
// What it writes in product. Document lines follow a changed code.
RegisterTable ProductTable();

// The product register: the register pattern plus the product's picture, its stock figure, what is
// on order of it, the unit echoed beside the reorder point and the EAN-13 sticker button.
class TRef_Part_Sql : public RegisterWindow
{
    Q_OBJECT
public:
    explicit TRef_Part_Sql(QWidget *parent = nullptr);
    ~TRef_Part_Sql() override;

    // The stock figure as shown ("จำนวนคงเหลือ").
    QString stockText() const;
    // What is on order of it as shown ("ค้างรับ"): still to come on open purchase orders.
    QString onOrderText() const;
    // The picture on display; null when there is none.
    QPixmap picture() const;

public slots:
    void BarcodeClick();

protected:
    void recordShown(int row) override;
    void newRecordStarted(bool copy) override;

private:
    void showStock(int row);
    void showOnOrder(int row);

    SqlRegisterStore *m_store = nullptr;
    std::unique_ptr<StockBalanceQuery> m_balances;
    std::unique_ptr<OnOrderQuery> m_onOrders;
    QLabel *m_picture = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_onOrder = nullptr;
    QLabel *m_unitEcho = nullptr;
    // A replacement picture that cannot be read is reported once, not at every product shown.
    bool m_pictureErrorShown = false;
};
