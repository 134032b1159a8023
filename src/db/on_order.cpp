#include "db/on_order.h"

#include "db/direct_read.h"

#include "db/purchase_order_state.h"
#include "db/sql_statement.h"
#include "engine/data_store.h"

namespace {

constexpr double kTolerance = 1e-9;

// The numbers of the open orders, as two ranges of the index on the state: the state's value and
// NULL (never written). One condition "= or is null" would read the whole index.
QString openOrders(const QString &parameter)
{
    return QStringLiteral("select inv_no from Tmpord where fg_end =:%1 union all select inv_no from Tmpord where fg_end is null")
        .arg(parameter);
}

} // namespace

namespace {

template <typename Statement>
void bindOpenStates(Statement &statement)
{
    statement.bind(QStringLiteral("o_open"), PurchaseOrderState::open())
        .bind(QStringLiteral("r_none"), QStringLiteral(""))
        .bind(QStringLiteral("r_open"), PurchaseOrderState::open());
}

} // namespace

void OnOrderQuery::bindStates(SqlStatement &statement)
{
    bindOpenStates(statement);
}

void OnOrderQuery::bindStates(DirectRead &read)
{
    bindOpenStates(read);
}

double OnOrderQuery::figure(const QVariant &sum)
{
    const double quantity = sum.toDouble();
    return quantity > kTolerance ? quantity : 0.0;
}

OnOrderQuery::OnOrderQuery(QSqlDatabase db)
    : m_db(db)
{
}

QStringList OnOrderQuery::statementLines(bool oneProduct, const QString &productsIn)
{
    // What the open orders' lines order, less, for each order and product that goods-in documents
    // received against, what they received (at most what that order ordered of it): the first part
    // is one pass over the open orders' lines, the second reads only the received pairs. Everything
    // is read from indexes: for every product, the open orders through the index on their state and
    // their lines by order; for one product, its order lines, each order's state by its key. The
    // goods-in documents against an order come from the index on the order they name (an empty
    // name is no order). An order whose state was never written holds NULL and is open.
    const QString openOrders = oneProduct
        ? QStringLiteral(" where l.pro_no =:o_product and exists (select 1 from Tmpord o where o.inv_no = l.inv_no "
                         "and (o.fg_end =:o_open or o.fg_end is null)) ")
        : QStringLiteral(" where l.inv_no in (select inv_no from Tmpord where fg_end =:o_open or fg_end is null) %1 ")
              .arg(productsIn.isEmpty() ? QString() : QStringLiteral(" and l.pro_no in (%1) ").arg(productsIn));
    const QString received = oneProduct ? QStringLiteral(" and l.pro_no =:r_product ") : QString();
    return {QStringLiteral(" select pro_no, sum(qty) as qty from ( "),
            QStringLiteral(" select l.pro_no as pro_no, l.pro_qty as qty from Tmpord1 l "),
            openOrders,
            QStringLiteral(" union all "),
            QStringLiteral(" select r.pro_no, case when r.qty <= 0 then 0 when r.qty < r.ordered then -r.qty else -r.ordered end "),
            QStringLiteral(" from (select h.ret_no, l.pro_no, sum(l.pro_qty) as qty, "),
            QStringLiteral(" (select sum(x.pro_qty) from Tmpord1 x where x.inv_no = h.ret_no and x.pro_no = l.pro_no) as ordered "),
            QStringLiteral(" from order0 h join order1 l on l.inv_no = h.inv_no "),
            QStringLiteral(" where h.ret_no >:r_none and exists (select 1 from Tmpord o where o.inv_no = h.ret_no "),
            QStringLiteral(" and (o.fg_end =:r_open or o.fg_end is null)) %1 ").arg(received),
            QStringLiteral(" group by h.ret_no, l.pro_no) r "),
            QStringLiteral(" ) t group by pro_no ")};
}

