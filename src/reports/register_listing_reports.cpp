/*
 * Reads one register listing through a data connection opened for it and previews the laid-out
 * report. Read failures are shown in an error box and return false.
 */
#include "reports/register_listing_reports.h"

#include "db/data_connection.h"
#include "engine/statistics.h"
#include "report/report_layout.h"
#include "report/report_preview.h"
#include "reports/register_listing_layouts.h"
#include "ui/dialogs.h"

bool RegisterListingPreview::show(QWidget *parent) const
{
    QString error;
    QList<QVariantMap> rows;
    {
        const std::unique_ptr<Connection> connection = OpenDataConnection(&error);
        if (!connection || !ReadRegisterListing(connection->database(), m_listing, &rows, &error)) {
            // A failed open and a failed read both report here, with the text they left in error.
            Dialogs().error(parent, error);
            return false;
        }
        RefreshPlannerStatisticsOnClose(connection->database(), nullptr);
    }
    // An empty register previews its title, headings and footer.
    ShowReportPreview(std::make_shared<const ReportDocument>(LayoutReport(RegisterListingReport(m_listing, rows))));
    return true;
}
