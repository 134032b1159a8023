#pragma once

#include "report/report_model.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The printed layouts of the movement analyses and the project requisitions.

// "วิเคราะห์การนำเข้า - จำหน่ายสินค้า": the company name, the page number, and per product its
// running number, code, name, stock flag and the posted in, out and balance (ReadSummaryAnalysis).
Report SummaryAnalysisReport(const QList<QVariantMap> &rows, const QString &companyName);

// The per-item analysis and the party history: the title, then per line the first column (the
// product code, or the party name), product name, document number, date, quantity and unit; the
// summary "รวม" with the quantity total only when one product or party is listed.
struct LineHistoryPrint
{
    QString title;
    QString firstHeading;
    QString firstColumn; // PRO_NO or CUST_NAME
    QList<QVariantMap> rows;
    double total = 0;
    bool showTotal = false;
};
Report LineHistoryReport(const LineHistoryPrint &print);

// "รายการเบิกเพื่อใช้ในโครงการ" of one project: document number, date and quantity per line; each
// page's footer carries the quantity of the pages so far (RUNNING_QTY of its last row).
Report ProjectRequisitionReport(const QList<QVariantMap> &rows, const QString &projectNumber,
                                const QString &projectName);
