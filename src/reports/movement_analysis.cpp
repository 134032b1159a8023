/*
 * Reads the stock movement analyses: a per-product summary from the maintained totals, the posted
 * document lines of one direction, and the code-and-name look-up lists the analysis windows offer.
 * TablesOf maps a direction to its header and line tables, the STK_POST value of a posted line and
 * the two document kinds. LineHistoryStatement and RunLineHistory both work from the same request,
 * so the parameters bound match the placeholders the text contains. Summary rows can be turned
 * into maps through SummaryRowColumns, or into a bar chart of the products that moved most.
 */
#include "reports/movement_analysis.h"

#include "db/direct_read.h"
#include "db/schema.h"
#include "db/sql_statement.h"
#include "db/stock_balance.h"
#include "registers/register_store.h"
#include "report/query_rows.h"

#include <algorithm>

namespace {

struct DirectionTables
{
    QLatin1String header;
    QLatin1String lines;
    QLatin1String post;  // the STK_POST of a posted line
    QLatin1String kind1; // the two kind digits of the documents
    QLatin1String kind2;
};

// Goods in reads order0/order1, whose posted lines have STK_POST 2.00, with kinds 3 and 4; goods
// out reads invoice/invoice1 with 1.00 and kinds 1 and 2. The post value is written into the
// statement text, while the kinds are bound.
DirectionTables TablesOf(Direction direction)
{
    if (direction == Direction::GoodsIn)
        return {QLatin1String("order0"), QLatin1String("order1"), QLatin1String("2.00"), QLatin1String("3"),
                QLatin1String("4")};
    return {QLatin1String("invoice"), QLatin1String("invoice1"), QLatin1String("1.00"), QLatin1String("1"),
            QLatin1String("2")};
}

// Most orders end with the header date key, document number and line auto value, so rows equal in
// the chosen key still come out in a fixed order. The number sort already holds document and
// entry, and leaves the date out.
QString HistoryOrder(const LineHistoryRequest &request, const DirectionTables &t)
{
    const QString ties = QStringLiteral("%1, %2.inv_no, %3.auto").arg(QLatin1String(kHeaderDateKey), t.header, t.lines);
    switch (request.sort) {
    case HistorySort::Date:
        return QStringLiteral(" order by %1 ").arg(ties);
    case HistorySort::Number:
        return QStringLiteral(" order by %1.inv_no, %2.auto ").arg(t.header, t.lines);
    case HistorySort::Quantity:
        return QStringLiteral(" order by %1.pro_qty, %2 ").arg(t.lines, ties);
    // Name sorts by the header's party name when the history is by party, and otherwise by the
    // product's name.
    case HistorySort::Name:
        return request.byParty ? QStringLiteral(" order by %1.cust_name, %2 ").arg(t.header, ties)
                               : QStringLiteral(" order by product.pro_name, %1 ").arg(ties);
    }
    return {};
}

QStringList LineHistoryStatement(const LineHistoryRequest &request)
{
    const DirectionTables t = TablesOf(request.direction);
    // The document kind is the fifth character of the header's inv_no, compared with the two bound
    // kinds. Each line must also join its product and its header.
    QStringList lines = {
        QStringLiteral(" select product.pro_no, product.pro_name, %1.pro_qty, %1.pro_unit, %1.price, %1.total, ").arg(t.lines),
        QStringLiteral(" %1.inv_no, %1.tax_rate, %2.inv_date, %2.cust_name, %2.cust_no, %2.cust_disc, ").arg(t.lines, t.header),
        QStringLiteral(" %1 as FInv_Date ").arg(QLatin1String(kHeaderDateKey)),
        QStringLiteral(" from product, %1, %2 where product.pro_no = %1.pro_no ").arg(t.lines, t.header),
        QStringLiteral(" and %1.inv_no = %2.inv_no ").arg(t.lines, t.header),
        QStringLiteral(" and %1.stk_post = %2 ").arg(t.lines, t.post),
        QStringLiteral(" and (substr(%1.inv_no,5,1) = :mType1 or substr(%1.inv_no,5,1) = :mType2) ").arg(t.header),
    };
    // All means all: no text stands for "every product" or "every party".
    if (request.only) {
        // By party compares the header's cust_name exactly, and otherwise the product code. Both
        // bind :p_no, which RunLineHistory binds only when only is set.
        lines.append(request.byParty ? QStringLiteral(" and %1.cust_name = :p_no ").arg(t.header)
                                     : QStringLiteral(" and product.pro_no = :p_no "));
    }
    lines.append(HistoryOrder(request, t));
    return lines;
}

// The look-up reads go forward only. rows already hold what was read by the time readWhole's
// result is returned.
bool ReadChoices(QSqlDatabase db, const QStringList &statement, RecordList *rows, QString *error)
{
    SqlStatement select(db, statement);
    select.query().setForwardOnly(true);
    if (!select.exec(error))
        return false;
    *rows = ReadRecords(select.query());
    return select.readWhole(error);
}

} // namespace

