#include "reports/product_lists.h"

#include "common/dates.h"
#include "db/direct_read.h"
#include "db/on_order.h"
#include "db/sql_statement.h"
#include "report/query_rows.h"

#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

const QString kExpiryKey = QStringLiteral("substr(p.Expire,7,4)||substr(p.Expire,4,2)||substr(p.Expire,1,2)");

// A row of the reorder list from a statement whose first four columns are the product's code, name,
// reorder point and opening stock; ON_ORDER only where what is on order was read.
QVariantMap ReorderRow(const DirectRead &query, double reorderPoint, double onHand, const double *ordered)
{
    QVariantMap row{{QStringLiteral("PRO_NO"), query.value(0)},
                    {QStringLiteral("PRO_NAME"), query.value(1)},
                    {QStringLiteral("PRO_RORDER"), reorderPoint},
                    {QStringLiteral("PRO_TOTAL"), query.value(3)},
                    {QStringLiteral("ON_HAND"), onHand}};
    if (ordered)
        row.insert(QStringLiteral("ON_ORDER"), *ordered);
    return row;
}

} // namespace

bool PostedSumsLookup::load(QSqlDatabase db, QString *error)
{
    // The rows as they come: most lists join the totals themselves and look here only for the
    // few codes that no totals row carries as they are.
    DirectRead statement(db, {QStringLiteral(" select pro_no, qty_in, qty_out from stktotal ")});
    if (!statement.exec(error))
        return false;
    m_rows.clear();
    while (statement.next())
        m_rows.append({statement.text(0), {statement.number(1), statement.number(2)}});
    m_exact.clear();
    m_exactMade = false;
    m_folded.clear();
    m_foldedMade = false;
    m_foldedLower.clear();
    m_foldedLowerMade = false;
    if (!statement.finish(error)) {
        m_rows.clear();
        return false;
    }
    return true;
}

PostedSums PostedSumsLookup::find(const QString &code) const
{
    if (!m_exactMade) {
        m_exact.reserve(m_rows.size());
        for (const auto &[known, sums] : m_rows)
            m_exact.insert(known, sums);
        m_exactMade = true;
    }
    const auto exact = m_exact.constFind(code);
    if (exact != m_exact.constEnd())
        return *exact;
    return findFolded(code);
}

PostedSums PostedSumsLookup::findFolded(const QString &code) const
{
    // A code without lower-case letters that the lines do not carry as it is can only be the
    // upper-case form of codes the lines carry with some lower-case letter: those few are enough
    // (most shops' codes have none, and most products without lines are looked up this way).
    const QString folded = code.toUpper();
    const bool upper = folded == code;
    QHash<QString, PostedSums> &map = upper ? m_foldedLower : m_folded;
    bool &made = upper ? m_foldedLowerMade : m_foldedMade;
    if (!made) {
        QList<const std::pair<QString, PostedSums> *> rows;
        for (const auto &row : m_rows) {
            if (!upper || row.first.toUpper() != row.first)
                rows.append(&row);
        }
        std::sort(rows.begin(), rows.end(), [](const auto *a, const auto *b) { return a->first < b->first; });
        for (const auto *row : std::as_const(rows)) {
            const QString knownFolded = row->first.toUpper();
            if (!map.contains(knownFolded))
                map.insert(knownFolded, row->second);
        }
        made = true;
    }
    return map.value(folded);
}

