#pragma once

#include "reports/movement_analysis.h"
#include "reports/report_window.h"

class ChartPanel;
class QButtonGroup;
class QPushButton;

// The summary analysis: every product with its posted quantity received, issued and their
// difference, listed and printed, with the products that moved most drawn as bars under the list.
class TRavg_in_out : public ReportWindow
{
    Q_OBJECT
public:
    explicit TRavg_in_out(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral(" วิเคราะห์การนำเข้า - จำหน่ายสินค้า"); }

    QPushButton *processButton() const { return m_process; }
    QPushButton *reportButton() const { return m_report; }
    QButtonGroup *sortChoice() const { return m_sort; } // 0 name, 1 code
    // The rows listed, by column name.
    QList<QVariantMap> rows() const { return RowsAsMaps(m_rows, SummaryRowColumns()); }
    ChartPanel *chart() const { return m_chart; }

private:
    void runSummary();
    void ReportClick();

    QPushButton *m_process = nullptr;
    QPushButton *m_report = nullptr;
    QButtonGroup *m_sort = nullptr;
    ChartPanel *m_chart = nullptr;
    QList<SummaryRow> m_rows;
};
