#pragma once

#include "report/report_preview.h"

#include <QApplication>
#include <QList>

// The print previews open on the screen, in the order Qt lists its windows.
inline QList<ReportPreview *> OpenPreviews()
{
    QList<ReportPreview *> previews;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<ReportPreview *>(widget))
            previews.append(preview);
    }
    return previews;
}
