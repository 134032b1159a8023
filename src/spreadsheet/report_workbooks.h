#pragma once

#include "common/atomic_file.h"

#include <QList>
#include <QVariantMap>

// The reports' exports as XLSX workbooks: the columns of their CSV files, headed by the same
// captions, one row per row of the report, with numbers as numbers and dates as dates.

// The goods-in (mode 1) or goods-out (2) listing.
bool WriteListingXlsx(const QString &target, const OutputOptions &options, int mode, const QList<QVariantMap> &rows,
                      QString *error);
// The product list with the stock on hand.
bool WriteProductXlsx(const QString &target, const OutputOptions &options, const QList<QVariantMap> &rows, QString *error);
