#pragma once

#include "bench_table.h"

#include "engine/connection.h"

// The report windows' data work on a shop-size copy: the stock card of a month for a typical and
// the busiest product, a month's goods-in and goods-out listings, the reorder and expiry lists, the
// summary analysis and the product listing, each beside the engine's own reads it cannot do
// without.
bool MeasureReports(const Connection &connection, const QString &typical, const QString &busiest, int repeat,
                    QList<BenchRow> *rows, QString *error);
