#pragma once

#include "reports/register_listings.h"

#include "report/report_model.h"

#include <QList>
#include <QVariantMap>

// "ทะเบียนสินค้า": running number, code, name, stock on hand, unit and group of each product
// (SearchProducts' rows), the stock on hand of all of them in the summary.
Report ProductRegisterReport(const QList<QVariantMap> &rows);

// The supplier, requisitioner or employee listing: running number, code and name, and under them
// the address line (ReadRegisterListing's rows).
Report RegisterListingReport(RegisterListing listing, const QList<QVariantMap> &rows);
QString RegisterListingTitle(RegisterListing listing);
