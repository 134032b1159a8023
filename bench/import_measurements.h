#pragma once

#include "bench_table.h"

#include <QList>
#include <QString>

class Connection;

// The spreadsheet import at shop scale: 20,000 products from a CSV file (into an empty data folder
// on the file engine; on a server, new codes into the shop's copy, taken out again after each
// sample) and 20,000 rows of opening stock as one goods-in document (taken out again after each
// sample), each beside the bare insert of as many rows in one transaction. folder is the shop's
// copy, which the shared settings name; they name it again on return.
bool MeasureImports(const QString &folder, const Connection &connection, int repeat, QList<BenchRow> *rows,
                    QString *error);