namespace {

// The products that can be below their reorder point, as "c": what is on order is never below 0, so
// a product whose stock on hand alone is above its point (or above 0 without one) is listed by
// neither rule. The engine leaves those out first, keeping the products without a totals row of
// their own (whose sums are looked up in another letter case by the program) and a hair above the
// point against rounding; only the products left cross to the program.
QStringList reorderCandidateLines()
{
    return {
        QStringLiteral(" with c as (select p.pro_no as pro_no, p.pro_name as pro_name, p.pro_rorder as pro_rorder, "),
        QStringLiteral(" p.pro_total as pro_total, t.pro_no as t_no, t.qty_in as qty_in, t.qty_out as qty_out "),
        QStringLiteral(" from Product p left join stktotal t on t.pro_no = p.pro_no "),
        QStringLiteral(" where t.pro_no is null or coalesce(p.pro_total, 0) + coalesce(t.qty_in, 0) - coalesce(t.qty_out, 0) "),
        QStringLiteral(" <= case when p.pro_rorder > 0 then p.pro_rorder else 0 end + :slack) "),
    };
}

QString reorderOrder(ReorderSort sort)
{
    return sort == ReorderSort::Name ? QStringLiteral(" order by c.pro_name, c.pro_no ") : QStringLiteral(" order by c.pro_no ");
}

bool countProducts(QSqlDatabase db, ReorderList *list, QString *error)
{
    SqlStatement count(db, {QStringLiteral(" select count(*) from Product ")});
    bool counted = false;
    list->productCount = QueryScalar(count, error, &counted).toInt();
    return counted;
}

// Reads the candidates' rows (code, name, point, opening stock, the totals row's code, goods in and
// goods out, then what is on order where read) and keeps those the rule lists.
template <typename OnOrderOf>
bool readReorderRows(DirectRead &products, const PostedSumsLookup &sums, bool netted, const OnOrderOf &onOrderOf,
                     ReorderList *list, QString *error)
{
    products.bind(QStringLiteral("slack"), 1e-6);
    if (!products.exec(error))
        return false;
    while (products.next()) {
        const PostedSums posted = products.isNull(4) ? sums.findFolded(products.text(0))
                                                     : PostedSums{products.number(5), products.number(6)};
        const double onHand = products.number(3) + posted.in - posted.out;
        const double reorderPoint = products.number(2); // an empty point reads as 0
        const std::optional<double> ordered = onOrderOf(products);
        const double available = onHand + ordered.value_or(0);
        const bool listed = netted ? (reorderPoint > 0 ? available <= reorderPoint : available < 0) : onHand < reorderPoint;
        if (listed)
            list->rows.append(ReorderRow(products, reorderPoint, onHand, ordered ? &*ordered : nullptr));
    }
    if (!products.finish(error)) {
        *list = ReorderList();
        return false;
    }
    return true;
}

} // namespace

bool ReadReorderList(QSqlDatabase db, const PostedSumsLookup &sums, ReorderSort sort, ReorderList *list,
                     QString *error, const QHash<QString, double> *onOrder)
{
    *list = ReorderList();
    if (!countProducts(db, list, error))
        return false;
    QStringList lines = reorderCandidateLines();
    lines += {QStringLiteral(" select c.pro_no, c.pro_name, c.pro_rorder, c.pro_total, c.t_no, c.qty_in, c.qty_out from c "),
              reorderOrder(sort)};
    DirectRead products(db, lines);
    return readReorderRows(products, sums, onOrder != nullptr, [onOrder](const DirectRead &row) -> std::optional<double> {
        if (!onOrder)
            return std::nullopt;
        return onOrder->value(row.text(0));
    }, list, error);
}

bool ReadReorderList(QSqlDatabase db, const PostedSumsLookup &sums, ReorderSort sort, ReorderRule rule,
                     ReorderList *list, QString *error)
{
    *list = ReorderList();
    if (!countProducts(db, list, error))
        return false;
    // What is on order of the candidates is joined in the engine, the grouped statement reading
    // only their lines of the open orders; both rules show it.
    QStringList lines = reorderCandidateLines();
    lines += {QStringLiteral(" select c.pro_no, c.pro_name, c.pro_rorder, c.pro_total, c.t_no, c.qty_in, c.qty_out, o.qty "),
              QStringLiteral(" from c left join ( ")};
    lines += OnOrderQuery::statementLines(false, QStringLiteral(" select pro_no from c "));
    lines += {QStringLiteral(" ) o on o.pro_no = c.pro_no "), reorderOrder(sort)};
    DirectRead products(db, lines);
    OnOrderQuery::bindStates(products);
    return readReorderRows(products, sums, rule == ReorderRule::OnOrder, [](const DirectRead &row) -> std::optional<double> {
        return OnOrderQuery::figure(row.value(7));
    }, list, error);
}

