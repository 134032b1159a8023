/*
 * Shows one product's stock card for a chosen period. The constructor builds the filter bar,
 * result list, chart and balance labels, then runs FormCreate once to seed the current month and
 * the product codes. The process button sets m_processed and runs process(), which reads the card
 * through m_card and shows its rows, balances and chart. Choosing another product runs it again
 * only after that first press. process() stores the date texts, result and chart that printData()
 * later hands to view, print and detail; FormClose drops the work table and releases the query.
 */
#include "reports/stock_card.h"

#include "charts/chart_panel.h"
#include "common/dates.h"
#include "common/number_format.h"
#include "printing/layout_elements.h"
#include "reports/report_queries.h"
#include "reports/stock_card_layouts.h"
#include "ui/date_picker.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

QString Money(double value)
{
    return FormatMask(value, QLatin1String(kMoneyMask));
}

} // namespace

TStock_Card::TStock_Card(QWidget *parent) : ReportWindow(QStringLiteral("TStock_Card"), caption(), parent)
{
    m_start = addDatePicker(0, QStringLiteral("เริ่มต้น"));
    m_end = addDatePicker(0, QStringLiteral("สิ้นสุด"));
    m_product = addComboBox(0, QStringLiteral("รหัสสินค้า"));
    m_process = addButton(0, QStringLiteral("ประมวลผล"));
    setProcessButton(m_process);
    addStretch(0);
    m_view = addButton(0, QStringLiteral("ดู"));
    m_print = addButton(0, QStringLiteral("พิมพ์"));
    m_detail = addButton(0, QStringLiteral("พิมพ์ รายละเอียด"));
    // Limits the detail button to its caption's width plus 12 pixels.
    m_detail->setMaximumWidth(m_detail->fontMetrics().horizontalAdvance(m_detail->text()) + 12);
    QPushButton *close = addButton(0, QStringLiteral("เลิก"));

    setColumns({{QStringLiteral("เลขใบสำคัญ"), QStringLiteral("INV_NO")},
                {QStringLiteral("วันที่"), QStringLiteral("INV_DATE")},
                {QStringLiteral("วันครบชำระ"), QStringLiteral("DUE_DATE"), {}, true},
                {QStringLiteral("ลูกค้า"), QStringLiteral("CUST_NO"), {}, true},
                {QStringLiteral("ชื่อ"), QStringLiteral("CUST_NAME")},
                {QStringLiteral("รหัสสินค้า"), QStringLiteral("PRO_NO")},
                {QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME")},
                {QStringLiteral("จำนวน"), QStringLiteral("PRO_QTY"), QLatin1String(kQuantityMask)},
                {QStringLiteral("เป็นเงิน"), QStringLiteral("PRICE"), QLatin1String(kQuantityMask)}});
    m_chart = new ChartPanel(this);
    addBelowList(m_chart);
    // Labels come in pairs: a caption, then the value label that showBalances() writes.
    addStatusLabel()->setText(QStringLiteral("ยอดยกมา"));
    m_broughtForward = addStatusLabel();
    addStatusLabel()->setText(QStringLiteral("ยอดคงเหลือ"));
    m_closing = addStatusLabel();
    addStatusLabel()->setText(QStringLiteral("ค้างรับ"));
    m_onOrder = addStatusLabel();

    connect(m_start, &DatePicker::chosen, this, &TStock_Card::StartPickerChosen);
    connect(m_start, &DatePicker::doubleClicked, this, &TStock_Card::StartPickerChosen);
    connect(m_process, &QPushButton::clicked, this, &TStock_Card::ProcessClick);
    connect(m_product, &QComboBox::activated, this, &TStock_Card::ProductBoxChosen);
    // An invalid index gives row -1, which ListClick's bounds check rejects.
    connect(list(), &QTableView::clicked, this, [this](const QModelIndex &index) { ListClick(index.row()); });
    connect(m_view, &QPushButton::clicked, this, &TStock_Card::ViewClick);
    connect(m_print, &QPushButton::clicked, this, &TStock_Card::PrintClick);
    connect(m_detail, &QPushButton::clicked, this, &TStock_Card::DetailClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    FormCreate();
    setFixedSize(960, 680);
}

TStock_Card::~TStock_Card() = default;

void TStock_Card::FormCreate()
{
    const QDate today = QDate::currentDate();
    // The date texts are Buddhist era: the Gregorian year plus 543, so 2024 is passed as 2567.
    const int year = today.year() + 543;
    m_start->setDate(TextToDate(MonthStartText(today.month(), year)));
    m_end->setDate(TextToDate(MonthEndText(today.month(), year)));
    // Shows the zero balances of the still-empty result.
    showBalances();
    // An empty first item means no product is chosen until the codes below are added and index 0
    // is selected again.
    m_product->addItem(QString());
    // Without a connection m_card stays null, and process() then shows an empty card.
    if (!connected())
        return;
    m_card = std::make_unique<StockCardQuery>(database());
    runQuery([this](QSqlDatabase db, QString *error) {
        QStringList codes;
        // If either read fails, the box keeps only its empty item and m_pack stays empty.
        if (!StockCardQuery::productCodes(db, &codes, error) || !ReadSettingsRow(db, &m_settings, error))
            return false;
        m_product->addItems(codes);
        m_pack = RowText(m_settings, "PACK");
        return true;
    });
    m_product->setCurrentIndex(0);
}

void TStock_Card::StartPickerChosen()
{
    const QDate start = m_start->date();
    // Moves the end to the last day of the start's month; a start of 15 March gives 31 March.
    m_end->setDate(TextToDate(MonthEndText(start.month(), start.year() + 543)));
}

void TStock_Card::ProcessClick()
{
    m_processed = true;
    process();
}

void TStock_Card::ProductBoxChosen()
{
    if (m_processed)
        process();
}

void TStock_Card::process()
{
    // Captured here so printing uses the period of the rows on screen, even if the pickers change
    // later.
    m_startText = m_start->text();
    m_endText = m_end->text();
    // Cleared first so a missing query or a failed run leaves an empty card with zero balances.
    m_result = StockCardResult();
    showBalances();
    if (m_card) {
        const StockCardRequest request{m_product->currentText(), m_startText, m_endText};
        if (!runQuery([&](QSqlDatabase, QString *error) { return m_card->process(request, &m_result, error); }))
            m_result = StockCardResult();
    }
    showRows(m_result.rows);
    showBalances();
    // Drawn once the rows show; a card without a product has no balance to draw.
    m_chartSpec = m_product->currentText().trimmed().isEmpty() ? ChartSpec() : StockCardChart(m_result, m_startText, m_endText);
    m_chart->showLater(m_chartSpec);
}

void TStock_Card::showBalances()
{
    m_broughtForward->setText(Money(m_result.openingBalance()));
    m_closing->setText(Money(m_result.closingBalance()));
    m_onOrder->setText(Money(m_result.onOrder));
}

void TStock_Card::ListClick(int row)
{
    // Only copies the row's product code into the box's text; it does not run the card again.
    if (row >= 0 && row < m_result.rows.size())
        m_product->setEditText(RowText(m_result.rows.at(row), "PRO_NO"));
}

StockCardPrint TStock_Card::printData() const
{
    // The opening balance is used twice: as the printed value, and as the base of the running
    // MBALANCE column.
    return {m_settings, m_startText, m_endText, m_result.openingBalance(),
            WithCardColumns(m_result.rows, m_result.openingBalance(), m_pack), m_result.onOrder, m_chartSpec};
}

void TStock_Card::ViewClick()
{
    if (hasReportRows(int(m_result.rows.size())))
        previewReport(StockCardReport(printData()));
}

void TStock_Card::PrintClick()
{
    if (hasReportRows(int(m_result.rows.size())))
        printReport(StockCardReport(printData()));
}

void TStock_Card::DetailClick()
{
    // Checks the rows itself rather than through hasReportRows.
    if (!m_result.rows.isEmpty())
        previewReport(StockCardDetailReport(printData()));
}

void TStock_Card::FormClose()
{
    // Passing nullptr ignores any error from the drop; the query object is released either way.
    if (m_card)
        m_card->dropWorkTable(nullptr);
    m_card.reset();
}
