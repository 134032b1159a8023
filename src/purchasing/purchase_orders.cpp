/*
 * Reads purchase orders and the goods received against them, and posts receipts and closures on
 * one database connection. readOrder builds a PurchaseOrder from the order header, its lines
 * summed per product, and the goods-in lines whose header RET_NO names the order. outstandingLines
 * and overReceived work on that snapshot. receive re-reads the order inside an immediate
 * transaction and refuses to write when sameReceipts finds it changed. close and verifyStates work
 * on the Tmpord state column, with coalesce turning a null flag into an empty string before any
 * comparison.
 */
#include "purchasing/purchase_orders.h"

#include "audit/audit_trail.h"

#include "db/sql_statement.h"
#include "documents/document_kind.h"
#include "registers/register_store.h"
#include "db/on_order.h"
#include "db/purchase_order_state.h"
#include "engine/transaction.h"

#include <QSqlQuery>

namespace {

// Slack for comparing summed double quantities: a product counts as fully received when its
// outstanding quantity is at most this, and verifyStates binds it into the state SQL as
// :tolerance.
constexpr double kTolerance = 1e-9;

// Forward-only is set before the caller executes, since the readers here step through their rows
// once with next().
SqlStatement forwardOnly(QSqlDatabase db, const QStringList &lines)
{
    SqlStatement statement(db, lines);
    statement.query().setForwardOnly(true);
    return statement;
}

// An order is still as it was read when it has the same state and product count, and each product
// of a has a product of b with the same code whose ordered and received quantities differ by at
// most kTolerance. Names and units are not compared. Example: A received 4 when read and A
// received 6 now gives false.
bool sameReceipts(const PurchaseOrder &a, const PurchaseOrder &b)
{
    if (a.state != b.state || a.products.size() != b.products.size())
        return false;
    for (const OrderedProduct &product : a.products) {
        const OrderedProduct *other = b.find(product.product);
        if (!other || qAbs(other->ordered - product.ordered) > kTolerance
            || qAbs(other->received - product.received) > kTolerance)
            return false;
    }
    return true;
}

// Only status and product are set; callers that fail on the store set write afterwards.
ReceiptResult receipt(ReceiptResult::Status status, const QString &product = {})
{
    ReceiptResult r;
    r.status = status;
    r.product = product;
    return r;
}

} // namespace

// An order that does not exist is never open; any state other than received or closed counts as
// open, including one no branch here names.
bool PurchaseOrder::isOpen() const
{
    return exists() && state != PurchaseOrderState::received() && state != PurchaseOrderState::closed();
}

// The supplier code is the header's CUST_NO, which receive compares with the goods-in header's
// CUST_NO.
QString PurchaseOrder::supplier() const
{
    return header.value(QStringLiteral("CUST_NO")).toString();
}

// Linear search by product code; the pointer goes into products and is valid only while that list
// is unchanged.
const OrderedProduct *PurchaseOrder::find(const QString &product) const
{
    for (const OrderedProduct &p : products) {
        if (p.product == product)
            return &p;
    }
    return nullptr;
}

// Done and Refused give an empty string: Done needs no message, and the caller describes a refusal
// from write.error.
QString ReceiptResult::message(const QString &order) const
{
    switch (status) {
    case Status::NoOrder:
        return QStringLiteral("ไม่พบใบสั่งซื้อเลขที่ %1").arg(order);
    case Status::NotOpen:
        return QStringLiteral("ใบสั่งซื้อเลขที่ %1 รับครบหรือปิดแล้ว").arg(order);
    case Status::Changed:
        return QStringLiteral("ใบสั่งซื้อเลขที่ %1 ถูกรับสินค้าหรือปิดจากเครื่องอื่นแล้ว ยังไม่ได้บันทึก กรุณาเลือกใหม่").arg(order);
    case Status::OtherSupplier:
        return QStringLiteral("ใบสั่งซื้อเลขที่ %1 เป็นของผู้จำหน่ายรายอื่น").arg(order);
    case Status::NotOnOrder:
        return QStringLiteral("สินค้า %1 ไม่อยู่ในใบสั่งซื้อเลขที่ %2").arg(product, order);
    case Status::Done:
    case Status::Refused:
        break;
    }
    return {};
}