// Built once on first call and shared after. BALANCE is computed from in and out each time a row
// is converted, e.g. in 12 and out 5 give 7.
const RowColumns<SummaryRow> &SummaryRowColumns()
{
    static const RowColumns<SummaryRow> columns = {
        {QStringLiteral("PRO_NO"), [](const SummaryRow &row) { return row.code; }},
        {QStringLiteral("PRO_NAME"), [](const SummaryRow &row) { return row.name; }},
        {QStringLiteral("CUT_STOCK"), [](const SummaryRow &row) { return row.cutStock; }},
        {QStringLiteral("IN"), [](const SummaryRow &row) { return QVariant(row.in); }},
        {QStringLiteral("OUT"), [](const SummaryRow &row) { return QVariant(row.out); }},
        {QStringLiteral("BALANCE"), [](const SummaryRow &row) { return QVariant(row.in - row.out); }},
    };
    return columns;
}

// rows is emptied first, so a failing exec leaves it empty, and a failing finish clears what was
// read; both return false with the query's error.
bool ReadSummaryAnalysis(QSqlDatabase db, SummarySort sort, QList<SummaryRow> *rows, QString *error)
{
    rows->clear();
    // Each product with its own totals row (the codes as they are), joined by the engine over the
    // totals' key instead of a table of every total built here first.
    DirectRead query(db, {QStringLiteral(" select p.pro_no, p.pro_name, p.cut_stock, t.qty_in, t.qty_out from Product p "),
                          QStringLiteral(" left join stktotal t on t.pro_no = p.pro_no "),
                          sort == SummarySort::Name ? QStringLiteral(" order by p.pro_name, p.pro_no ")
                                                    : QStringLiteral(" order by p.pro_no ")});
    if (!query.exec(error))
        return false;
    while (query.next()) {
        SummaryRow &row = rows->emplaceBack();
        row.code = query.value(0);
        row.name = query.value(1);
        row.cutStock = query.value(2);
        // A product whose stock is not kept shows no movement.
        if (row.cutStock.toString() != u"0") {
            row.in = query.number(3);
            row.out = query.number(4);
        }
    }
    if (!query.finish(error)) {
        rows->clear();
        return false;
    }
    return true;
}

// Reads through the typed overload and converts with SummaryRowColumns; on failure the map list is
// cleared.
bool ReadSummaryAnalysis(QSqlDatabase db, SummarySort sort, QList<QVariantMap> *rows, QString *error)
{
    QList<SummaryRow> read;
    if (!ReadSummaryAnalysis(db, sort, &read, error)) {
        rows->clear();
        return false;
    }
    *rows = RowsAsMaps(read, SummaryRowColumns());
    return true;
}

