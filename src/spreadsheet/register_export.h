#pragma once

#include "common/atomic_file.h"
#include "spreadsheet/import_columns.h"

#include <QSqlDatabase>

// Writes a register as an XLSX workbook in exactly the columns the import reads, headed as the
// import knows them, in the order of the codes: texts as texts (codes keep their leading zeros),
// numbers as numbers, dates as dates. An export read back by the import into an empty data folder
// gives the same register. Not for the opening stock, which is no register. rows gets the number
// of records written.
bool ExportRegister(QSqlDatabase db, ImportKind kind, const QString &target, const OutputOptions &options, int *rows,
                    QString *error);
