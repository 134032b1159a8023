/*
 * Turns a reorder list into suggested purchase-order lines and then into stored purchase orders.
 * SuggestPurchaseOrders works out each row's shortfall and asks LastSupplier for the supplier of
 * the product's latest order0 header, one query per row. The user's edited lines then go to
 * MakePurchaseOrders, which groups them by supplier and writes one document per supplier inside a
 * single immediate transaction. Every outcome comes back as a MadeOrders whose status decides
 * which of its fields matter, and message, gloss and madeNotice turn that into text.
 */
#include "purchasing/reorder_orders.h"

#include "db/schema.h"
#include "db/sql_statement.h"
#include "documents/document_kind.h"
#include "documents/stock_messages.h"
#include "engine/transaction.h"

#include <cmath>

namespace {

// Slack for floating-point noise in quantities. A shortfall counts only when it is above this
// value, and the value is taken off before rounding up, so a shortfall of 4.0000000001 orders 4
// rather than 5.
constexpr double kTolerance = 1e-9;

// A result with only its status set; every other field keeps its default, so numbers and products
// start empty.
MadeOrders made(MadeOrders::Status status)
{
    MadeOrders m;
    m.status = status;
    return m;
}

} // namespace

bool LastSupplier(QSqlDatabase db, const QString &product, QString *supplier, QString *error)
{
    // Takes the supplier code of the latest order0 header whose order1 lines hold the product,
    // skipping headers with an empty code. Ties on the header date go to the higher document
    // number, and limit 1 keeps only that one.
    SqlStatement last(db, {QStringLiteral(" select h.cust_no from order1 l join order0 h on h.inv_no = l.inv_no "),
                           QStringLiteral(" where l.pro_no =:product and h.cust_no <> :none "),
                           QStringLiteral(" order by %1 desc, h.inv_no desc limit 1 ").arg(QLatin1String(kHeaderDateKey))});
    last.query().setForwardOnly(true);
    last.bind(QStringLiteral("product"), product).bind(QStringLiteral("none"), QStringLiteral(""));
    if (!last.exec(error))
        return false;
    // When no row comes back the supplier is cleared and the return value is that of
    // readWhole(error), the same check ReadSupplierChoices makes after its loop.
    const bool found = last.query().next();
    *supplier = found ? last.query().value(0).toString() : QString();
    return found || last.readWhole(error);
}

bool SuggestPurchaseOrders(QSqlDatabase db, const QList<QVariantMap> &reorderRows, QList<SuggestedLine> *lines,
                           QString *error)
{
    // The output is cleared first. If a supplier lookup fails, the function returns false with
    // only the rows before it appended.
    lines->clear();
    for (const QVariantMap &row : reorderRows) {
        SuggestedLine line;
        line.product = row.value(QStringLiteral("PRO_NO")).toString();
        line.name = row.value(QStringLiteral("PRO_NAME")).toString();
        // The shortfall is reorder point minus on hand minus on order. For example, reorder 10, on
        // hand 3.5 and on order 2 give 4.5, which rounds up to 5. A row that is already covered
        // still gets a line, with quantity 0.
        const double missing = row.value(QStringLiteral("PRO_RORDER")).toDouble() - row.value(QStringLiteral("ON_HAND")).toDouble()
            - row.value(QStringLiteral("ON_ORDER")).toDouble();
        line.quantity = missing > kTolerance ? std::ceil(missing - kTolerance) : 0;
        // A supplier is looked up for every row, including those whose quantity is 0.
        if (!LastSupplier(db, line.product, &line.supplier, error))
            return false;
        lines->append(line);
    }
    return true;
}

QString MadeOrders::message() const
{
    // Gives Thai text for each status other than Done. For a store refusal that names no supplier
    // it returns an empty string, and only gloss carries write.error in that case.
    switch (status) {
    case Status::Nothing:
        return StockMessages::noProductChosen();
    case Status::NoSupplier:
        return QStringLiteral("ยังไม่ได้สร้างใบสั่งซื้อ: สินค้าต่อไปนี้ไม่มีผู้จำหน่าย กรุณาเลือกผู้จำหน่าย %1").arg(products.join(QStringLiteral(", ")));
    case Status::Refused:
        if (!product.isEmpty())
            return QStringLiteral("ไม่พบผู้จำหน่ายรหัส %1").arg(product);
        return {};
    case Status::Done:
        break;
    }
    return {};
}

QString MadeOrders::madeNotice() const
{
    // For example, numbers {A, B} fill in the count 2 and the list "A, B".
    return QStringLiteral("สร้างใบสั่งซื้อแล้ว %1 ใบ เลขที่ %2").arg(numbers.size()).arg(numbers.join(QStringLiteral(", ")));
}

bool ReadSupplierChoices(QSqlDatabase db, QList<SupplierChoice> *suppliers, QString *error)
{
    suppliers->clear();
    // Lists every supplier with a non-empty code. The list is cleared before the read, and
    // readWhole decides success once the rows run out.
    SqlStatement read(db, {QStringLiteral(" select cust_no, cust_name from supply where cust_no <> :none order by cust_no ")});
    read.query().setForwardOnly(true);
    read.bind(QStringLiteral("none"), QStringLiteral(""));
    if (!read.exec(error))
        return false;
    while (read.query().next())
        suppliers->append({read.query().value(0).toString(), read.query().value(1).toString()});
    return read.readWhole(error);
}