// Same cases as message, in English, with the same empty result for Done and Refused.
QString ReceiptResult::gloss(const QString &order) const
{
    switch (status) {
    case Status::NoOrder:
        return QStringLiteral("no purchase order has the number %1").arg(order);
    case Status::NotOpen:
        return QStringLiteral("the purchase order %1 is received in full or closed").arg(order);
    case Status::Changed:
        return QStringLiteral("the purchase order %1 was received against or closed meanwhile; nothing was written").arg(order);
    case Status::OtherSupplier:
        return QStringLiteral("the purchase order %1 is another supplier's").arg(order);
    case Status::NotOnOrder:
        return QStringLiteral("the product %1 is not on the purchase order %2").arg(product, order);
    case Status::Done:
    case Status::Refused:
        break;
    }
    return {};
}

PurchaseOrders::PurchaseOrders(QSqlDatabase db)
    : m_db(db)
{
}

// A null fg_end is coalesced to the empty string bound as :none and then compared with
// PurchaseOrderState::open().
bool PurchaseOrders::openOrders(const QString &supplier, RecordList *rows, QString *error)
{
    SqlStatement statement = forwardOnly(m_db, {QStringLiteral(" select inv_no, inv_date, ref_order from Tmpord "),
                                                QStringLiteral(" where cust_no =:supplier and coalesce(fg_end, :none) =:open "),
                                                QStringLiteral(" order by inv_no ")});
    statement.bind(QStringLiteral("supplier"), supplier)
        .bind(QStringLiteral("none"), QStringLiteral(""))
        .bind(QStringLiteral("open"), PurchaseOrderState::open());
    // rows is filled only after exec succeeds; the result is then readWhole's, so false can come
    // back with rows already filled.
    if (!statement.exec(error))
        return false;
    *rows = ReadRecords(statement.query());
    return statement.readWhole(error);
}

// *order is reset first, so an unknown number returns true with exists() false. The order's lines
// are summed per pro_no and sorted by their smallest auto, so each product sits where its first
// line was: lines A 5, B 2, A 3 give A ordered 8 before B ordered 2. Received quantities are the
// goods-in lines (order1) of every header (order0) whose ret_no is this number, summed per
// product.
bool PurchaseOrders::readOrder(const QString &number, PurchaseOrder *order, QString *error)
{
    *order = PurchaseOrder();
    StockDocumentStore orders(m_db, PurchaseOrderKind());
    QVariantMap header;
    if (!orders.readHeader(number, &header, error))
        return false;
    if (header.isEmpty())
        return true;
    order->number = number;
    order->header = header;
    order->state = header.value(QStringLiteral("FG_END")).toString();

    SqlStatement ordered = forwardOnly(m_db, {QStringLiteral(" select pro_no, min(pro_name), min(pro_unit), sum(pro_qty), min(auto) as first_line "),
                                              QStringLiteral(" from Tmpord1 where inv_no =:number "),
                                              QStringLiteral(" group by pro_no order by first_line ")});
    ordered.bind(QStringLiteral("number"), number);
    if (!ordered.exec(error))
        return false;
    while (ordered.query().next()) {
        OrderedProduct product;
        product.product = ordered.query().value(0).toString();
        product.name = ordered.query().value(1).toString();
        product.unit = ordered.query().value(2).toString();
        product.ordered = ordered.query().value(3).toDouble();
        order->products.append(product);
    }
    if (!ordered.readWhole(error))
        return false;
    SqlStatement received = forwardOnly(m_db, {QStringLiteral(" select l.pro_no, sum(l.pro_qty) from order0 h "),
                                               QStringLiteral(" join order1 l on l.inv_no = h.inv_no "),
                                               QStringLiteral(" where h.ret_no =:number group by l.pro_no ")});
    received.bind(QStringLiteral("number"), number);
    if (!received.exec(error))
        return false;
    // Received totals are matched by code; a product received but not on the order is dropped, and
    // one never received keeps 0.
    while (received.query().next()) {
        const QString code = received.query().value(0).toString();
        for (OrderedProduct &product : order->products) {
            if (product.product == code)
                product.received = received.query().value(1).toDouble();
        }
    }
    if (!received.readWhole(error))
        return false;
    return true;
}

