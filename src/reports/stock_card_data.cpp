#include "reports/stock_card_data.h"

#include "common/dates.h"
#include "db/on_order.h"
#include "db/schema.h"
#include "db/sql_statement.h"
#include "db/work_table.h"
#include "engine/transaction.h"
#include "report/query_rows.h"
#include "reports/report_queries.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

const QString kDateKey = QString::fromLatin1(kHeaderDateKey);

// The two members of the card's statements, goods in and goods out: a header table joined with its
// lines on the document number, for one product. Each statement names its values once per member,
// so each member has parameters of its own.
struct CardTables
{
    const char *header;
    const char *lines;
    const char *suffix; // of the member's parameter names
};

constexpr CardTables kMembers[] = {
    {"order0", "order1", "1"},
    {"Invoice", "Invoice1", ""},
};

QString parameter(const char *name, const CardTables &t)
{
    return QStringLiteral(":%1%2").arg(QLatin1String(name), QLatin1String(t.suffix));
}

QString kindOf(const QString &lines)
{
    return QStringLiteral("substr(%1.Inv_No,5,1)").arg(lines);
}

// The product's lines on documents whose date key meets condition (written with "%1" for the key),
// chosen one of two ways: from the product's lines, each looking up its document's date (the line
// index (PRO_NO, INV_NO, PRO_QTY) and the header index (INV_NO, INV_DATE)); or from the documents
// of those dates (the date-key index), each looking up the product's lines on it in the same line
// index. The second is forced on the file by the order of a cross join; the server's planner is
// free either way. Selects the line's table as "l", the header's as "h".
QStringList chosenLines(const CardTables &t, CardRoute route, const QString &condition)
{
    const QLatin1String h(t.header), l(t.lines);
    const QString key = condition.arg(kDateKey); // only the header has an INV_DATE
    const QString product = QStringLiteral(" l.pro_no = %1 ").arg(parameter("ppro_no", t));
    if (route == CardRoute::ByProduct)
        return {QStringLiteral(" from %1 l join %2 h on h.Inv_No = l.Inv_No ").arg(l, h),
                QStringLiteral(" where %1 and %2 ").arg(product, key)};
    return {QStringLiteral(" from %1 h cross join %2 l ").arg(h, l),
            QStringLiteral(" where %1 and l.Inv_No = h.Inv_No and %2 ").arg(product, key)};
}

// The product's lines dated before the start, added up by kind digit. By the route:
// - ByProduct: every line of the product, each with its document's date;
// - DocumentsBefore: the documents dated before the start;
// - DocumentsFrom: every line of the product from the line index alone, less the lines of the
//   documents dated from the start on.
QStringList openingStatement(CardRoute route)
{
    QStringList parts;
    for (const CardTables &t : kMembers) {
        if (!parts.isEmpty())
            parts.append(QStringLiteral(" union all "));
        if (route == CardRoute::DocumentsFrom) {
            parts += {QStringLiteral(" select %1 as kind, l.Pro_Qty as qty from %2 l where l.pro_no = %3 ")
                          .arg(kindOf(QStringLiteral("l")), QLatin1String(t.lines), parameter("pall", t)),
                      QStringLiteral(" union all select %1 as kind, -l.Pro_Qty as qty ").arg(kindOf(QStringLiteral("l")))};
            parts += chosenLines(t, CardRoute::DocumentsFrom, QStringLiteral("%1 >= ") + parameter("mBegin", t));
        } else {
            parts.append(QStringLiteral(" select %1 as kind, l.Pro_Qty as qty ").arg(kindOf(QStringLiteral("l"))));
            parts += chosenLines(t, route, QStringLiteral("%1 < ") + parameter("mBegin", t));
        }
    }
    return QStringList{QStringLiteral(" select kind, sum(qty) from ( ")} + parts
           + QStringList{QStringLiteral(" ) card_lines group by kind ")};
}

// How many lines the product has.
QStringList lineCountStatement()
{
    QStringList parts;
    for (const CardTables &t : kMembers)
        parts.append(QStringLiteral("(select count(*) from %1 where pro_no = %2)").arg(QLatin1String(t.lines), parameter("ppro_no", t)));
    return {QStringLiteral(" select %1 ").arg(parts.join(QStringLiteral(" + ")))};
}

// How many documents are dated from the start on and in the period, each count of a member stopped
// at its cap (the product's lines): past that, reaching the lines from the product looks up fewer
// rows anyway, so a card of years costs no count of years of documents.
QStringList documentCountStatement()
{
    const auto counted = [](const char *cap, const QString &condition) {
        QStringList parts;
        for (const CardTables &t : kMembers)
            parts.append(QStringLiteral("(select count(*) from (select 1 from %1 where %2 limit %3) c)")
                             .arg(QLatin1String(t.header), condition.arg(kDateKey, QLatin1String(t.suffix)), parameter(cap, t)));
        return parts.join(QStringLiteral(" + "));
    };
    return {QStringLiteral(" select %1, ").arg(counted("capFrom", QStringLiteral("%1 >= :mFrom%2"))),
            QStringLiteral(" %1 ").arg(counted("capPeriod", QStringLiteral("%1 between :mStart%2 and :mEnd%2")))};
}

