/*
 * Runs the summary analysis window. Process, or a click on the sort choice, reads every product's
 * posted in and out totals into m_rows, shows them in the list and redraws the chart of the
 * products that moved most. Report prints those same rows with the settings row's OF_NAME and the
 * same chart appended. m_rows is the state the two paths share: runSummary fills it, or empties it
 * when the read fails, and ReportClick uses whatever the last run left there.
 */
#include "reports/ravg_in_out.h"

#include "charts/chart_panel.h"
#include "reports/analysis_layouts.h"
#include "reports/movement_analysis.h"
#include "reports/report_queries.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QTableWidget>

TRavg_in_out::TRavg_in_out(QWidget *parent) : ReportWindow(QStringLiteral("TRavg_in_out"), caption(), parent)
{
    m_process = addButton(0, QStringLiteral("&ประมวลผล"));
    setProcessButton(m_process);
    m_report = addButton(0, QStringLiteral("&รายงาน"));
    // Button ids follow the item order: 0 sorts by name (the default), 1 by code.
    m_sort = addChoice(0, QStringLiteral("  เรียงลำดับโดย  "), {QStringLiteral("ชื่อ"), QStringLiteral("รหัส")}, 0);
    QPushButton *close = addButton(0, QStringLiteral("เ&ลิก"));
    addStretch(0);
    const QString mask = QStringLiteral("###,###,##0.00");
    setColumns({{QStringLiteral("รหัส"), QStringLiteral("PRO_NO")},
                {QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME")},
                {QStringLiteral("ตัดสต๊อค"), QStringLiteral("CUT_STOCK")},
                {QStringLiteral("นำเข้า"), QStringLiteral("IN"), mask},
                {QStringLiteral("จำหน่าย"), QStringLiteral("OUT"), mask},
                {QStringLiteral("คงเหลือ"), QStringLiteral("BALANCE"), mask}});
    m_chart = new ChartPanel(this);
    addBelowList(m_chart);
    connect(m_process, &QPushButton::clicked, this, &TRavg_in_out::runSummary);
    // Changing the sort runs the whole read again rather than reordering m_rows, because
    // ReadSummaryAnalysis takes the sort and the order comes from the query.
    connect(m_sort, &QButtonGroup::idClicked, this, &TRavg_in_out::runSummary);
    connect(m_report, &QPushButton::clicked, this, &TRavg_in_out::ReportClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(860, 680);
    move(0, 0); // the top-left corner of the main window's client area
}

void TRavg_in_out::runSummary()
{
    // Any id other than 1 sorts by name, including -1, which QButtonGroup gives when no button is
    // checked.
    const SummarySort sort = m_sort->checkedId() == 1 ? SummarySort::Code : SummarySort::Name;
    // A failed read leaves no stale rows behind for the list, the chart or a later report.
    if (!runQuery([&](QSqlDatabase db, QString *error) { return ReadSummaryAnalysis(db, sort, &m_rows, error); }))
        m_rows.clear();
    showRows(m_rows, SummaryRowColumns());
    if (!m_rows.isEmpty())
        list()->selectRow(0);
    // Drawn once the rows show.
    m_chart->showLater(m_rows.isEmpty() ? ChartSpec() : TopMovementChart(m_rows));
}

void TRavg_in_out::ReportClick()
{
    // Nothing is read again here, so the printout matches what the list last showed.
    if (!hasReportRows(int(m_rows.size())))
        return;
    QVariantMap settings;
    // If the settings row cannot be read, no report is shown.
    if (!runQuery([&](QSqlDatabase db, QString *error) { return ReadSettingsRow(db, &settings, error); }))
        return;
    Report report = SummaryAnalysisReport(rows(), RowText(settings, "OF_NAME"));
    AppendChart(report, TopMovementChart(m_rows));
    previewReport(report);
}
