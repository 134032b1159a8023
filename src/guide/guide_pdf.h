#pragma once

#include "report/page_model.h"

#include <QString>

// The whole guide as one document of the page model, every page of the contents in order, each
// starting on a new sheet: headings, paragraphs broken into lines where Thai words end, list
// items, and the pictures, in the program's font. Painted through the report painter, so the PDF's
// text layer holds the guide's Thai text exactly and can be searched and copied. False with the
// Thai message naming a missing page.
bool LayOutGuide(const QString &helpFolder, ReportDocument *document, QString *error);

// The guide as PDF written whole to target ("-" is standard output).
bool WriteGuidePdf(const QString &helpFolder, const QString &target, QString *error);
