/*
 * Lets the user receive goods against one of a supplier's open purchase orders. loadOrders fills
 * the combo box from openOrders. Choosing an order reads it and turns its outstanding products
 * into rows, and m_entries is kept row for row in step with the table. SaveClick turns the edited
 * quantities into lines, checks them, and builds a goods-in header from the supplier, the employee
 * and the current date and time. It hands these to PurchaseOrders::receive with the order as read;
 * only Done accepts the dialog and sets the number.
 */
#include "purchasing/receive_order_dialog.h"

#include "common/dates.h"
#include "db/write_failure.h"
#include "documents/document_entry_rules.h"
#include "documents/document_numbering.h"
#include "documents/stock_messages.h"
#include "purchasing/purchase_messages.h"
#include "ui/dialogs.h"
#include "ui/escape_key.h"
#include "ui/locale_number.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Column indexes of the lines table; ColumnCount sizes it.
enum Column { Code, Name, Ordered, Received, Outstanding, Quantity, ColumnCount };

// Every column but Quantity uses this, so only the quantity can be edited.
QTableWidgetItem *readOnly(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Two decimals: 2.5 shows as 2.50.
QString quantityText(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

ReceiveOrderDialog::ReceiveOrderDialog(StockDocumentStore *goodsIn, const QVariantMap &supplier, const QVariantMap &employee,
                                       QWidget *parent)
    : QDialog(parent)
    , m_goodsIn(goodsIn)
    , m_supplier(supplier)
    , m_employee(employee)
{
    setObjectName(QStringLiteral("ReceiveOrderDialog"));
    setWindowTitle(PurchaseMessages::receiveCaption());
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ใบสั่งซื้อ"), this));
    m_orders = new QComboBox(this);
    m_orders->setObjectName(QStringLiteral("Orders"));
    top->addWidget(m_orders, 1);
    top->addWidget(new QLabel(m_supplier.value(QStringLiteral("CUST_NAME")).toString(), this), 1);
    layout->addLayout(top);
    m_lines = new QTableWidget(0, ColumnCount, this);
    m_lines->setObjectName(QStringLiteral("Lines"));
    m_lines->setHorizontalHeaderLabels({QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("สั่ง"),
                                        QStringLiteral("รับแล้ว"), QStringLiteral("ค้างรับ"), QStringLiteral("จำนวนรับ")});
    m_lines->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_lines, 1);
    auto *buttons = new QHBoxLayout;
    auto *remove = new QPushButton(QStringLiteral("ลบรายการ"), this);
    remove->setObjectName(QStringLiteral("Remove"));
    auto *save = new QPushButton(QStringLiteral("บันทึก"), this);
    save->setObjectName(QStringLiteral("Save"));
    auto *cancel = new QPushButton(QStringLiteral("ยกเลิก"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(720, 420);

    // currentIndexChanged drives OrderChosen, so each combo index must match the row of m_open it
    // was filled from.
    connect(m_orders, &QComboBox::currentIndexChanged, this, &ReceiveOrderDialog::OrderChosen);
    connect(remove, &QPushButton::clicked, this, &ReceiveOrderDialog::RemoveClick);
    connect(save, &QPushButton::clicked, this, &ReceiveOrderDialog::SaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    OnEscape(this, [this] { reject(); });
}

bool ReceiveOrderDialog::loadOrders()
{
    QString error;
    if (!PurchaseOrders(m_goodsIn->database()).openOrders(m_supplier.value(QStringLiteral("CUST_NO")).toString(), &m_open, &error)) {
        Dialogs().error(this, error);
        return false;
    }
    if (m_open.isEmpty()) {
        Dialogs().message(this, PurchaseMessages::noOpenOrders());
        return false;
    }
    // Signals are blocked while the combo is refilled, so OrderChosen runs once, explicitly, for
    // the first order rather than once per item added.
    const QSignalBlocker blocker(m_orders);
    m_orders->clear();
    for (int i = 0; i < m_open.size(); ++i)
        m_orders->addItem(QStringLiteral("%1  %2").arg(m_open.text(i, QStringLiteral("INV_NO")), m_open.text(i, QStringLiteral("INV_DATE"))));
    m_orders->setCurrentIndex(0);
    OrderChosen(0);
    return true;
}

void ReceiveOrderDialog::OrderChosen(int index)
{
    // Table and entries are cleared first, so an out-of-range index or a read error leaves the
    // dialog with no rows.
    m_lines->setRowCount(0);
    m_entries.clear();
    if (index < 0 || index >= m_open.size())
        return;
    QString error;
    QStringList missing;
    if (!PurchaseOrders(m_goodsIn->database()).readOrder(m_open.text(index, QStringLiteral("INV_NO")), &m_order, &error)
        || !PurchaseOrders::outstandingLines(*m_goodsIn, m_order, &m_entries, &missing, &error)) {
        Dialogs().error(this, error);
        return;
    }
    for (const QString &product : std::as_const(missing))
        Dialogs().message(this, QStringLiteral("%1 %2").arg(StockMessages::productNotFound(), product));
    // Row i shows m_entries[i]; the ordered, received and outstanding figures come from m_order by
    // the row's product code.
    m_lines->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const QString code = m_entries.at(row).product.value(QStringLiteral("PRO_NO")).toString();
        const OrderedProduct *ordered = m_order.find(code);
        m_lines->setItem(row, Code, readOnly(code));
        m_lines->setItem(row, Name, readOnly(m_entries.at(row).product.value(QStringLiteral("PRO_NAME")).toString()));
        m_lines->setItem(row, Ordered, readOnly(quantityText(ordered->ordered)));
        m_lines->setItem(row, Received, readOnly(quantityText(ordered->received)));
        m_lines->setItem(row, Outstanding, readOnly(quantityText(ordered->outstanding())));
        m_lines->setItem(row, Quantity, new QTableWidgetItem(quantityText(m_entries.at(row).quantity)));
    }
}

void ReceiveOrderDialog::RemoveClick()
{
    // The row is taken out of both the table and m_entries so they stay aligned.
    const int row = m_lines->currentRow();
    if (row < 0 || row >= m_entries.size())
        return;
    m_lines->removeRow(row);
    m_entries.removeAt(row);
}

void ReceiveOrderDialog::SaveClick()
{
    QList<LineEntry> lines;
    for (int row = 0; row < m_entries.size(); ++row) {
        // Rows are read by index, relying on the table and m_entries holding the same rows in the
        // same order.
        const std::optional<double> quantity = NumberFromBoxText(m_lines->item(row, Quantity)->text().trimmed());
        // A quantity of 0 leaves the product out, as removing its row does.
        if (quantity && *quantity == 0)
            continue;
        // An unreadable number and a quantity DocumentEntryRules rejects are both reported with
        // the product code. The cell is selected for correction, and saving stops at the first
        // such row.
        const QString problem = !quantity ? QStringLiteral("ตัวเลข...ไม่ถูกต้อง ") : DocumentEntryRules::quantity(*quantity).message;
        if (!problem.isEmpty()) {
            Dialogs().message(this, QStringLiteral("%1: %2").arg(m_lines->item(row, Code)->text(), problem));
            m_lines->setCurrentCell(row, Quantity);
            return;
        }
        LineEntry line = m_entries.at(row);
        line.quantity = *quantity;
        lines.append(line);
    }
    if (lines.isEmpty()) {
        Dialogs().message(this, StockMessages::noProductChosen());
        return;
    }
    // Suppliers over-deliver: allowed, never silently.
    for (const QString &product : PurchaseOrders::overReceived(m_order, lines)) {
        // Each over-received product is asked about separately; any No abandons the save.
        if (!Dialogs().askYesNo(this, PurchaseMessages::overReceived(product) + QStringLiteral(" บันทึกหรือไม่")))
            return;
    }

    // The header starts from the store's defaults and takes the supplier's party fields. Every
    // employee field is copied over, then today's date and the current time as HH:mm:ss.
    QVariantMap header = m_goodsIn->newHeader();
    StockDocumentStore::takeParty(header, m_supplier, true);
    for (auto it = m_employee.cbegin(); it != m_employee.cend(); ++it)
        header.insert(it.key(), it.value());
    header.insert(QStringLiteral("INV_DATE"), DateToText(QDate::currentDate()));
    header.insert(QStringLiteral("INV_TIME"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));

    QString error;
    QString firstNumber;
    // When the store holds no documents yet, the user is asked for the first number.
    // CheckFirstNumber's messages are shown whether or not it is valid, and an invalid number
    // stops the save. No answer from headHasDocuments means the store could not be read.
    const std::optional<bool> hasDocuments = m_goodsIn->headHasDocuments(&error);
    if (!hasDocuments) {
        Dialogs().error(this, DescribeWriteFailure(error, StockMessages::locked()).thai);
        return;
    }
    if (!*hasDocuments) {
        firstNumber = FirstNumberDefault();
        Dialogs().inputText(this, FirstNumberTitle(), FirstNumberPrompt(), firstNumber);
        const FirstNumberCheck check = CheckFirstNumber(firstNumber);
        for (const QString &message : check.messages)
            Dialogs().message(this, message);
        if (!check.valid)
            return;
    }
    const ReceiptResult received = PurchaseOrders(m_goodsIn->database()).receive(*m_goodsIn, header, lines, m_order, firstNumber);
    // Refused covers a transaction that could not begin or commit as well as a store write that
    // failed; the described failure is shown with its reason appended.
    if (received.status == ReceiptResult::Status::Refused) {
        const WriteFailure failure = DescribeWriteFailure(received.write.error, StockMessages::locked());
        Dialogs().error(this, failure.thai + QStringLiteral(" (") + failure.reason + QLatin1Char(')'));
        return;
    }
    // The other statuses leave nothing written; their Thai message names the order.
    if (!received.done()) {
        Dialogs().message(this, received.message(m_order.number));
        // What the order is now, so the user can choose again.
        loadOrders();
        return;
    }
    // The new document's number comes from the store's write result.
    m_number = received.write.number;
    accept();
}