const RowColumns<ExpiryRow> &ExpiryRowColumns(ExpiryDetail detail)
{
    static const RowColumns<ExpiryRow> listed = {
        {QStringLiteral("PRO_NO"), [](const ExpiryRow &row) { return row.code; }},
        {QStringLiteral("PRO_NAME"), [](const ExpiryRow &row) { return row.name; }},
        {QStringLiteral("EXPIRE"), [](const ExpiryRow &row) { return row.expire; }},
        {QStringLiteral("ON_HAND"), [](const ExpiryRow &row) { return QVariant(row.onHand); }},
    };
    static const RowColumns<ExpiryRow> full = listed + RowColumns<ExpiryRow>{
        {QStringLiteral("PRO_TOTAL"), [](const ExpiryRow &row) { return row.total; }},
        {QStringLiteral("LAST_BUY"), [](const ExpiryRow &row) { return row.lastBuy; }},
        {QStringLiteral("LAST_SALE"), [](const ExpiryRow &row) { return row.lastSale; }},
        {QStringLiteral("EXP_DATE"), [](const ExpiryRow &row) { return row.expiryKey; }},
    };
    return detail == ExpiryDetail::Full ? full : listed;
}

bool ReadExpiryList(QSqlDatabase db, const QString &dateText, ExpirySort sort, QList<ExpiryRow> *rows,
                    QString *error, ExpiryDetail detail)
{
    rows->clear();
    // Only the columns the rows carry cross to the program, the stock on hand summed by the
    // engine from the product's one totals row; the key is selected only for the full rows.
    const bool full = detail == ExpiryDetail::Full;
    QStringList lines = {QStringLiteral(" select p.pro_no, p.pro_name, p.expire, "
                                        "coalesce(p.pro_total,0) + coalesce(t.qty_in,0) - coalesce(t.qty_out,0) ")};
    if (full)
        lines.append(QStringLiteral(" , p.pro_total, p.last_buy, p.last_sale, %1 ").arg(kExpiryKey));
    lines.append(QStringLiteral(" from Product p left join stktotal t on t.pro_no = p.pro_no where %1 <=:mDate ").arg(kExpiryKey));
    lines.append(sort == ExpirySort::Name ? QStringLiteral(" order by p.pro_name, p.pro_no ")
                                          : QStringLiteral(" order by %1 desc, p.pro_no ").arg(kExpiryKey));
    DirectRead query(db, lines);
    query.bind(QStringLiteral("mDate"), DateKey(dateText));
    if (!query.exec(error))
        return false;
    while (query.next()) {
        ExpiryRow &row = rows->emplaceBack();
        row.code = query.value(0);
        row.name = query.value(1);
        row.expire = query.value(2);
        row.onHand = query.number(3);
        if (full) {
            row.total = query.value(4);
            row.lastBuy = query.value(5);
            row.lastSale = query.value(6);
            row.expiryKey = query.value(7);
        }
    }
    if (!query.finish(error)) {
        rows->clear();
        return false;
    }
    return true;
}

bool ReadExpiryList(QSqlDatabase db, const QString &dateText, ExpirySort sort, QList<QVariantMap> *rows,
                    QString *error)
{
    QList<ExpiryRow> read;
    if (!ReadExpiryList(db, dateText, sort, &read, error, ExpiryDetail::Full))
        return false;
    *rows = RowsAsMaps(read, ExpiryRowColumns(ExpiryDetail::Full));
    return true;
}