// How many documents are dated before the start, stopped at :capBefore: that way is taken only
// when they are fewer than those from the start on, which are counted first.
QStringList beforeCountStatement()
{
    QStringList parts;
    for (const CardTables &t : kMembers)
        parts.append(QStringLiteral("(select count(*) from (select 1 from %1 where %2 < %3 limit %4) c)")
                         .arg(QLatin1String(t.header), kDateKey, parameter("mBegin", t), parameter("capBefore", t)));
    return {QStringLiteral(" select %1 ").arg(parts.join(QStringLiteral(" + ")))};
}

// The work table's columns; the texts as wide as the document tables' (the party name 100, the
// product code 15), so nothing copied into it is cut.
QStringList createStatement(QSqlDatabase db)
{
    const auto text = [&db](int width) { return WorkTableTextType(db, width); };
    return {QStringLiteral(" create temp table stock "),
            QStringLiteral(" (Auto integer, Inv_no %1, Inv_Date %2, Due_Date %2, Cust_no %3, Cust_Name %4, "
                           "Sum_Total double precision, Fg_Ok integer, ")
                .arg(text(20), text(10), text(10), text(100)),
            QStringLiteral(" Pro_No %1, Pro_Name %2, Pro_Qty double precision, Pro_Unit %3, Price double precision) ")
                .arg(text(15), text(50), text(10))};
}

// Every line of the product on a goods-in or goods-out document dated from the start to the end,
// both included, into the work table. The lines are chosen from indexes alone (see chosenLines);
// only the chosen ones are then read whole.
QStringList fillStatement(CardRoute route)
{
    QStringList lines = {QStringLiteral(" insert into stock (Auto,Inv_no,Inv_Date,Due_Date,Cust_No, "),
                         QStringLiteral(" cust_name,sum_total,fg_ok, "),
                         QStringLiteral(" pro_no,pro_name,pro_qty,pro_unit,price ) ")};
    bool first = true;
    for (const CardTables &t : kMembers) {
        if (!first)
            lines.append(QStringLiteral(" union "));
        first = false;
        const QLatin1String h(t.header), l(t.lines);
        lines += {QStringLiteral(" select l.Auto,h.Inv_no,h.Inv_Date,h.Due_Date,h.Cust_no,h.Cust_Name,h.Sum_Total,h.Fg_Ok, "),
                  QStringLiteral(" l.Pro_No, l.Pro_Name, l.Pro_Qty, l.Pro_Unit, l.Price "),
                  QStringLiteral(" from %1 h join %2 l on h.Inv_No = l.Inv_No ").arg(h, l),
                  QStringLiteral(" where l.Auto in (select l.Auto ")};
        lines += chosenLines(t, route, QStringLiteral("%1 between %2 and %3").arg(QStringLiteral("%1"), parameter("mBegin", t), parameter("mEnd", t)));
        lines.append(QStringLiteral(" ) "));
    }
    return lines;
}

const QStringList kDropStatement = {QStringLiteral(" drop table if exists stock ")};
const QStringList kEmptyStatement = {QStringLiteral(" delete from stock ")};

const QStringList kListStatement = {
    QStringLiteral(" select Auto,Inv_no,Inv_Date,Due_Date,Cust_no,Cust_Name,Sum_Total,Fg_Ok, "),
    QStringLiteral(" Pro_No, Pro_Name, Pro_Qty, Pro_Unit, Price from stock "),
    QStringLiteral(" order by substr(Inv_Date,7,4)||substr(Inv_Date,4,2)||substr(Inv_Date,1,2), Inv_no, Auto "),
};

// Runs a statement that takes no values and that the server cannot prepare (it prepares no
// CREATE or DROP).
bool runDefinition(QSqlDatabase db, const QStringList &lines, QString *error)
{
    QSqlQuery statement(db);
    if (statement.exec(lines.join(QLatin1Char('\n'))))
        return true;
    if (error)
        *error = statement.lastError().text();
    return false;
}

} // namespace

Movement MovementOf(const QString &invNo)
{
    const QChar kind = invNo.size() >= 5 ? invNo.at(4) : QChar();
    if (kind == u'3' || kind == u'4')
        return Movement::Receipt;
    if (kind == u'1' || kind == u'2')
        return Movement::Issue;
    return Movement::Neither;
}

