/*
 * Writes the goods-in or goods-out listing and the product list as single-sheet XLSX workbooks
 * from rows already fetched as maps keyed by column name. Both go through writeRows, which takes
 * the headers from the report's CSV caption line and calls a per-report function that turns one
 * map into cells. Each function must give its cells in the order of its caption line, or values
 * land under the wrong headers.
 */
#include "spreadsheet/report_workbooks.h"

#include "common/win874.h"
#include "reports/movement_listing.h"
#include "reports/register_listings.h"
#include "spreadsheet/xlsx_writer.h"

namespace {

QString text(const QVariantMap &row, const char *column)
{
    // A column absent from the map gives an invalid QVariant, whose text is empty, so the cell is
    // left blank.
    return row.value(QString::fromLatin1(column)).toString();
}

bool writeRows(const QString &target, const OutputOptions &options, const QString &sheet, const QString &captions,
               const QList<QVariantMap> &rows, const std::function<QList<SheetCell>(const QVariantMap &)> &cells,
               QString *error)
{
    return WriteXlsxFile(
        target,
        [&](XlsxWriter &writer, QString *stepError) {
            // The caption line is split into headers by the same helper as the CSV export, so both
            // files are headed alike.
            if (!writer.addSheet(sheet, Windows874Csv::ColumnsOfCaptionLine(captions), stepError))
                return false;
            // The first row the writer refuses stops the loop, and its reason goes out through
            // stepError.
            for (const QVariantMap &row : rows)
                if (!writer.addRow(cells(row), stepError))
                    return false;
            return true;
        },
        options, error);
}

} // namespace

bool WriteListingXlsx(const QString &target, const OutputOptions &options, int mode, const QList<QVariantMap> &rows,
                      QString *error)
{
    // The sheet is named after the listing mode's file title.
    return writeRows(target, options, ListingModeOf(mode).fileTitle, ListingCsvCaptions(), rows,
                     [](const QVariantMap &row) {
                         // A null quantity becomes an empty text cell rather than 0, so it stays
                         // blank in the sheet instead of showing a zero.
                         const QVariant quantity = row.value(QStringLiteral("PRO_QTY"));
                         // Eight cells in the order of ListingCsvCaptions(): codes, names and
                         // times as text, the date as a date cell.
                         return QList<SheetCell>{SheetCell::ofText(text(row, "INV_NO")),
                                                 SheetCell::ofDateText(text(row, "INV_DATE")),
                                                 SheetCell::ofText(text(row, "INV_TIME")),
                                                 SheetCell::ofText(text(row, "PRO_NO")),
                                                 SheetCell::ofText(text(row, "PRO_NAME")),
                                                 SheetCell::ofText(text(row, "PRO_GROUP")),
                                                 quantity.isNull() ? SheetCell::ofText({}) : SheetCell::ofNumber(quantity.toDouble()),
                                                 SheetCell::ofText(text(row, "PRO_UNIT"))};
                     },
                     error);
}

bool WriteProductXlsx(const QString &target, const OutputOptions &options, const QList<QVariantMap> &rows, QString *error)
{
    return writeRows(target, options, QStringLiteral("สินค้า"), ProductCsvCaptions(), rows,
                     [](const QVariantMap &row) {
                         // The stock on hand is always a number cell; a missing value reads as 0,
                         // unlike the listing's quantity, which stays blank.
                         return QList<SheetCell>{SheetCell::ofText(text(row, "PRO_NO")), SheetCell::ofText(text(row, "PRO_NAME")),
                                                 SheetCell::ofText(text(row, "PRO_GROUP")),
                                                 SheetCell::ofNumber(row.value(QStringLiteral("M_PRO_TOTAL")).toDouble()),
                                                 SheetCell::ofText(text(row, "PRO_UNIT"))};
                     },
                     error);
}
