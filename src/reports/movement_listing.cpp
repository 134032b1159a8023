/*
 * Builds and runs the dated goods-in or goods-out listing and exports it as CSV. A mode number
 * picks the texts, the file name and the tables through ListingModeOf: 1 means goods in and any
 * other value means goods out. RunListing binds the date range and group to the statement that
 * ListingStatement builds, then sums the quantities. ListingCsv turns the same rows into bytes
 * through Windows874Csv, and WriteListingCsv hands them with the mode's file name to the shared
 * export writer.
 */
#include "reports/movement_listing.h"

#include "common/atomic_file.h"
#include "common/dates.h"
#include "common/number_format.h"
#include "common/win874.h"
#include "db/schema.h"
#include "db/sql_statement.h"
#include "report/query_rows.h"
#include "reports/report_queries.h"

namespace {

struct ListingTables
{
    const char *header;
    const char *lines;
};

// Goes through ListingModeOf, so mode 1 reads order0/order1 and every other value, 0 included,
// reads invoice/invoice1.
ListingTables TablesOf(int mode)
{
    return ListingModeOf(mode).mode == 1 ? ListingTables{"order0", "order1"} : ListingTables{"invoice", "invoice1"};
}

QString OrderClause(ListingSort sort, const ListingTables &t)
{
    // Ties are broken by date, document and entry, so a listing comes out the same every time.
    const QString ties = QStringLiteral("%1, %2.inv_no, %3.auto")
                             .arg(QLatin1String(kHeaderDateKey), QLatin1String(t.header), QLatin1String(t.lines));
    switch (sort) {
    case ListingSort::Date:
        return QStringLiteral(" order by %1 ").arg(ties);
    case ListingSort::Code:
        return QStringLiteral(" order by Pro_no, %1 ").arg(ties);
    case ListingSort::Name:
        return QStringLiteral(" order by Pro_name, %1 ").arg(ties);
    case ListingSort::Group:
        return QStringLiteral(" order by Pro_Group, %1 ").arg(ties);
    }
    return {};
}

// With the all-groups text, the group test turns into <>, so every group is listed except one
// literally named that text. Rows with a null pro_group fail both = and <> in SQL and never
// appear. Dates are compared on the header date key, inclusive at both ends.
QStringList ListingStatement(const ListingRequest &request)
{
    const ListingTables t = TablesOf(request.mode);
    const QLatin1String h(t.header), l(t.lines);
    return {QStringLiteral(" select pro_no, pro_name , pro_group, pro_unit , pro_qty , %1.inv_no, %1.inv_date, "
                           "%1.inv_time from %2, %1 ")
                .arg(h, l),
            QStringLiteral(" Where %2.inv_no = %1.inv_no and %3 ").arg(h, l, QLatin1String(kHeaderDateKey)),
            QStringLiteral(" between :mbegin and :mend "),
            request.group == AllGroupsText() ? QStringLiteral(" and pro_group <>:p_pro_group ")
                                             : QStringLiteral(" and pro_group =:p_pro_group "),
            OrderClause(request.sort, t)};
}

} // namespace

// Both modes are built once. Any mode other than 1 returns the goods-out texts.
const ListingMode &ListingModeOf(int mode)
{
    static const ListingMode goodsIn{1, QStringLiteral(" สินค้าที่นำเข้า"), QStringLiteral("สินค้าที่นำเข้า"),
                                     QStringLiteral("Report_In.csv"), QStringLiteral("Report_In ..")};
    static const ListingMode goodsOut{2, QStringLiteral(" สินค้าที่จำหน่าย"), QStringLiteral("สินค้าที่จำหน่าย"),
                                      QStringLiteral("Report_Out.csv"), QStringLiteral("Report_Out ..")};
    return mode == 1 ? goodsIn : goodsOut;
}