ChartSpec StockCardChart(const StockCardResult &result, const QString &startText, const QString &endText)
{
    ChartSpec spec;
    spec.kind = ChartSpec::Kind::Step;
    spec.title = QStringLiteral("ยอดคงเหลือ  %1 - %2").arg(startText, endText);
    spec.valueName = QStringLiteral("คงเหลือ");
    spec.from = TextToDate(startText);
    spec.to = TextToDate(endText);
    double balance = result.openingBalance();
    spec.steps.append({spec.from, balance});
    for (const QVariantMap &row : result.rows) {
        const Movement movement = MovementOf(row.value(QStringLiteral("INV_NO")).toString());
        const double quantity = row.value(QStringLiteral("PRO_QTY")).toDouble();
        if (movement == Movement::Neither)
            continue;
        balance += movement == Movement::Receipt ? quantity : -quantity;
        spec.steps.append({TextToDate(row.value(QStringLiteral("INV_DATE")).toString()), balance});
    }
    return spec;
}

bool StockCardQuery::process(const StockCardRequest &request, StockCardResult *result, QString *error)
{
    *result = StockCardResult();
    const QString code = request.productCode.trimmed();
    const QString startKey = DateKey(request.startText);
    const QString endKey = DateKey(request.endText);
    if (!chooseRoutes(code, startKey, endKey, error) || !readOpening(code, startKey, result, error)
        || !fillWorkTable(code, startKey, endKey, error)
        || !readWorkTable(result, error)) {
        *result = StockCardResult();
        return false;
    }
    const std::optional<double> onOrder = OnOrderQuery(m_db).product(code, error);
    if (!onOrder) {
        *result = StockCardResult();
        return false;
    }
    result->onOrder = *onOrder;
    return true;
}

StockCardQuery::StockCardQuery(QSqlDatabase db)
    : m_db(std::move(db))
{
}

StockCardQuery::~StockCardQuery() = default;

bool StockCardQuery::chooseRoutes(const QString &code, const QString &startKey, const QString &endKey, QString *error)
{
    if (!m_lineCount) {
        m_lineCount = std::make_unique<SqlStatement>(m_db, lineCountStatement());
        m_documentCount = std::make_unique<SqlStatement>(m_db, documentCountStatement());
        m_documentCount->query().setForwardOnly(true);
        m_beforeCount = std::make_unique<SqlStatement>(m_db, beforeCountStatement());
    }
    SqlStatement &lineCount = *m_lineCount;
    for (const CardTables &t : kMembers)
        lineCount.bind(parameter("ppro_no", t), code);
    bool ok = false;
    const qlonglong lines = QueryScalar(lineCount, error, &ok).toLongLong();
    lineCount.query().finish();
    if (!ok)
        return false;
    SqlStatement &documentCount = *m_documentCount;
    for (const CardTables &t : kMembers) {
        // Counting stops where the product's lines would be the fewer rows to look up anyway.
        for (const char *cap : {"capFrom", "capPeriod"})
            documentCount.bind(parameter(cap, t), lines);
        documentCount.bind(parameter("mFrom", t), startKey);
        documentCount.bind(parameter("mStart", t), startKey).bind(parameter("mEnd", t), endKey);
    }
    if (!documentCount.exec(error))
        return false;
    QSqlQuery &counts = documentCount.query();
    if (!counts.next()) {
        // A statement of counts alone always returns its row: none is a failed read.
        if (documentCount.readWhole(error) && error)
            *error = QStringLiteral("the documents could not be counted");
        return false;
    }
    const qlonglong from = counts.value(0).toLongLong();
    const qlonglong period = counts.value(1).toLongLong();
    counts.finish();
    // Past the documents from the start on (or the product's lines) the count decides nothing.
    SqlStatement &beforeCount = *m_beforeCount;
    for (const CardTables &t : kMembers)
        beforeCount.bind(parameter("mBegin", t), startKey).bind(parameter("capBefore", t), std::min(lines, from + 1));
    const qlonglong before = QueryScalar(beforeCount, error, &ok).toLongLong();
    beforeCount.query().finish();
    if (!ok)
        return false;
    m_openingRoute = before < lines && before <= from ? CardRoute::DocumentsBefore
                     : from < lines                   ? CardRoute::DocumentsFrom
                                                      : CardRoute::ByProduct;
    m_periodRoute = period < lines ? CardRoute::DocumentsOfPeriod : CardRoute::ByProduct;
    return true;
}

