/*
 * Keeps stktotal in step with the goods-in lines of order1 and the goods-out lines of invoice1.
 * ShareOfLine decides what one line counts for, and StockTotalsWriter adds that share with an
 * upsert. RecomputeStockTotals resets the named products from their lines, and RebuildStockTotals
 * refills the whole table from one grouped query. FindStockTotalDifferences reads stktotal, then
 * the same grouped sums, and reports each product whose figures differ beyond rounding. Statements
 * that compare STK_POST get their codes through BindPosts.
 */
#include "db/stock_totals.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGoodsInPost = 2;
constexpr double kGoodsOutPost = 1;

// The totals are added one line at a time, the sums of a check in another order: they agree to
// within rounding of doubles.
bool Differs(double a, double b)
{
    // The tolerance is relative, with a floor of 1. Differs(100, 100.00005) is false, since 5e-5
    // is under 1e-6 * 100.00005. Near zero the bound is 1e-6, so Differs(0, 1e-7) is false too.
    return std::abs(a - b) > 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

SqlStatement BindPosts(SqlStatement statement)
{
    // Use this only for statements whose text names both :in_post and :out_post, since exec()
    // refuses a bound name that is not in the text.
    statement.bind(QStringLiteral("in_post"), kGoodsInPost).bind(QStringLiteral("out_post"), kGoodsOutPost);
    return statement;
}

// Each product's sums from the lines, one grouped pass per line table over its covering index.
const QStringList kSumsOfLines = {
    QStringLiteral(" select pro_no, sum(qin), sum(qout) from ( "),
    QStringLiteral(" select pro_no, sum(pro_qty) as qin, 0 as qout from order1 where stk_post = :in_post group by pro_no "),
    QStringLiteral(" union all "),
    QStringLiteral(" select pro_no, 0 as qin, sum(pro_qty) as qout from invoice1 where stk_post = :out_post group by pro_no "),
    QStringLiteral(" ) sums group by pro_no ")};

} // namespace

LineShare ShareOfLine(const QString &lineTable, double stockPost, double quantity)
{
    // The table name is matched without letter case, but the posting code must equal 2 or 1
    // exactly; an order1 line with code 1, or any other table, gives (0, 0).
    if (lineTable.compare(QLatin1String("order1"), Qt::CaseInsensitive) == 0 && stockPost == kGoodsInPost)
        return {quantity, 0};
    if (lineTable.compare(QLatin1String("invoice1"), Qt::CaseInsensitive) == 0 && stockPost == kGoodsOutPost)
        return {0, quantity};
    return {};
}

StockTotalsWriter::StockTotalsWriter(QSqlDatabase db)
    : m_add(db, {QStringLiteral(" insert into stktotal (pro_no, qty_in, qty_out) values (:t_pro_no, :t_in, :t_out) "),
                 QStringLiteral(" on conflict (pro_no) do update set qty_in = stktotal.qty_in + excluded.qty_in, "),
                 QStringLiteral(" qty_out = stktotal.qty_out + excluded.qty_out ")})
{
}

bool StockTotalsWriter::add(const QString &productCode, const LineShare &share, QString *error)
{
    // A line that counts for nothing writes no row, so no zero totals row is made for it.
    if (share.in == 0 && share.out == 0)
        return true;
    m_add.bind(QStringLiteral("t_pro_no"), productCode)
        .bind(QStringLiteral("t_in"), share.in)
        .bind(QStringLiteral("t_out"), share.out);
    return m_add.exec(error);
}