// The groups offered are the distinct groups found in the mode's line table.
bool ReadListingGroups(QSqlDatabase db, int mode, QStringList *groups, QString *error)
{
    return ReadTextList(db,
                        {QStringLiteral(" select distinct pro_group from %1 order by pro_group")
                             .arg(QLatin1String(TablesOf(mode).lines))},
                        groups, error);
}

// The same lines the query runs, joined with newlines.
QString ListingStatementText(const ListingRequest &request)
{
    return ListingStatement(request).join(QLatin1Char('\n'));
}

// result is reset on entry and again if readWhole fails, so false leaves it empty. The from and to
// texts go through DateKey before binding. The total is a plain double sum of PRO_QTY, without the
// rounding QuantityTotal applies.
bool RunListing(QSqlDatabase db, const ListingRequest &request, ListingResult *result, QString *error)
{
    *result = ListingResult();
    SqlStatement listing(db, ListingStatement(request));
    listing.query().setForwardOnly(true);
    listing.bind(QStringLiteral("mbegin"), DateKey(request.fromText));
    listing.bind(QStringLiteral("mend"), DateKey(request.toText));
    listing.bind(QStringLiteral("p_pro_group"), request.group);
    if (!listing.exec(error))
        return false;
    result->rows = ReadAllRows(listing.query());
    if (!listing.readWhole(error)) {
        *result = ListingResult();
        return false;
    }
    for (const QVariantMap &row : std::as_const(result->rows))
        result->total += row.value(QStringLiteral("PRO_QTY")).toDouble();
    return true;
}

QString ListingCsvCaptions()
{
    return QStringLiteral("ใบสำคัญ , วันที่ , เวลา , รหัสสินค้าค้า , ชื่อสินค้า , กลุ่ม , จำนวน , หน่วยนับ  ");
}

// Four lines open the file: a fixed tag line, the mode's file title, a blank line and the
// captions, whose columns set the CSV's columns. Each row then gives eight fields in caption
// order, and two lines holding a space close the file.
QByteArray ListingCsv(int mode, const QList<QVariantMap> &rows, Windows874Losses *losses)
{
    const QString captions = ListingCsvCaptions();
    Windows874Csv csv(Windows874Csv::ColumnsOfCaptionLine(captions));
    csv.addLine(QStringLiteral("<Talvora Larderon 3.0>"));
    csv.addLine(ListingModeOf(mode).fileTitle);
    csv.addLine(QString());
    csv.addLine(captions);
    for (const QVariantMap &row : rows) {
        // A null quantity gives an empty field rather than 0; other quantities are written with
        // FormatGeneral.
        const QVariant quantity = row.value(QStringLiteral("PRO_QTY"));
        csv.addRow({RowText(row, "INV_NO"), RowText(row, "INV_DATE"), RowText(row, "INV_TIME"), RowText(row, "PRO_NO"),
                    RowText(row, "PRO_NAME"), RowText(row, "PRO_GROUP"),
                    quantity.isNull() ? QString() : FormatGeneral(quantity.toDouble()), RowText(row, "PRO_UNIT")},
                   QStringLiteral(" "));
    }
    csv.addLine(QStringLiteral(" "));
    csv.addLine(QStringLiteral(" "));
    // losses may be null when the caller does not want them.
    if (losses)
        *losses = csv.losses();
    return csv.bytes();
}

// The losses collected while building the bytes go to WriteCsvExport along with the bytes and the
// mode's file name.
bool WriteListingCsv(const CsvTarget &target, int mode, const QList<QVariantMap> &rows, QString *warning, QString *error)
{
    Windows874Losses losses;
    const QByteArray bytes = ListingCsv(mode, rows, &losses);
    return WriteCsvExport(target, bytes, losses, ListingModeOf(mode).fileName, warning, error);
}

QString ListingExportedMessage(int mode)
{
    return QStringLiteral("Export ข้อมูล TO : %1 เรียบร้อยแล้ว...").arg(ListingModeOf(mode).fileName);
}
