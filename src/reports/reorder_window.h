#pragma once

#include "charts/chart_spec.h"
#include "purchasing/reorder_orders.h"
#include "reports/product_lists.h"
#include "reports/report_window.h"

class ChartPanel;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QTableWidget;

// The reorder list window: lists and prints the products whose stock on hand (with what is on
// order, unless the user chooses the stock on hand alone) is down to their reorder point, each
// ticked for ordering with its supplier and suggested quantity, which the user may change;
// "สร้างใบสั่งซื้อ" makes one purchase order per supplier of the ticked rows. A chart under the list
// shows each ticked product's stock on hand plus what is on order against its reorder point.
// The posted sums are read once when the window is created.
class TPoint : public ReportWindow
{
    Q_OBJECT
public:
    explicit TPoint(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral(" รายงานสินค้าถึงจุดสั่งซื้อ"); }

    // The list's columns.
    enum Column { TickColumn, CodeColumn, NameColumn, PointColumn, OnHandColumn, OnOrderColumn, SupplierColumn, QuantityColumn };

    QButtonGroup *sortChoice() const { return m_sort; } // 0 code, 1 name
    // 0: stock on hand plus what is on order against the reorder point; 1: the stock on hand alone.
    QButtonGroup *ruleChoice() const { return m_rule; }
    QPushButton *reportButton() const { return m_report; }
    QPushButton *makeOrdersButton() const { return m_makeOrders; }
    ChartPanel *chart() const { return m_chart; }
    // The list: a sheet of the products to order, one row each.
    QTableWidget *grid() const { return m_grid; }
    // The supplier box of a row (its first item is the empty choice).
    QComboBox *supplierBox(int row) const;
    // The list the last "&รายงาน" printed.
    const ReorderList &lastList() const { return m_list; }
    // The lines the ticked rows would order, as they stand in the list.
    QList<SuggestedLine> tickedLines() const;
    // The chart of the ticked rows.
    ChartSpec chartSpec() const;

    void MakeOrdersClick();

private:
    void ReportClick();
    bool readList();
    void showSuggestions();

    QButtonGroup *m_sort = nullptr;
    QButtonGroup *m_rule = nullptr;
    QPushButton *m_report = nullptr;
    QPushButton *m_makeOrders = nullptr;
    ChartPanel *m_chart = nullptr;
    QTableWidget *m_grid = nullptr;
    PostedSumsLookup m_sums;
    ReorderList m_list;
    QList<SuggestedLine> m_suggested;
    QList<SupplierChoice> m_suppliers;
    bool m_filling = false;
};