bool RecomputeStockTotals(QSqlDatabase db, const QStringList &productCodes, QString *error)
{
    SqlStatement sums = BindPosts(SqlStatement(
        db, {QStringLiteral(" select coalesce((select sum(pro_qty) from order1 where pro_no = :s_pro_no and stk_post = :in_post), 0), "),
             QStringLiteral(" coalesce((select sum(pro_qty) from invoice1 where pro_no = :s_pro_no and stk_post = :out_post), 0) ")}));
    sums.query().setForwardOnly(true);
    SqlStatement remove(db, {QStringLiteral(" delete from stktotal where pro_no = :d_pro_no ")});
    SqlStatement insert(db, {QStringLiteral(" insert into stktotal (pro_no, qty_in, qty_out) values (:i_pro_no, :i_in, :i_out) ")});
    for (const QString &code : productCodes) {
        sums.bind(QStringLiteral("s_pro_no"), code);
        if (!sums.exec(error))
            return false;
        QSqlQuery &query = sums.query();
        const bool row = query.next();
        // Without a row, readWhole() decides between an empty result, taken as 0 and 0, and a read
        // that failed.
        if (!row && !sums.readWhole(error))
            return false;
        const double in = row ? query.value(0).toDouble() : 0;
        const double out = row ? query.value(1).toDouble() : 0;
        // Ends the read before the delete and insert write the table on the same connection.
        query.finish();
        // Delete then insert leaves exactly one row per code, written even when both sums are 0.
        remove.bind(QStringLiteral("d_pro_no"), code);
        if (!remove.exec(error))
            return false;
        insert.bind(QStringLiteral("i_pro_no"), code).bind(QStringLiteral("i_in"), in).bind(QStringLiteral("i_out"), out);
        if (!insert.exec(error))
            return false;
    }
    return true;
}

bool RebuildStockTotals(QSqlDatabase db, QString *error)
{
    SqlStatement clear(db, {QStringLiteral(" delete from stktotal ")});
    // Rows of products that no longer have posted lines go with this delete, since the grouped
    // insert writes only products that have some.
    if (!clear.exec(error))
        return false;
    SqlStatement fill = BindPosts(SqlStatement(db, QStringList{QStringLiteral(" insert into stktotal (pro_no, qty_in, qty_out) ")} + kSumsOfLines));
    return fill.exec(error);
}

bool FindStockTotalDifferences(QSqlDatabase db, QStringList *findings, QString *error)
{
    QHash<QString, LineShare> kept;
    SqlStatement totals(db, {QStringLiteral(" select pro_no, qty_in, qty_out from stktotal ")});
    totals.query().setForwardOnly(true);
    if (!totals.exec(error))
        return false;
    while (totals.query().next())
        kept.insert(totals.query().value(0).toString(), {totals.query().value(1).toDouble(), totals.query().value(2).toDouble()});
    if (!totals.readWhole(error))
        return false;
    totals.query().finish();

    QStringList differing;
    const auto report = [&](const QString &code, const LineShare &total, const LineShare &lines) {
        differing.append(QStringLiteral("ยอดรวมของสินค้า %1 ไม่ตรงกับรายการ (the totals of product %1 differ from its lines: "
                                        "in %2, out %3 kept; in %4, out %5 in the lines)")
                             .arg(code)
                             .arg(total.in)
                             .arg(total.out)
                             .arg(lines.in)
                             .arg(lines.out));
    };
    SqlStatement sums = BindPosts(SqlStatement(db, kSumsOfLines));
    sums.query().setForwardOnly(true);
    if (!sums.exec(error))
        return false;
    QSqlQuery &query = sums.query();
    while (query.next()) {
        const QString code = query.value(0).toString();
        const LineShare lines{query.value(1).toDouble(), query.value(2).toDouble()};
        // take() removes the product from kept, so what remains afterwards are totals with no line
        // sums; a product absent from stktotal is compared as (0, 0).
        const LineShare total = kept.take(code);
        if (Differs(total.in, lines.in) || Differs(total.out, lines.out))
            report(code, total, lines);
    }
    if (!sums.readWhole(error))
        return false;
    query.finish();
    // Totals of products without a posted line must be 0.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (Differs(it->in, 0) || Differs(it->out, 0))
            report(it.key(), *it, {});
    }
    // Sorted by message text, which gives the findings a fixed order whatever order the engine
    // returned the groups in.
    std::sort(differing.begin(), differing.end());
    findings->append(differing);
    return true;
}
