/*
 * Shows a window listing one project's requisitions between two dates. The combo box offers the
 * projects' register names. Pressing process, or picking either date, looks up the chosen name's
 * number and reads the lines into m_rows. The report button appears only when rows came back, and
 * it previews the printed list with the number that was used.
 */
#include "reports/r_project.h"

#include "common/shared_state.h"
#include "reports/analysis_layouts.h"
#include "ui/date_picker.h"

#include <QComboBox>
#include <QPushButton>

TrProject::TrProject(QWidget *parent) : ReportWindow(QStringLiteral("TrProject"), QString(), parent)
{
    m_from = addDatePicker(0, QStringLiteral("ตั้งแต่วันที่"));
    m_to = addDatePicker(0, QStringLiteral("ถึงวันที่"));
    m_project = addComboBox(0, QStringLiteral("โครงการ"));
    m_project->setEditable(false);
    m_process = addButton(0, QStringLiteral("&ประมวลผล"));
    setProcessButton(m_process);
    m_report = addButton(0, QStringLiteral("รายงาน"));
    QPushButton *close = addButton(0, QStringLiteral("เ&ลิก"));
    addStretch(0);
    const QString mask = QStringLiteral("###,###,##0.00");
    setColumns({{QStringLiteral("เลขใบสำคัญ"), QStringLiteral("INV_NO")},
                {QStringLiteral("วันที่"), QStringLiteral("INV_DATE")},
                {QStringLiteral("รหัสโครงการ"), QStringLiteral("FOR_PROJ")},
                {QStringLiteral("รายการสินค้า"), QStringLiteral("PRO_NAME")},
                {QStringLiteral("จำนวน"), QStringLiteral("PRO_QTY"), mask},
                {QStringLiteral("หน่วยนับ"), QStringLiteral("PRO_UNIT"), QString(), true}});
    connect(m_process, &QPushButton::clicked, this, &TrProject::runRequisitions);
    connect(m_from, &DatePicker::chosen, this, &TrProject::runRequisitions);
    connect(m_to, &DatePicker::chosen, this, &TrProject::runRequisitions);
    connect(m_report, &QPushButton::clicked, this, &TrProject::ReportClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The combo box is filled here, in the constructor, and only when the shared report mode is 2.
    FormActivate();
    resize(760, 520);
    move(0, 0); // near the top-left corner of the main window's client area
}

void TrProject::FormActivate()
{
    m_mode = Shared().ProjectReportMode.toInt();
    // The report button stays hidden until a run returns rows.
    m_report->hide();
    if (m_mode != 2)
        return;
    setWindowTitle(ProjectCaption());
    QList<ProjectChoice> choices;
    runQuery([&](QSqlDatabase db, QString *error) { return ReadProjectChoices(db, &choices, error); });
    for (const ProjectChoice &choice : std::as_const(choices))
        m_project->addItem(choice.name);
    m_project->setCurrentIndex(choices.isEmpty() ? -1 : 0);
}

void TrProject::runRequisitions()
{
    m_rows.clear();
    const QString name = m_project->currentText();
    runQuery([&](QSqlDatabase db, QString *error) {
        // An empty choice names no project (and looks for a single blank).
        m_projectNumber.clear();
        // If the name lookup fails, the listing is not run. m_projectNumber is kept so that
        // ReportClick prints the number that was searched.
        return (name.isEmpty() || ProjectNumberOfName(db, name, &m_projectNumber, error))
               && RunProjectRequisitions(db, m_projectNumber, m_from->text(), m_to->text(), &m_rows, error);
    });
    showRows(m_rows);
    m_report->setVisible(!m_rows.isEmpty());
}

void TrProject::ReportClick()
{
    // The preview is gated on the row count of the last run.
    if (hasReportRows(int(m_rows.size())))
        previewReport(ProjectRequisitionReport(m_rows, m_projectNumber, m_project->currentText()));
}
