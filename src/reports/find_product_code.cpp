/*
 * A product register window that searches in one of six ways and sorts by name or code. runSearch
 * passes the search kind, the text and the sort to SearchProducts along with m_sums, which is
 * loaded once at construction, and keeps the result in m_rows. A click on a cell copies that
 * product's name, group or code into the text box. A double click searches by that product's name.
 * Print and export use rows(), so they carry exactly what is listed.
 */
#include "reports/find_product_code.h"

#include "common/shared_state.h"
#include "reports/register_listing_layouts.h"
#include "reports/report_queries.h"
#include "ui/dialogs.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// These indices follow the order given to setColumns: code 0, name 1, stock 2, unit 3, group 4.
constexpr int kNameColumn = 1;
constexpr int kGroupColumn = 4;

} // namespace

Tfind_product_code::Tfind_product_code(QWidget *parent)
    : ReportWindow(QStringLiteral("Tfind_product_code"), caption(), parent)
{
    m_print = addButton(0, QStringLiteral("พิมพ์"));
    m_export = addButton(0, QStringLiteral("Export ข้อมูล"));
    QPushButton *close = addButton(0, QStringLiteral("เลิก"));
    addStretch(0);
    m_search = addChoice(1, QStringLiteral(" ค้นหาโดย "),
                         {QStringLiteral("1. ชื่อ"), QStringLiteral("2. ส่วนของชื่อ"), QStringLiteral("3. รหัส"),
                          QStringLiteral("4. ส่วนของรหัส"), QStringLiteral("5. กลุ่ม"), QStringLiteral("6. ทั้งหมด")},
                         0);
    m_sort = addChoice(1, QStringLiteral(" จัด เรียงโดย  "), {QStringLiteral("ชื่อ"), QStringLiteral("รหัส")}, 0);
    addStretch(1);
    // The prompt starts at the name search, which matches the default choice 0.
    m_prompt = addLabel(2, ProductSearchPrompt(ProductSearch::Name));
    m_text = addTextBox(2);
    addStretch(2);
    const QString mask = QStringLiteral("###,###,##0.00");
    setColumns({{QStringLiteral("รหัสสินค้า"), QStringLiteral("PRO_NO")},
                {QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME")},
                {QStringLiteral("จำนวนคงเหลือ"), QStringLiteral("M_PRO_TOTAL"), mask},
                {QStringLiteral("หน่วยนับ"), QStringLiteral("PRO_UNIT")},
                {QStringLiteral("กลุ่ม"), QStringLiteral("PRO_GROUP")}});
    connect(m_text, &QLineEdit::returnPressed, this, &Tfind_product_code::runSearch);
    // A change of search kind first updates the prompt and then searches. Enter in the text box,
    // or a change of sort, searches with the current kind.
    connect(m_search, &QButtonGroup::idClicked, this, &Tfind_product_code::SearchChoiceClick);
    connect(m_sort, &QButtonGroup::idClicked, this, &Tfind_product_code::runSearch);
    connect(list(), &QTableView::clicked, this,
            [this](const QModelIndex &index) { ListCellClick(index.row(), index.column()); });
    connect(list(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) { ListDoubleClick(index.row()); });
    connect(m_print, &QPushButton::clicked, this, &Tfind_product_code::PrintClick);
    connect(m_export, &QPushButton::clicked, this, &Tfind_product_code::ExportClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Print and export stay disabled until a search lists at least one product.
    m_print->setEnabled(false);
    m_export->setEnabled(false);
    m_text->setFocus();
    resize(820, 540);
    move(0, 0); // near the top-left corner of the main window's client area
    placeAtTopLeftOnActivation();
    // The sums of the products whose code no totals row carries as it is, read once.
    runQuery([this](QSqlDatabase db, QString *error) { return m_sums.load(db, error); });
}

void Tfind_product_code::runSearch()
{
    // A checkedId() of -1, when no button is checked, is treated as choice 0, the name search.
    const ProductSearch search = ProductSearch(std::max(0, m_search->checkedId()));
    const ProductSort sort = m_sort->checkedId() == 1 ? ProductSort::Code : ProductSort::Name;
    const QString text = m_text->text();
    // A failed query clears the rows, so print and export are disabled below.
    if (!runQuery([&](QSqlDatabase db, QString *error) { return SearchProducts(db, m_sums, search, text, sort, &m_rows, error); }))
        m_rows.clear();
    showRows(m_rows, ProductListColumns(ProductListDetail::Listed));
    setWindowTitle(QStringLiteral(" ค้นหา่ "));
    m_print->setEnabled(!m_rows.isEmpty());
    m_export->setEnabled(!m_rows.isEmpty());
}

void Tfind_product_code::SearchChoiceClick()
{
    m_prompt->setText(ProductSearchPrompt(ProductSearch(std::max(0, m_search->checkedId()))));
    runSearch();
}

void Tfind_product_code::ListCellClick(int row, int column)
{
    // Guards against a click outside the listed rows, such as an index from a stale model.
    if (row < 0 || row >= m_rows.size())
        return;
    const ProductListRow &listed = m_rows.at(row);
    // Column 1 gives the name and column 4 the group; any other column (code, stock or unit) gives
    // the code.
    m_text->setText((column == kNameColumn ? listed.name : column == kGroupColumn ? listed.group : listed.code).toString());
    m_text->setFocus();
}

void Tfind_product_code::ListDoubleClick(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The search reruns with the search kind currently chosen; the choice is not switched to name.
    m_text->setText(m_rows.at(row).name.toString());
    runSearch();
}

void Tfind_product_code::PrintClick()
{
    if (hasReportRows(int(m_rows.size())))
        previewReport(ProductRegisterReport(rows()));
}

void Tfind_product_code::ExportClick()
{
    // The file has a fixed name in the data folder and is written as OutputName::Own.
    const CsvTarget target{Shared().DataFolder + ProductCsvFileName(), OutputName::Own};
    QString warning, error;
    if (WriteProductCsv(target, rows(), &warning, &error))
        Dialogs().message(this, ExportDoneText(ProductExportedMessage(), warning));
    else
        Dialogs().error(this, error);
}
