#pragma once

#include "bench_table.h"
#include "engine/connection.h"

#include <QList>

// Tills posting 20-line goods-out documents, each on a connection and products of its own: the time
// a document takes when one till posts and when four post at once (documents per second of the four
// together against one). On a server only: the file has one writer at a time. The documents are
// taken away again and their products' totals recomputed (not timed).
bool MeasureTills(const Connection &connection, int repeat, QList<BenchRow> *rows, QString *error);
