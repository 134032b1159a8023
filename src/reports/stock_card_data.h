#pragma once

#include "charts/chart_spec.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <memory>

class SqlStatement;

// The stock card of one product over one period: the balance brought forward from the lines dated
// before the period, and every goods-in and goods-out line of the period in date order with the
// running balance.

// What a movement row is, by the kind digit of its document number (its fifth character):
// "3"/"4" goods in, "1"/"2" goods out, anything else neither (never added to a total).
enum class Movement { Receipt, Issue, Neither };
Movement MovementOf(const QString &invNo);

struct StockCardRequest
{
    QString productCode; // trimmed before use
    QString startText;   // dd/mm/yyyy, Buddhist era; both days are included
    QString endText;
};

struct StockCardResult
{
    double openingReceipts = 0;
    double openingIssues = 0;
    double periodReceipts = 0;
    double periodIssues = 0;
    // The period's lines from the work table in date order (the yyyymmdd key of INV_DATE), then by
    // document number and by the line's entry. Columns (upper case): AUTO (the line's number),
    // INV_NO, INV_DATE, DUE_DATE, CUST_NO, CUST_NAME, SUM_TOTAL, FG_OK, PRO_NO, PRO_NAME, PRO_QTY,
    // PRO_UNIT, PRICE.
    QList<QVariantMap> rows;
    // What is on order of the product now ("ค้างรับ"): still to come on open purchase orders.
    double onOrder = 0;

    double openingBalance() const { return openingReceipts - openingIssues; }
    double closingBalance() const { return openingBalance() + periodReceipts - periodIssues; }
};

// How the card reaches the product's lines of a span of dates, whichever looks up fewer rows: from
// the product's lines, each looking up its document's date, or from the documents of those dates,
// each looking up the product's lines on it. The balance brought forward has a third way, for a
// start near the latest documents: every line of the product less those dated from the start on.
// A busy product's card of a recent month so reads that month's documents, not years of lines.
enum class CardRoute { ByProduct, DocumentsBefore, DocumentsFrom, DocumentsOfPeriod };

// The card's queries on one connection. The period's rows go through the work table "stock",
// a temporary table of this connection, made by the first process(), emptied by each later one
// and dropped by dropWorkTable() (or with the connection). Its text columns are as wide as the document tables'
// columns, so long product codes and party names are kept whole.
class StockCardQuery
{
public:
    explicit StockCardQuery(QSqlDatabase db);
    ~StockCardQuery();

    bool process(const StockCardRequest &request, StockCardResult *result, QString *error);
    bool dropWorkTable(QString *error);

    // The routes the last process() took to the balance brought forward and to the period's lines.
    CardRoute openingRoute() const { return m_openingRoute; }
    CardRoute periodRoute() const { return m_periodRoute; }

    // Every product code on a goods-out or goods-in line, ascending, each once.
    static bool productCodes(QSqlDatabase db, QStringList *codes, QString *error);

private:
    bool chooseRoutes(const QString &code, const QString &startKey, const QString &endKey, QString *error);
    bool readOpening(const QString &code, const QString &startKey, StockCardResult *result, QString *error);
    bool fillWorkTable(const QString &code, const QString &startKey, const QString &endKey, QString *error);
    bool readWorkTable(StockCardResult *result, QString *error);

    QSqlDatabase m_db;
    bool m_workTable = false; // the work table exists on the connection
    // Prepared at their first use and kept: a card made again runs them without preparing them.
    std::unique_ptr<SqlStatement> m_lineCount, m_documentCount, m_beforeCount;
    std::map<CardRoute, std::unique_ptr<SqlStatement>> m_opening;
    // Those of the work table, dropped with it.
    std::map<CardRoute, std::unique_ptr<SqlStatement>> m_fill;
    std::unique_ptr<SqlStatement> m_list;
    CardRoute m_openingRoute = CardRoute::ByProduct;
    CardRoute m_periodRoute = CardRoute::ByProduct;
};

// The balance over the period as a step chart: the balance brought forward at the start, then the
// balance after each receipt and issue at its date (rows that are neither leave it alone).
ChartSpec StockCardChart(const StockCardResult &result, const QString &startText, const QString &endText);

// The card's computed columns MIN, MOUT and MBALANCE added to each row, as the listing reaches the
// rows in order from running sums that start at 0. The settings column PACK decides:
// "1": MIN the quantity of a receipt (else 0), MOUT that of an issue (else 0), MBALANCE the
//      opening balance plus the running receipts minus the running issues; a row that is neither
//      gets empty (null) cells and leaves the sums alone;
// "0": MIN and MOUT both the row's quantity, MBALANCE the running MIN sum minus the running MOUT
//      sum (0; the opening balance is not added);
// any other value: all three empty.
QList<QVariantMap> WithCardColumns(const QList<QVariantMap> &rows, double openingBalance, const QString &pack);