bool OnOrderQuery::all(QHash<QString, double> *quantities, QString *error)
{
    quantities->clear();
    SqlStatement statement(m_db, statementLines(false));
    statement.query().setForwardOnly(true);
    bindStates(statement);
    if (!statement.exec(error))
        return false;
    while (statement.query().next()) {
        const double quantity = figure(statement.query().value(1));
        if (quantity > 0)
            quantities->insert(statement.query().value(0).toString(), quantity);
    }
    if (!statement.readWhole(error)) {
        quantities->clear();
        return false;
    }
    return true;
}

QStringList OnOrderQuery::byOpenOrderLines()
{
    // For each open order, what it orders of the product and what the goods-in documents against
    // it received of the product, each a sum read from a covering index; orders that do not order
    // the product add nothing.
    return {QStringLiteral(" select sum(ordered - case when received is null or received <= 0 then 0 "),
            QStringLiteral(" when received < ordered then received else ordered end) from ( "),
            QStringLiteral(" select (select sum(x.pro_qty) from Tmpord1 x where x.inv_no = o.inv_no and x.pro_no =:o_product) as ordered, "),
            QStringLiteral(" (select sum(l.pro_qty) from order0 h cross join order1 l where h.ret_no = o.inv_no and h.ret_no >:r_none "),
            QStringLiteral(" and l.inv_no = h.inv_no and l.pro_no =:r_product) as received "),
            QStringLiteral(" from (%1) o ) r where ordered is not null ").arg(openOrders(QStringLiteral("o_open")))};
}

bool OnOrderQuery::fewerOpenOrders(const QString &productCode, bool *fewer, QString *error)
{
    // The product's lines on purchase orders and goods-in documents against the open orders (stopped
    // at that many): the figure reads whichever is fewer. Not on a server: its planner takes the
    // order a goods-in document names (empty on nearly every one) for a value shared by all, and
    // would read every line of the product once per open order.
    if (EngineOf(m_db) == EngineKind::Server) {
        *fewer = false;
        return true;
    }
    SqlStatement lines(m_db, {QStringLiteral(" select (select count(*) from Tmpord1 where pro_no =:t_product) "),
                              QStringLiteral(" + (select count(*) from order1 where pro_no =:g_product) ")});
    lines.bind(QStringLiteral("t_product"), productCode).bind(QStringLiteral("g_product"), productCode);
    bool ok = false;
    const qlonglong productLines = QueryScalar(lines, error, &ok).toLongLong();
    if (!ok)
        return false;
    SqlStatement orders(m_db, {QStringLiteral(" select count(*) from (select 1 from (%1) o limit :o_cap) c ").arg(openOrders(QStringLiteral("o_open")))});
    orders.bind(QStringLiteral("o_open"), PurchaseOrderState::open()).bind(QStringLiteral("o_cap"), productLines);
    const qlonglong openOrders = QueryScalar(orders, error, &ok).toLongLong();
    if (!ok)
        return false;
    *fewer = openOrders < productLines;
    return true;
}

std::optional<double> OnOrderQuery::product(const QString &productCode, QString *error)
{
    bool byOrders = false;
    if (!fewerOpenOrders(productCode, &byOrders, error))
        return std::nullopt;
    SqlStatement statement(m_db, byOrders ? byOpenOrderLines() : statementLines(true));
    statement.query().setForwardOnly(true);
    if (byOrders)
        statement.bind(QStringLiteral("o_open"), PurchaseOrderState::open()).bind(QStringLiteral("r_none"), QStringLiteral(""));
    else
        bindStates(statement);
    statement.bind(QStringLiteral("o_product"), productCode).bind(QStringLiteral("r_product"), productCode);
    if (!statement.exec(error))
        return std::nullopt;
    if (statement.query().next())
        return statement.query().value(byOrders ? 0 : 1).toDouble();
    if (!statement.readWhole(error))
        return std::nullopt;
    return 0.0;
}