// The English counterpart of message. Unlike message, it returns write.error for a refusal without
// a supplier code.
QString MadeOrders::gloss() const
{
    switch (status) {
    case Status::Nothing:
        return QStringLiteral("no line has a quantity to order");
    case Status::NoSupplier:
        return QStringLiteral("no purchase order was made: no supplier for %1").arg(products.join(QStringLiteral(", ")));
    case Status::Refused:
        if (!product.isEmpty())
            return QStringLiteral("no supplier has the code %1").arg(product);
        return write.error;
    case Status::Done:
        break;
    }
    return {};
}

MadeOrders MakePurchaseOrders(QSqlDatabase db, const QList<SuggestedLine> &lines, const QString &date,
                              const QString &time, const QString &firstNumber)
{
    // The first pass collects each supplier once, in the order its first line with a quantity
    // appears, and also the products whose line has a quantity but no supplier. Lines at or below
    // kTolerance count in neither list.
    QStringList suppliers;
    QStringList withoutSupplier;
    for (const SuggestedLine &line : lines) {
        if (line.quantity <= kTolerance)
            continue;
        if (line.supplier.isEmpty())
            withoutSupplier.append(line.product);
        else if (!suppliers.contains(line.supplier))
            suppliers.append(line.supplier);
    }
    // Any line without a supplier stops the whole run before the database is touched, so no
    // partial set of orders is made.
    if (!withoutSupplier.isEmpty()) {
        MadeOrders refused = made(MadeOrders::Status::NoSupplier);
        refused.products = withoutSupplier;
        return refused;
    }
    // No supplier here means that no line had a quantity above kTolerance, or that the list was
    // empty.
    if (suppliers.isEmpty())
        return made(MadeOrders::Status::Nothing);

    // A store failure becomes Refused with an empty product and the error kept in write, which is
    // what gloss then returns.
    const auto failed = [](const QString &error) {
        MadeOrders m = made(MadeOrders::Status::Refused);
        m.write = FailedWrite(error);
        return m;
    };
    QString error;
    StockDocumentStore orders(db, PurchaseOrderKind());
    // Settings and employees are read before the transaction begins.
    if (!orders.readSettings(&error))
        return failed(error);
    RecordList employees;
    if (!orders.employees(&employees, &error))
        return failed(error);
    Transaction transaction(db);
    // Every return after this point except the last one skips commit, so orders already written
    // for earlier suppliers in this loop are not committed.
    if (!transaction.begin(Transaction::Mode::Immediate, &error))
        return failed(error);
    MadeOrders result = made(MadeOrders::Status::Done);
    for (const QString &supplier : std::as_const(suppliers)) {
        QVariantMap party;
        if (!orders.readParty(false, supplier, &party, &error))
            return failed(error);
        // A supplier code missing from the register gives Refused with product set, which message
        // and gloss word as an unknown supplier code.
        if (party.isEmpty()) {
            MadeOrders refused = made(MadeOrders::Status::Refused);
            refused.product = supplier;
            return refused;
        }
        QVariantMap header = orders.newHeader();
        StockDocumentStore::takeParty(header, party, true);
        // The first employee row fills SALE_NO and SALE_NAME only when the register has one.
        // Otherwise the header keeps what newHeader gave it.
        if (!employees.isEmpty()) {
            header.insert(QStringLiteral("SALE_NO"), employees.text(0, QStringLiteral("SALE_NO")));
            header.insert(QStringLiteral("SALE_NAME"), employees.text(0, QStringLiteral("SALE_NAME")));
        }
        header.insert(QStringLiteral("INV_DATE"), date);
        header.insert(QStringLiteral("INV_TIME"), time);
        QList<LineEntry> entries;
        // The second pass scans all lines again for this supplier's lines with a quantity, in list
        // order. Each product is read again for its entry, and a product that has left the
        // register fails the whole batch.
        for (const SuggestedLine &line : lines) {
            if (line.supplier != supplier || line.quantity <= kTolerance)
                continue;
            QVariantMap product;
            if (!orders.readProduct(false, line.product, &product, &error))
                return failed(error);
            if (product.isEmpty())
                return failed(QStringLiteral("the product %1 is no longer in the register").arg(line.product));
            LineEntry entry = LineEntry::ofProduct(product);
            entry.quantity = line.quantity;
            entries.append(entry);
        }
        MadeOrders written = made(MadeOrders::Status::Refused);
        // A write that is not done returns at once as Refused, with the store's result and an
        // empty product.
        written.write = orders.writeDocument(header, entries, firstNumber);
        if (!written.write.done())
            return written;
        // Numbers collect in supplier order, which is the order of each supplier's first line.
        result.numbers.append(written.write.number);
    }
    // A failed commit also returns Refused with its error, and no numbers are reported.
    if (!transaction.commit(&error))
        return failed(error);
    return result;
}
