#pragma once

#include "spreadsheet/sheet_reader.h"

#include <memory>

// The rows of one sheet of an XLSX workbook, read through libzip and Qt's XML stream reader:
// shared and inline texts, numbers, booleans, dates stored as serial numbers (given as Buddhist-era
// date texts "dd/mm/yyyy") and the value a formula last gave. The sheet's XML is streamed.
// sheets gets the names of the workbook's sheets. nullptr with the failure when the workbook is
// damaged or has no such sheet.
std::unique_ptr<SheetRowSource> OpenXlsxSource(const QString &fileName, const QString &sheet, QStringList *sheets,
                                          SheetFailure *failure);

// The number of a cell as the sheet shows it in general form: whole numbers without a point or
// exponent (a 13-digit barcode stays as typed).
QString SheetNumberText(double value);
