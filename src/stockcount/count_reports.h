#pragma once

#include "common/atomic_file.h"
#include "report/report_model.h"
#include "stockcount/count_store.h"

#include <QByteArray>

struct Windows874Losses;

// The printed count sheet: per product of the scope, by group and code, its code, name, unit and
// group and an empty box for the counted quantity; the expected quantity only when asked for (a
// blind count is the default); optionally the product code as a Code 128 symbol, so that the sheet
// itself can be scanned. The page header names the count, its start and the page; the last page
// carries the counter's and the checker's signature lines.
struct CountSheetOptions
{
    bool expected = false;
    bool barcodes = false;
};
Report CountSheetReport(const CountInfo &count, const QList<CountRow> &rows, const CountSheetOptions &options);

// The differences: counted products with expected, counted, difference and its value at cost,
// then the products never counted (as the post would treat them), and the totals.
Report CountDifferencesReport(const CountInfo &count, const CountDifferences &differences, Uncounted uncounted);

// The same as a CSV file in the program's code page, one row per product.
QByteArray CountDifferencesCsv(const CountInfo &count, const CountDifferences &differences, Uncounted uncounted,
                               Windows874Losses *losses);

// The same as an XLSX workbook of one sheet, numbers as numbers, written whole to fileName.
bool WriteCountDifferencesXlsx(const QString &fileName, OutputName name, const CountInfo &count,
                               const CountDifferences &differences, Uncounted uncounted, QString *error);
