#pragma once

#include "reports/project_requisitions.h"
#include "reports/report_window.h"

class QComboBox;
class QPushButton;

// The project requisitions: the goods-out lines booked to the chosen project within a date range,
// listed and printed with the quantity of the pages so far in each page's footer. The mode comes
// from ProjectReportMode; "2" (requisitions for projects) is the one the menu sets.
class TrProject : public ReportWindow
{
    Q_OBJECT
public:
    explicit TrProject(QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    DatePicker *fromPicker() const { return m_from; }
    DatePicker *toPicker() const { return m_to; }
    QComboBox *projectBox() const { return m_project; }
    QPushButton *processButton() const { return m_process; }
    QPushButton *reportButton() const { return m_report; }
    const QList<QVariantMap> &rows() const { return m_rows; }
    const QString &projectNumber() const { return m_projectNumber; }

private:
    void FormActivate();
    void runRequisitions();
    void ReportClick();

    int m_mode = 0;
    DatePicker *m_from = nullptr;
    DatePicker *m_to = nullptr;
    QComboBox *m_project = nullptr;
    QPushButton *m_process = nullptr;
    QPushButton *m_report = nullptr;
    QList<QVariantMap> m_rows;
    QString m_projectNumber;
};
