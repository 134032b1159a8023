#include "db/on_order.h"

#include "db/purchase_order_state.h"
#include "db/sql_statement.h"

namespace {

constexpr double kTolerance = 1e-9;

void bindStates(SqlStatement &statement)
{
    statement.bind(QStringLiteral("o_none"), QStringLiteral(""))
        .bind(QStringLiteral("o_open"), PurchaseOrderState::open())
        .bind(QStringLiteral("r_none"), QStringLiteral(""));
}

} // namespace

OnOrderQuery::OnOrderQuery(QSqlDatabase db)
    : m_db(db)
{
}

QStringList OnOrderQuery::statementLines(bool oneProduct)
{
    const QString ordered = oneProduct ? QStringLiteral(" and l.pro_no =:o_product ") : QString();
    const QString received = oneProduct ? QStringLiteral(" and l.pro_no =:r_product ") : QString();
    return {QStringLiteral(" select o.pro_no, sum(case when o.qty > coalesce(r.qty, 0) then o.qty - coalesce(r.qty, 0) else 0 end) "),
            QStringLiteral(" from (select l.inv_no, l.pro_no, sum(l.pro_qty) as qty from Tmpord h "),
            QStringLiteral(" join Tmpord1 l on l.inv_no = h.inv_no where coalesce(h.fg_end, :o_none) =:o_open %1 ").arg(ordered),
            QStringLiteral(" group by l.inv_no, l.pro_no) o "),
            QStringLiteral(" left join (select h.ret_no, l.pro_no, sum(l.pro_qty) as qty from order0 h "),
            QStringLiteral(" join order1 l on l.inv_no = h.inv_no where h.ret_no <> :r_none %1 ").arg(received),
            QStringLiteral(" group by h.ret_no, l.pro_no) r on r.ret_no = o.inv_no and r.pro_no = o.pro_no "),
            QStringLiteral(" group by o.pro_no ")};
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
        const double quantity = statement.query().value(1).toDouble();
        if (quantity > kTolerance)
            quantities->insert(statement.query().value(0).toString(), quantity);
    }
    return true;
}

std::optional<double> OnOrderQuery::product(const QString &productCode, QString *error)
{
    SqlStatement statement(m_db, statementLines(true));
    statement.query().setForwardOnly(true);
    bindStates(statement);
    statement.bind(QStringLiteral("o_product"), productCode).bind(QStringLiteral("r_product"), productCode);
    if (!statement.exec(error))
        return std::nullopt;
    return statement.query().next() ? statement.query().value(1).toDouble() : 0.0;
}
