#pragma once

#include "charts/chart_spec.h"
#include "report/query_rows.h"
#include "ui/record_list.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

// The movement analyses over the posted lines (goods in: order1 with STK_POST 2, goods out:
// invoice1 with STK_POST 1): the summary of every product, and the lines of one product or of one
// party (the name written on the document header), or of all of them.

enum class SummarySort { Name, Code }; // "ชื่อ", "รหัส"

// One product of the summary: the posted quantities received and issued, both 0 for a product
// whose CUT_STOCK is "0".
struct SummaryRow
{
    QVariant code;     // PRO_NO
    QVariant name;     // PRO_NAME
    QVariant cutStock; // CUT_STOCK
    double in = 0;     // IN
    double out = 0;    // OUT
};

Q_DECLARE_TYPEINFO(SummaryRow, Q_RELOCATABLE_TYPE); // a list of them grows by moving its bytes

// PRO_NO, PRO_NAME, CUT_STOCK, IN, OUT and BALANCE (IN - OUT; the opening quantity is not part of
// it).
const RowColumns<SummaryRow> &SummaryRowColumns();

// One row per product, the sums read from the product's maintained totals.
bool ReadSummaryAnalysis(QSqlDatabase db, SummarySort sort, QList<SummaryRow> *rows, QString *error);
// The same as rows of SummaryRowColumns.
bool ReadSummaryAnalysis(QSqlDatabase db, SummarySort sort, QList<QVariantMap> *rows, QString *error);

// The products that moved most (posted quantity received plus issued, most first; ties by code),
// at most top of them, as bars of what each received and issued.
ChartSpec TopMovementChart(const QList<SummaryRow> &rows, int top = 10);
// The same of ReadSummaryAnalysis's rows as PRO_NO, IN and OUT.
ChartSpec TopMovementChart(const QList<QVariantMap> &rows, int top = 10);

enum class Direction { GoodsIn, GoodsOut }; // "นำเข้า", "จำหน่าย"
// "วันที่", "เลขใบสำคัญ", "จำนวน", and the product name or the party name.
enum class HistorySort { Date, Number, Quantity, Name };

struct LineHistoryRequest
{
    Direction direction = Direction::GoodsIn;
    // What "one" compares: the product code of the line, or the party name of the header.
    bool byParty = false;
    // The one product code or party name; nullopt lists every line of the direction.
    std::optional<QString> only;
    HistorySort sort = HistorySort::Date;
};

// The posted lines of the direction's documents (both kinds of each: 3 and 4, 1 and 2) joined with
// their product and header. Columns: PRO_NO, PRO_NAME (the product's), PRO_QTY, PRO_UNIT, PRICE,
// TOTAL, INV_NO, TAX_RATE, INV_DATE, CUST_NAME, CUST_NO, CUST_DISC and FINV_DATE (yyyymmdd); ties
// of the sort by date, document number and entry.
bool RunLineHistory(QSqlDatabase db, const LineHistoryRequest &request, QList<QVariantMap> *rows, QString *error);

// The sum of PRO_QTY over the rows, each quantity rounded to four decimals before it is added
// (1.23456 and 2 give 3.2346).
double QuantityTotal(const QList<QVariantMap> &rows);

// The look-up lists of the analysis windows, in code order: the products (PRO_NO, PRO_NAME) and the
// parties of a direction (CUST_NO, CUST_NAME: suppliers for goods in, requisitioners for goods out).
bool ReadProductChoices(QSqlDatabase db, RecordList *rows, QString *error);
bool ReadPartyChoices(QSqlDatabase db, Direction direction, RecordList *rows, QString *error);

// The message of a line query that finds nothing.
inline QString NothingFoundMessage() { return QStringLiteral("ไม่พบข้อมูลที่ค้นหา..."); }