bool StockCardQuery::readOpening(const QString &code, const QString &startKey, StockCardResult *result, QString *error)
{
    std::unique_ptr<SqlStatement> &kept = m_opening[m_openingRoute];
    if (!kept) {
        kept = std::make_unique<SqlStatement>(m_db, openingStatement(m_openingRoute));
        kept->query().setForwardOnly(true);
    }
    SqlStatement &opening = *kept;
    for (const CardTables &t : kMembers) {
        opening.bind(parameter("ppro_no", t), code).bind(parameter("mBegin", t), startKey);
        if (m_openingRoute == CardRoute::DocumentsFrom)
            opening.bind(parameter("pall", t), code);
    }
    if (!opening.exec(error))
        return false;
    QSqlQuery &query = opening.query();
    while (query.next()) {
        // The kind digit alone decides; the document number's first four characters are the prefix.
        const Movement movement = MovementOf(QStringLiteral("0000") + query.value(0).toString());
        if (movement == Movement::Receipt)
            result->openingReceipts += query.value(1).toDouble();
        else if (movement == Movement::Issue)
            result->openingIssues += query.value(1).toDouble();
    }
    const bool whole = opening.readWhole(error);
    query.finish(); // a kept statement holds no read open while the work table is written
    return whole;
}

bool StockCardQuery::fillWorkTable(const QString &code, const QString &startKey, const QString &endKey, QString *error)
{
    // The table made by an earlier card is emptied, not made again: on a server a new table costs
    // more than the card's own rows. A failure rolls either back, so the table is there exactly
    // when m_workTable says so.
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Deferred, error)
        || !runDefinition(m_db, m_workTable ? kEmptyStatement : createStatement(m_db), error))
        return false;
    std::unique_ptr<SqlStatement> &kept = m_fill[m_periodRoute];
    if (!kept)
        kept = std::make_unique<SqlStatement>(m_db, fillStatement(m_periodRoute));
    SqlStatement &fill = *kept;
    for (const CardTables &t : kMembers)
        fill.bind(parameter("ppro_no", t), code).bind(parameter("mBegin", t), startKey).bind(parameter("mEnd", t), endKey);
    if (!fill.exec(error) || !transaction.commit(error))
        return false;
    m_workTable = true;
    return true;
}

bool StockCardQuery::readWorkTable(StockCardResult *result, QString *error)
{
    if (!m_list) {
        m_list = std::make_unique<SqlStatement>(m_db, kListStatement);
        m_list->query().setForwardOnly(true);
    }
    SqlStatement &list = *m_list;
    if (!list.exec(error))
        return false;
    result->rows = ReadAllRows(list.query());
    const bool whole = list.readWhole(error);
    list.query().finish();
    if (!whole)
        return false;
    for (const QVariantMap &row : std::as_const(result->rows)) {
        const double quantity = row.value(QStringLiteral("PRO_QTY")).toDouble();
        switch (MovementOf(row.value(QStringLiteral("INV_NO")).toString())) {
        case Movement::Receipt:
            result->periodReceipts += quantity;
            break;
        case Movement::Issue:
            result->periodIssues += quantity;
            break;
        case Movement::Neither:
            break;
        }
    }
    return true;
}

bool StockCardQuery::dropWorkTable(QString *error)
{
    // Only a table this object made: the server would note each drop of a missing one.
    if (!m_workTable)
        return true;
    m_fill.clear();
    m_list.reset();
    if (!runDefinition(m_db, kDropStatement, error))
        return false;
    m_workTable = false;
    return true;
}

bool StockCardQuery::productCodes(QSqlDatabase db, QStringList *codes, QString *error)
{
    return ReadTextList(db,
                        {QStringLiteral(" select distinct pro_no from invoice1 "), QStringLiteral(" union "),
                         QStringLiteral(" select distinct pro_no from order1 "), QStringLiteral(" order by pro_no ")},
                        codes, error);
}

QList<QVariantMap> WithCardColumns(const QList<QVariantMap> &rows, double openingBalance, const QString &pack)
{
    const QString mode = pack.trimmed();
    double runningIn = 0, runningOut = 0;
    QList<QVariantMap> listed;
    listed.reserve(rows.size());
    for (QVariantMap row : rows) {
        const double quantity = row.value(QStringLiteral("PRO_QTY")).toDouble();
        QVariant in, out, balance; // null: an empty cell
        if (mode == u"1") {
            const Movement movement = MovementOf(row.value(QStringLiteral("INV_NO")).toString());
            if (movement != Movement::Neither) {
                in = movement == Movement::Receipt ? quantity : 0.0;
                out = movement == Movement::Issue ? quantity : 0.0;
                runningIn += in.toDouble();
                runningOut += out.toDouble();
                balance = openingBalance + runningIn - runningOut;
            }
        } else if (mode == u"0") {
            in = quantity;
            out = quantity;
            runningIn += quantity;
            runningOut += quantity;
            balance = runningIn - runningOut;
        }
        row.insert(QStringLiteral("MIN"), in);
        row.insert(QStringLiteral("MOUT"), out);
        row.insert(QStringLiteral("MBALANCE"), balance);
        listed.append(row);
    }
    return listed;
}