// Products with outstanding at most kTolerance get no line. Each line starts from the product's
// register record with its quantity set to the outstanding amount; a product whose record comes
// back empty is named in missing instead. Both lists are cleared first, and a read error returns
// false at once.
bool PurchaseOrders::outstandingLines(StockDocumentStore &goodsIn, const PurchaseOrder &order, QList<LineEntry> *lines,
                                      QStringList *missing, QString *error)
{
    lines->clear();
    missing->clear();
    for (const OrderedProduct &ordered : order.products) {
        if (ordered.outstanding() <= kTolerance)
            continue;
        QVariantMap product;
        if (!goodsIn.readProduct(false, ordered.product, &product, error))
            return false;
        if (product.isEmpty()) {
            missing->append(ordered.product);
            continue;
        }
        LineEntry line = LineEntry::ofProduct(product);
        line.quantity = ordered.outstanding();
        lines->append(line);
    }
    return true;
}

QStringList PurchaseOrders::overReceived(const PurchaseOrder &order, const QList<LineEntry> &lines)
{
    QHash<QString, double> receiving;
    QStringList products;
    for (const LineEntry &line : lines) {
        const QString code = line.product.value(QStringLiteral("PRO_NO")).toString();
        if (!receiving.contains(code))
            products.append(code);
        receiving[code] += line.quantity;
    }
    QStringList over;
    for (const QString &code : std::as_const(products)) {
        const OrderedProduct *ordered = order.find(code);
        if (ordered && receiving.value(code) > ordered->outstanding() + kTolerance)
            over.append(code);
    }
    return over;
}

// The immediate transaction begins before the read, so nothing else writes until commit. The
// checks run in a fixed order: exists, unchanged since asRead, open, same supplier, then every
// line's product on the order. The first failure returns without commit. Because Changed comes
// before NotOpen, an order closed after it was read reports Changed. The status stays Refused
// until both the store write and the commit succeed.
ReceiptResult PurchaseOrders::receive(StockDocumentStore &goodsIn, QVariantMap header, const QList<LineEntry> &lines,
                                      const PurchaseOrder &asRead, const QString &firstNumber)
{
    QString error;
    Transaction transaction(goodsIn.database());
    if (!transaction.begin(Transaction::Mode::Immediate, &error)) {
        ReceiptResult failed = receipt(ReceiptResult::Status::Refused);
        failed.write = FailedWrite(error);
        return failed;
    }
    // Read again under the write lock: what decides the receipt is the order as it is now.
    PurchaseOrder now;
    if (!PurchaseOrders(goodsIn.database()).readOrder(asRead.number, &now, &error)) {
        ReceiptResult failed = receipt(ReceiptResult::Status::Refused);
        failed.write = FailedWrite(error);
        return failed;
    }
    if (!now.exists())
        return receipt(ReceiptResult::Status::NoOrder);
    if (!sameReceipts(now, asRead))
        return receipt(ReceiptResult::Status::Changed);
    if (!now.isOpen())
        return receipt(ReceiptResult::Status::NotOpen);
    if (header.value(QStringLiteral("CUST_NO")).toString() != now.supplier())
        return receipt(ReceiptResult::Status::OtherSupplier);
    for (const LineEntry &line : lines) {
        const QString code = line.product.value(QStringLiteral("PRO_NO")).toString();
        if (!now.find(code))
            return receipt(ReceiptResult::Status::NotOnOrder, code);
    }
    // readOrder's received statement joins on ret_no, so on the next read this document's lines
    // count against the order. REF_ORDER is filled only when the caller left it empty.
    header.insert(QStringLiteral("RET_NO"), now.number);
    if (header.value(QStringLiteral("REF_ORDER")).toString().isEmpty())
        header.insert(QStringLiteral("REF_ORDER"), now.number);
    ReceiptResult written = receipt(ReceiptResult::Status::Refused);
    written.write = goodsIn.writeDocument(header, lines, firstNumber);
    if (!written.write.done())
        return written;
    if (!transaction.commit(&error)) {
        written.write = FailedWrite(error);
        return written;
    }
    written.status = ReceiptResult::Status::Done;
    return written;
}

