/*
 * Runs the reorder window. It lists the products under their reorder point with suggested purchase
 * quantities, and lets the user tick lines, edit quantities and choose suppliers. It draws a bar
 * chart of the ticked rows, prints the list, and makes purchase orders from the ticked lines. The
 * posted sums are loaded into m_sums once, when the window opens. Each report and each successful
 * order run calls readList, which reads the list, the suggestions and the suppliers again and
 * rebuilds the grid. Grid rows, m_suggested and m_list.rows are matched by index, and m_filling
 * stops the chart redrawing while cells are set.
 */
#include "reports/reorder_window.h"

#include "charts/chart_panel.h"
#include "common/dates.h"
#include "db/write_failure.h"
#include "documents/document_numbering.h"
#include "documents/stock_messages.h"
#include "reports/product_list_layouts.h"
#include "ui/dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>

#include <cmath>

namespace {

QString Figure(double value)
{
    // Two decimals with no thousands separator; for example, 1234.5 shows as "1234.50".
    return QString::number(value, 'f', 2);
}

QTableWidgetItem *ReadOnlyItem(const QString &text, bool number = false)
{
    auto *item = new QTableWidgetItem(text);
    // Clearing ItemIsEditable keeps the edit triggers set below from opening an editor on this
    // cell.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TPoint::TPoint(QWidget *parent) : ReportWindow(QStringLiteral("TPoint"), caption(), parent)
{
    m_report = addButton(0, QStringLiteral("&รายงาน"));
    m_makeOrders = addButton(0, QStringLiteral("สร้างใบสั่งซื้อ"));
    // It stays disabled until showSuggestions has at least one line to order.
    m_makeOrders->setEnabled(false);
    QPushButton *close = addButton(0, QStringLiteral("เ&ลิก"));
    addStretch(0);
    m_sort = addChoice(1, QStringLiteral("  จัดเรียงลำดับโดย  "),
                       {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า")}, 0);
    // Id 0 counts stock on hand plus stock on order, id 1 only stock on hand; readList and
    // ReportClick both test for 0.
    m_rule = addChoice(1, QStringLiteral("  นับยอด  "), {QStringLiteral("คงเหลือ + ค้างรับ"), QStringLiteral("คงเหลือ")}, 0);

    QTableWidget *grid = list();
    grid->setColumnCount(8);
    grid->setHorizontalHeaderLabels({QStringLiteral("สั่ง"), QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"),
                                     QStringLiteral("จุดสั่งซื้อ"), QStringLiteral("คงเหลือ"), QStringLiteral("ค้างรับ"),
                                     QStringLiteral("ผู้จำหน่าย"), QStringLiteral("จำนวนสั่ง")});
    // Typing starts an edit, but only the quantity items are editable; every other item comes from
    // ReadOnlyItem, and the tick is toggled through its check state.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    grid->setColumnWidth(TickColumn, 40);
    grid->setColumnWidth(NameColumn, 200);
    grid->setColumnWidth(SupplierColumn, 170);
    m_chart = new ChartPanel(this);
    addBelowList(m_chart);

    connect(m_report, &QPushButton::clicked, this, &TPoint::ReportClick);
    connect(m_makeOrders, &QPushButton::clicked, this, &TPoint::MakeOrdersClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A tick or a quantity changed: the chart follows the ticked rows.
    connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Ignored while the grid is being filled, and only a change in the tick column redraws the
        // chart.
        if (!m_filling && item->column() == TickColumn)
            m_chart->showLater(chartSpec());
    });
    // The sums are read once here; every readList reuses them for products without their own
    // totals row.
    runQuery([this](QSqlDatabase db, QString *error) { return m_sums.load(db, error); });
    // At least 900 wide, wider if the caption needs it.
    resize(std::max(900, captionWidth()), 600);
    move(0, 0); // near the top-left corner of the main window's client area
}

QComboBox *TPoint::supplierBox(int row) const
{
    // qobject_cast gives null when the cell holds no combo box.
    return qobject_cast<QComboBox *>(list()->cellWidget(row, SupplierColumn));
}

void TPoint::ReportClick()
{
    // The list is read again before printing, so the report shows current stock and orders, and
    // the grid is rebuilt too.
    if (!readList())
        return;
    // The register is checked, not the filtered list: no product below its point gives headings only.
    if (!hasReportRows(m_list.productCount))
        return;
    Report report = ReorderReport(m_list.rows, m_rule->checkedId() == 0);
    AppendChart(report, chartSpec());
    previewReport(report);
}

bool TPoint::readList()
{
    // Any id other than 1 sorts by code.
    const ReorderSort sort = m_sort->checkedId() == 1 ? ReorderSort::Name : ReorderSort::Code;
    const bool netted = m_rule->checkedId() == 0;
    // What is on order is read at each report, in the list's own statement: orders are made and
    // received while the window is open. Every row carries it, and the suggestions always take it
    // off, whichever rule lists the products.
    if (!runQuery([&](QSqlDatabase db, QString *error) {
            return ReadReorderList(db, m_sums, sort, netted ? ReorderRule::OnOrder : ReorderRule::Balance, &m_list, error)
                   && SuggestPurchaseOrders(db, m_list.rows, &m_suggested, error) && ReadSupplierChoices(db, &m_suppliers, error);
        })) {
        // On failure the grid is emptied too: showSuggestions then draws no rows, disables
        // ordering and clears the chart.
        m_list = ReorderList();
        m_suggested.clear();
        showSuggestions();
        return false;
    }
    showSuggestions();
    return true;
}

void TPoint::showSuggestions()
{
    m_filling = true;
    QTableWidget *grid = list();
    // Dropping to 0 rows first deletes every old item and cell widget, so no old tick or supplier
    // box survives into the new rows.
    grid->setRowCount(0);
    grid->setRowCount(int(m_suggested.size()));
    for (int row = 0; row < m_suggested.size(); ++row) {
        const SuggestedLine &line = m_suggested.at(row);
        // The figures come from the listed row at the same index; the suggestion supplies the
        // code, name, quantity and supplier.
        const QVariantMap &listed = m_list.rows.at(row);
        auto *tick = ReadOnlyItem(QString());
        tick->setFlags(tick->flags() | Qt::ItemIsUserCheckable);
        // Every suggested line starts ticked, so by default all of them are ordered.
        tick->setCheckState(Qt::Checked);
        grid->setItem(row, TickColumn, tick);
        grid->setItem(row, CodeColumn, ReadOnlyItem(line.product));
        grid->setItem(row, NameColumn, ReadOnlyItem(line.name));
        grid->setItem(row, PointColumn, ReadOnlyItem(Figure(listed.value(QStringLiteral("PRO_RORDER")).toDouble()), true));
        grid->setItem(row, OnHandColumn, ReadOnlyItem(Figure(listed.value(QStringLiteral("ON_HAND")).toDouble()), true));
        grid->setItem(row, OnOrderColumn,
                      ReadOnlyItem(Figure(listed.value(QStringLiteral("ON_ORDER")).toDouble()), true));
        // Shown rounded to a whole number, so 12.6 shows as "13". This item is editable.
        auto *quantity = new QTableWidgetItem(QString::number(line.quantity, 'f', 0));
        quantity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, QuantityColumn, quantity);
        auto *supplier = new QComboBox(grid);
        // The empty first entry means "no supplier".
        supplier->addItem(QString());
        for (const SupplierChoice &choice : std::as_const(m_suppliers))
            supplier->addItem(choice.code + QStringLiteral("  ") + choice.name, choice.code);
        // findData gives -1 when the suggested supplier is not among the choices, and max turns
        // that into the empty entry.
        supplier->setCurrentIndex(std::max(0, supplier->findData(line.supplier)));
        grid->setCellWidget(row, SupplierColumn, supplier);
    }
    m_filling = false;
    m_makeOrders->setEnabled(!m_suggested.isEmpty());
    // Drawn once the rows show.
    m_chart->showLater(chartSpec());
}

QList<SuggestedLine> TPoint::tickedLines() const
{
    QList<SuggestedLine> lines;
    QTableWidget *grid = list();
    // Bounded by both counts, so a grid and a suggestion list of different lengths are never
    // indexed past either end.
    for (int row = 0; row < grid->rowCount() && row < m_suggested.size(); ++row) {
        if (grid->item(row, TickColumn)->checkState() != Qt::Checked)
            continue;
        SuggestedLine line = m_suggested.at(row);
        bool ok = false;
        // Commas are removed, so "1,200" reads as 1200. Empty or unparsable text becomes -1, which
        // MakeOrdersClick rejects, as it does any negative number typed in.
        const double quantity = grid->item(row, QuantityColumn)->text().trimmed().remove(u',').toDouble(&ok);
        line.quantity = ok ? quantity : -1;
        // The empty entry's data is an invalid QVariant, which gives an empty code.
        line.supplier = supplierBox(row)->currentData().toString();
        lines.append(line);
    }
    return lines;
}

ChartSpec TPoint::chartSpec() const
{
    ChartSpec spec;
    spec.kind = ChartSpec::Kind::Bars;
    spec.title = QStringLiteral("คงเหลือ + ค้างรับ เทียบจุดสั่งซื้อ");
    // Each ticked row adds its code as a category, with one bar in each set.
    ChartSpec::BarSet stock{QStringLiteral("คงเหลือ + ค้างรับ"), {}};
    ChartSpec::BarSet point{QStringLiteral("จุดสั่งซื้อ"), {}};
    QTableWidget *grid = list();
    for (int row = 0; row < grid->rowCount() && row < m_list.rows.size(); ++row) {
        if (grid->item(row, TickColumn)->checkState() != Qt::Checked)
            continue;
        const QVariantMap &listed = m_list.rows.at(row);
        spec.categories.append(listed.value(QStringLiteral("PRO_NO")).toString());
        // The bar always adds what is on order, whichever counting rule is chosen, to match the
        // chart's title.
        stock.values.append(listed.value(QStringLiteral("ON_HAND")).toDouble()
                            + listed.value(QStringLiteral("ON_ORDER")).toDouble());
        point.values.append(listed.value(QStringLiteral("PRO_RORDER")).toDouble());
    }
    spec.sets = {stock, point};
    return spec;
}

void TPoint::MakeOrdersClick()
{
    const QList<SuggestedLine> lines = tickedLines();
    QStringList bad;
    for (const SuggestedLine &line : lines) {
        if (line.quantity < 0)
            bad.append(line.product);
    }
    // Nothing is ordered while any ticked line has a bad quantity; the message names the products
    // concerned.
    if (!bad.isEmpty()) {
        Dialogs().message(this, QStringLiteral("จำนวนสั่งไม่ถูกต้อง: %1").arg(bad.join(QStringLiteral(", "))));
        return;
    }
    MadeOrders made;
    // The lambda always reports success, so the outcome is judged from made afterwards.
    if (!runQuery([&](QSqlDatabase db, QString *) {
            // The orders are stamped with today's date and the current time to the second.
            made = MakePurchaseOrders(db, lines, DateToText(QDate::currentDate()),
                                      QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), FirstNumberDefault());
            return true;
        }))
        return;
    if (made.done()) {
        Dialogs().message(this, made.madeNotice());
        // What was ordered now counts as on order, so the list and suggestions are read again.
        readList(); // what was ordered is now on order
        return;
    }
    // A refusal that names no product is a write failure, and its database error is described with
    // a reason. Every other outcome shows the message made gives.
    if (made.status == MadeOrders::Status::Refused && made.product.isEmpty()) {
        const WriteFailure failure = DescribeWriteFailure(made.write.error, StockMessages::locked());
        Dialogs().error(this, WithReason(failure.thai, made.write.error));
        return;
    }
    Dialogs().message(this, made.message());
}
