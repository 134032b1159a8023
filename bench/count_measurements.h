#pragma once

#include "bench_table.h"
#include "engine/connection.h"

#include <QList>

// The stock count's figures on the data folder of connection: starting a count of every product,
// its differences, one entry while another connection saves entries, and the post. The bench's
// counts and the documents their posts made are taken away again.
bool MeasureStockCount(const Connection &connection, int repeat, QList<BenchRow> *rows, QString *error);
