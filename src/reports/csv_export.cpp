/*
 * Writes an export's CSV bytes in one piece, builds the Thai failure text on error, and reports
 * any characters the code page could not hold. ExportDoneText joins the done message and that
 * warning.
 */
#include "reports/csv_export.h"

#include "common/shared_state.h"
#include "engine/data_store.h"

bool WriteCsvExport(const CsvTarget &target, const QByteArray &csv, const Windows874Losses &losses,
                    const QString &shownName, QString *warning, QString *error)
{
    // The warning is cleared first, so a write with no losses always leaves it empty.
    if (warning)
        warning->clear();
    OutputOptions options;
    options.name = target.name;
    // The new file's access follows that of the database file in use.
    options.accessLike = DataAccessFile(Shared().DatabasePath);
    QString reason;
    if (!WriteFileWhole(target.fileName, csv, options, &reason)) {
        if (error)
            *error = QStringLiteral("Export ข้อมูล TO : %1 ไม่สำเร็จ\n%2").arg(shownName, reason);
        return false;
    }
    // The loss warning is only built after the write has succeeded.
    if (warning && losses.any())
        *warning = Windows874LossMessage(shownName, losses);
    return true;
}

QString ExportDoneText(const QString &done, const QString &warning)
{
    return warning.isEmpty() ? done : done + QStringLiteral("\n\n") + warning;
}
