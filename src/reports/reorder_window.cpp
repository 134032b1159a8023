#include "reports/reorder_window.h"

#include "db/on_order.h"
#include "reports/product_list_layouts.h"

#include <QButtonGroup>
#include <QPushButton>

TPoint::TPoint(QWidget *parent) : ReportWindow(QStringLiteral("TPoint"), caption(), parent)
{
    m_report = addButton(0, QStringLiteral("&รายงาน"));
    QPushButton *close = addButton(0, QStringLiteral("เ&ลิก"));
    addStretch(0);
    m_sort = addChoice(1, QStringLiteral("  จัดเรียงลำดับโดย  "),
                       {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า")}, 0);
    m_rule = addChoice(1, QStringLiteral("  นับยอด  "), {QStringLiteral("คงเหลือ + ค้างรับ"), QStringLiteral("คงเหลือ")}, 0);
    hideList();
    // The window is no wider than its bar would make it: wide enough for its caption.
    setMinimumWidth(captionWidth());
    connect(m_report, &QPushButton::clicked, this, &TPoint::ReportClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    runQuery([this](QSqlDatabase db, QString *error) { return m_sums.load(db, error); });
    move(0, 0); // near the top-left corner of the main window's client area
}

void TPoint::ReportClick()
{
    const ReorderSort sort = m_sort->checkedId() == 1 ? ReorderSort::Name : ReorderSort::Code;
    const bool netted = m_rule->checkedId() == 0;
    // What is on order is read at each report: orders are made and received while the window is open.
    QHash<QString, double> onOrder;
    if (!runQuery([&](QSqlDatabase db, QString *error) {
            return (!netted || OnOrderQuery(db).all(&onOrder, error))
                && ReadReorderList(db, m_sums, sort, &m_list, error, netted ? &onOrder : nullptr);
        }))
        return;
    // The register is checked, not the filtered list: no product below its point gives headings only.
    if (hasReportRows(m_list.productCount))
        previewReport(ReorderReport(m_list.rows, netted));
}