// The level is checked before any transaction begins. Inside an immediate transaction it reads the
// flag, with null read as the empty string, and closes only an order whose flag equals open().
// With no row, readWhole decides between NoOrder and Failed.
PurchaseOrders::CloseStatus PurchaseOrders::close(const QString &number, int userLevel, QString *error)
{
    if (!levelMayClose(userLevel))
        return CloseStatus::NotAllowed;
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return CloseStatus::Failed;
    SqlStatement state = forwardOnly(m_db, {QStringLiteral(" select coalesce(fg_end, :none) from Tmpord where inv_no =:number ")});
    state.bind(QStringLiteral("none"), QStringLiteral("")).bind(QStringLiteral("number"), number);
    if (!state.exec(error))
        return CloseStatus::Failed;
    if (!state.query().next())
        return state.readWhole(error) ? CloseStatus::NoOrder : CloseStatus::Failed;
    if (state.query().value(0).toString() != PurchaseOrderState::open())
        return CloseStatus::NotOpen;
    // Releases the select's result before the update runs on the same connection.
    state.query().finish();
    SqlStatement update(m_db, {QStringLiteral(" update Tmpord set fg_end =:closed where inv_no =:number ")});
    update.bind(QStringLiteral("closed"), PurchaseOrderState::closed()).bind(QStringLiteral("number"), number);
    // The audit change records FG_END going from open to closed. Update, audit flush and commit
    // run in that order, and the first failure gives Failed.
    AuditRecorder audit(m_db);
    audit.addChange(AuditAction::Update, QStringLiteral("Tmpord"), number, {{QStringLiteral("FG_END"), PurchaseOrderState::open()}},
                    {{QStringLiteral("FG_END"), PurchaseOrderState::closed()}}, number);
    if (!update.exec(error) || !audit.flush(error) || !transaction.commit(error))
        return CloseStatus::Failed;
    return CloseStatus::Done;
}

// Both overloads hand the work to OnOrderQuery on this connection.
bool PurchaseOrders::onOrder(QHash<QString, double> *quantities, QString *error)
{
    return OnOrderQuery(m_db).all(quantities, error);
}

std::optional<double> PurchaseOrders::onOrder(const QString &product, QString *error)
{
    return OnOrderQuery(m_db).product(product, error);
}

// For every order not closed, selects the stored flag and the flag its receipts call for: open
// while outstandingSql holds, received otherwise. :none and :none2 both bind the empty string for
// the two coalesce calls. Each differing row gives one finding. An empty stored flag is written as
// open, and the expected flag reads open when empty and received in full otherwise.
bool PurchaseOrders::verifyStates(QStringList *findings, QString *error)
{
    findings->clear();
    SqlStatement states = forwardOnly(
        m_db, {QStringLiteral(" select t.inv_no, coalesce(t.fg_end, :none), case when %1 then :open else :received end from Tmpord t ")
                   .arg(PurchaseOrderState::outstandingSql(QStringLiteral("t.inv_no"))),
               QStringLiteral(" where coalesce(t.fg_end, :none2) <> :closed order by t.inv_no ")});
    states.bind(QStringLiteral("none"), QStringLiteral(""))
        .bind(QStringLiteral("none2"), QStringLiteral(""))
        .bind(QStringLiteral("open"), PurchaseOrderState::open())
        .bind(QStringLiteral("received"), PurchaseOrderState::received())
        .bind(QStringLiteral("closed"), PurchaseOrderState::closed())
        .bind(QStringLiteral("tolerance"), kTolerance);
    if (!states.exec(error))
        return false;
    while (states.query().next()) {
        const QString stored = states.query().value(1).toString();
        const QString expected = states.query().value(2).toString();
        if (stored != expected)
            findings->append(QStringLiteral("Purchase order %1 is marked \"%2\" but its receipts make it \"%3\"")
                                 .arg(states.query().value(0).toString(), stored.isEmpty() ? QStringLiteral("open") : stored,
                                      expected.isEmpty() ? QStringLiteral("open") : QStringLiteral("received in full")));
    }
    return states.readWhole(error);
}
