#pragma once

#include "bench_table.h"

#include <QList>
#include <QString>

class Connection;

// What the audit trail costs: a line saved with its header totals and a 20-line document posted,
// each beside the same write without the trail (the ratio is the trail's share), and the window's
// filters over 100,000 rows of the trail (made once) beside the bare query of the same rows.
bool MeasureAuditTrail(Connection &connection, int repeat, QList<BenchRow> *rows, QString *error);
