#pragma once

#include "common/atomic_file.h"
#include "common/win874.h"

#include <QString>

// Where a CSV export goes: the fixed file of a report window in the data folder (OutputName::Own:
// never written through a link planted there), or a name the user gave on the command line
// (OutputName::Given: "-" is the standard output, a device or FIFO is written into).
struct CsvTarget
{
    QString fileName;
    OutputName name = OutputName::Own;
};

// Writes the export (the bytes of a Windows874Csv and what it could not hold) whole: a failure leaves an older file as it was and says why in *error, in
// Thai ("Export ข้อมูล TO : <shownName> ไม่สำเร็จ" and the reason). A new file is no more open than
// the data of the folder in use (it holds the documents). When the code page could not hold every
// character of the rows, the file is written all the same and *warning says how many rows and which
// columns hold a '?' instead; otherwise *warning is left empty.
bool WriteCsvExport(const CsvTarget &target, const QByteArray &csv, const Windows874Losses &losses,
                    const QString &shownName, QString *warning, QString *error);

// The message of a finished export: done, and the warning on a paragraph of its own when there is one.
QString ExportDoneText(const QString &done, const QString &warning);