// rows is cleared on entry and again if readWhole fails, so false leaves it empty. The kinds come
// from TablesOf for the same direction the statement was built with.
bool RunLineHistory(QSqlDatabase db, const LineHistoryRequest &request, QList<QVariantMap> *rows, QString *error)
{
    rows->clear();
    const DirectionTables t = TablesOf(request.direction);
    SqlStatement history(db, LineHistoryStatement(request));
    history.query().setForwardOnly(true);
    history.bind(QStringLiteral("mType1"), QString(t.kind1));
    history.bind(QStringLiteral("mType2"), QString(t.kind2));
    if (request.only)
        history.bind(QStringLiteral("p_no"), *request.only);
    if (!history.exec(error))
        return false;
    *rows = ReadAllRows(history.query());
    if (!history.readWhole(error)) {
        rows->clear();
        return false;
    }
    return true;
}

double QuantityTotal(const QList<QVariantMap> &rows)
{
    // Summing whole ten-thousandths in a 64-bit integer keeps float error from building up over
    // many rows: three rows of 0.1 add 1000 each and give exactly 0.3. A row without PRO_QTY adds
    // 0.
    qint64 tenThousandths = 0;
    for (const QVariantMap &row : rows)
        tenThousandths += qRound64(row.value(QStringLiteral("PRO_QTY")).toDouble() * 10000);
    return double(tenThousandths) / 10000;
}

bool ReadProductChoices(QSqlDatabase db, RecordList *rows, QString *error)
{
    return ReadChoices(db, {QStringLiteral(" select Pro_No, Pro_Name from product order by Pro_No ")}, rows, error);
}

// Only products with some movement take part. moved points into rows, which outlive the call.
ChartSpec TopMovementChart(const QList<SummaryRow> &rows, int top)
{
    QList<const SummaryRow *> moved;
    for (const SummaryRow &row : rows) {
        if (row.in + row.out > 0)
            moved.append(&row);
    }
    // The key is complete: the larger in + out comes first, and equal totals go by code as text,
    // so code A with 10 + 0 comes before code B with 5 + 5.
    std::stable_sort(moved.begin(), moved.end(), [](const SummaryRow *a, const SummaryRow *b) {
        if (a->in + a->out != b->in + b->out)
            return a->in + a->out > b->in + b->out;
        return a->code.toString() < b->code.toString();
    });
    ChartSpec spec;
    spec.kind = ChartSpec::Kind::Bars;
    // The title counts the bars actually drawn: with top 10 and four moved products it says 4.
    spec.title = QStringLiteral("สินค้าเคลื่อนไหวสูงสุด %1 รายการ").arg(std::min<qsizetype>(top, moved.size()));
    ChartSpec::BarSet in{QStringLiteral("นำเข้า"), {}};
    ChartSpec::BarSet out{QStringLiteral("จำหน่าย"), {}};
    for (qsizetype i = 0; i < moved.size() && i < top; ++i) {
        spec.categories.append(moved.at(i)->code.toString());
        in.values.append(moved.at(i)->in);
        out.values.append(moved.at(i)->out);
    }
    spec.sets = {in, out};
    return spec;
}

// Only PRO_NO, IN and OUT are copied; name and cut-stock stay empty, and the chart never reads
// them.
ChartSpec TopMovementChart(const QList<QVariantMap> &rows, int top)
{
    QList<SummaryRow> summary;
    summary.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        summary.append({row.value(QStringLiteral("PRO_NO")), {}, {}, row.value(QStringLiteral("IN")).toDouble(),
                        row.value(QStringLiteral("OUT")).toDouble()});
    }
    return TopMovementChart(summary, top);
}

// Goods in reads its parties from supply and goods out from customer, both as code and name in
// code order.
bool ReadPartyChoices(QSqlDatabase db, Direction direction, RecordList *rows, QString *error)
{
    return ReadChoices(db,
                       {direction == Direction::GoodsIn
                            ? QStringLiteral(" select cust_No, cust_Name from supply order by cust_No ")
                            : QStringLiteral(" select cust_No, cust_Name from customer order by cust_No ")},
                       rows, error);
}
