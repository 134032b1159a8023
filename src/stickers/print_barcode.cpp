/*
 * Builds the sticker job window and drives it from choosing a product to previewing the printed
 * sheet. The left column holds the two barcode previews, the read-only code and name boxes and the
 * print options. The tabs hold a product search page and one positions page each for A4, A9 and
 * A10. A product is chosen by a list click, by Enter in the search box, or as the first row after
 * a read; each way fills the boxes and previews and ends in CodeBoxExit, which applies the
 * check-digit choice and stores the code in Shared(). A positions page's print request reaches
 * PrintClick, which builds a StickerRequest from the form and prints either the one product or,
 * after fillFromDocument, every run of a goods-in document.
 */
#include "stickers/print_barcode.h"

#include "common/shared_state.h"
#include "db/data_connection.h"
#include "report/report_preview.h"
#include "stickers/barcode_preview.h"
#include "stickers/sticker_job.h"
#include "stickers/sticker_positions_page.h"
#include "stickers/sticker_sheet.h"
#include "ui/dialogs.h"
#include "ui/window_without_data.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A sample for the two preview barcodes until a product is chosen.
const QString kSampleCode = QStringLiteral("885000000000");

// A framed group of radio choices; the group's ids are the choices' item numbers from 0.
QGroupBox *Choices(QWidget *parent, const QString &title, const QStringList &items, int checked,
                   QButtonGroup **group)
{
    // The group is parented to the box, so it is destroyed with it; because ids are item indexes,
    // checkedId() can be handed on as a choice number, as PrintClick and searchingByName do.
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QHBoxLayout(box);
    *group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), box);
        // Only the item at checked starts on; with checked outside the items none is on and
        // checkedId() gives -1.
        button->setChecked(i == checked);
        (*group)->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

QLineEdit *ReadOnlyBox(QWidget *parent)
{
    // Read-only, so the code and name change only through chooseProduct, showRuns,
    // ProductListClick and CodeBoxExit.
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

} // namespace

Tprint_barcode::Tprint_barcode(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tprint_barcode"));
    setWindowTitle(caption());
    buildForm();
    // The window's own connection; without it the window can do nothing and goes.
    QString error;
    // On failure m_connection stays null; fillFromDocument and readProducts test it before any
    // database use.
    m_connection = OpenDataConnection(&error);
    if (!m_connection)
        CloseWindowWithoutData(this, error);
    move(0, 0); // top-left corner of the main window's client area
}

Tprint_barcode::~Tprint_barcode() = default;

void Tprint_barcode::buildForm()
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildOptions());
    m_pages = new QTabWidget(this);
    m_pages->addTab(buildProductPage(), QStringLiteral("ข้อมูลสินค้า    "));
    m_a4 = new StickerPositionsPage(QStringLiteral("กระดาษหรือสติกเกอร์แผ่น ขนาด A4 "), 10, QStringLiteral("A4"), this);
    m_a9 = new StickerPositionsPage(QStringLiteral("ป้ายสติกเกอร์อเนกประสงค์ ขนาด A4 / A9"), 10, QStringLiteral("A9"), this);
    m_a10 = new StickerPositionsPage(QStringLiteral("ป้ายสติกเกอร์อเนกประสงค์ ขนาด A10"), 8, QStringLiteral("A10"), this);
    m_pages->addTab(m_a4, QStringLiteral("พิมพ์ขนาด A4 "));
    m_pages->addTab(m_a9, QStringLiteral("พิมพ์ขนาด A9 "));
    m_pages->addTab(m_a10, QStringLiteral("พิมพ์ขนาด A10"));
    layout->addWidget(m_pages, 1);
    // Each page's request carries the symbology chosen on that page; the init-capture copies the
    // structured binding into the lambda, which C++17 cannot capture directly.
    for (const auto &[page, sheet] : {std::pair{m_a4, StickerSheet::A4}, std::pair{m_a9, StickerSheet::A9},
                                      std::pair{m_a10, StickerSheet::A10}}) {
        connect(page, &StickerPositionsPage::printRequested, this,
                [this, sheet = sheet](Symbology symbology) { PrintClick(sheet, symbology); });
    }
}

QWidget *Tprint_barcode::buildOptions()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);

    auto *preview = new QGroupBox(column);
    auto *previewLayout = new QFormLayout(preview);
    m_eanPreview = new BarcodePreview(Symbology::Ean13, preview);
    m_code128Preview = new BarcodePreview(Symbology::Code128, preview);
    // Both previews show the sample until chooseProduct or showRuns sets a real code.
    m_eanPreview->setValue(kSampleCode);
    m_code128Preview->setValue(kSampleCode);
    previewLayout->addRow(new QLabel(QStringLiteral("Ean13"), preview));
    previewLayout->addRow(m_eanPreview);
    previewLayout->addRow(new QLabel(QStringLiteral("Code128"), preview));
    previewLayout->addRow(m_code128Preview);
    m_code = ReadOnlyBox(preview);
    m_name = ReadOnlyBox(preview);
    // The filter only watches this box for FocusOut, which runs CodeBoxExit.
    m_code->installEventFilter(this);
    previewLayout->addRow(QStringLiteral("รหัสสินค้า"), m_code);
    previewLayout->addRow(QStringLiteral("ชื่อสินค้า"), m_name);
    layout->addWidget(preview);

    // The choices start at: no check digit, no lines, no names, and the middle (index 1)
    // alignment.
    layout->addWidget(Choices(column, QStringLiteral(" กำหนดรหัสหลักที่ 13 อัตโนมัติ"),
                              {QStringLiteral("ไม่กำหนด"), QStringLiteral("กำหนด")}, 0, &m_checkDigit));
    auto *printed = new QHBoxLayout;
    const QStringList noYes = {QStringLiteral("ไม่พิมพ์"), QStringLiteral("พิมพ์")};
    printed->addWidget(Choices(column, QStringLiteral("  พิมพ์เส้น  "), noYes, 0, &m_lines));
    printed->addWidget(Choices(column, QStringLiteral("  พิมพ์ชื่อสินค้า  "), noYes, 0, &m_names));
    layout->addLayout(printed);
    layout->addWidget(Choices(column, QStringLiteral("  ตำแหน่งพิมพ์  "),
                              {QStringLiteral("ชิดซ้าย"), QStringLiteral("ตรงกลาง"), QStringLiteral("ชิดขวา")}, 1,
                              &m_alignment));

    auto *printer = new QGroupBox(QStringLiteral("  การตั้งค่าเครื่องพิมพ์  "), column);
    auto *printerLayout = new QFormLayout(printer);
    m_top = new QLineEdit(QStringLiteral("2"), printer);
    m_left = new QLineEdit(QStringLiteral("6"), printer);
    // The offsets stay text here; StickerOffsetProblem later rejects text that is not a number or
    // puts stickers off the sheet.
    for (QLineEdit *box : {m_top, m_left})
        box->setMaxLength(3);
    printerLayout->addRow(QStringLiteral("ระยะกั้นบน (Top)"), m_top);
    printerLayout->addRow(QStringLiteral("ระยะกั้นซ้าย (Left)"), m_left);
    layout->addWidget(printer);
    layout->addStretch();
    return column;
}

QWidget *Tprint_barcode::buildProductPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    // Searching starts by name (index 1), so the first read and the first Enter both work on
    // names.
    layout->addWidget(Choices(page, QStringLiteral("  ค้นหาโดย  "),
                              {QStringLiteral("รหัส"), QStringLiteral("ชื่อ")}, 1, &m_searchBy));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("ต้องการค้นหา"), page));
    m_search = new QLineEdit(page);
    m_search->installEventFilter(this);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);
    m_list = new QTableWidget(0, 2, page);
    m_list->setHorizontalHeaderLabels({QStringLiteral("รหัส"), QStringLiteral("ชื่อ")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 130);
    layout->addWidget(m_list, 1);
    // Only a change of the choice reads the list again in the other order.
    connect(m_searchBy, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            SearchByClick();
    });
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { ProductListClick(row); });
    return page;
}

StickerPositionsPage *Tprint_barcode::sheetPage(StickerSheet sheet) const
{
    // The Register sheet has no page of its own and falls to the A4 page.
    switch (sheet) {
    case StickerSheet::A9:
        return m_a9;
    case StickerSheet::A10:
        return m_a10;
    default:
        return m_a4;
    }
}

void Tprint_barcode::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormActivate runs on the first show only; later hide/show cycles keep the user's ticks and
    // choice.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

bool Tprint_barcode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed so it only searches and goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchKeyEnter();
            return true;
        }
    }
    // FocusOut is not consumed; the box still gets it after CodeBoxExit.
    if (watched == m_code && event->type() == QEvent::FocusOut)
        CodeBoxExit();
    return QWidget::eventFilter(watched, event);
}

void Tprint_barcode::FormActivate()
{
    m_pages->setCurrentIndex(0);
    // Every position on every sheet starts ticked, each time FormActivate runs.
    for (StickerPositionsPage *page : {m_a4, m_a9, m_a10})
        page->tickAll();
    // Because fillFromDocument sets m_document, calling it before the first show keeps its runs;
    // otherwise they would be replaced by the product list.
    if (!m_document.isEmpty())
        return; // the document's lines stay in the list
    readProducts();
    m_search->setFocus();
}

bool Tprint_barcode::fillFromDocument(const QString &number)
{
    // No connection: false without a message, as the window is already being closed.
    if (!m_connection)
        return false;
    QList<StickerRun> runs;
    QString error;
    if (!ReadDocumentStickers(m_connection->database(), number, &runs, &error)) {
        Dialogs().error(this, error);
        return false;
    }
    // With no runs m_document stays empty and the window stays in one-product mode.
    if (runs.isEmpty()) {
        Dialogs().message(this, QStringLiteral("ไม่พบรายการสินค้าของเอกสารรับเข้าเลขที่ %1").arg(number));
        return false;
    }
    // A non-empty m_document is what FormActivate, ProductListClick and PrintClick test for
    // document mode.
    m_document = number;
    m_runs = runs;
    setWindowTitle(caption() + QStringLiteral("  เอกสารเลขที่ ") + number);
    // Searching and choosing one product have no part in a document's stickers.
    for (QAbstractButton *button : m_searchBy->buttons())
        button->setEnabled(false);
    m_search->setEnabled(false);
    showRuns();
    return true;
}

void Tprint_barcode::showRuns()
{
    m_list->setColumnCount(3);
    m_list->setHorizontalHeaderLabels({QStringLiteral("รหัส"), QStringLiteral("ชื่อ"), QStringLiteral("จำนวนดวง")});
    // A third column holds each run's sticker count, right-aligned.
    m_list->setRowCount(int(m_runs.size()));
    for (int row = 0; row < m_runs.size(); ++row) {
        m_list->setItem(row, 0, new QTableWidgetItem(m_runs.at(row).code));
        m_list->setItem(row, 1, new QTableWidgetItem(m_runs.at(row).name));
        auto *count = new QTableWidgetItem(QString::number(m_runs.at(row).count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->setItem(row, 2, count);
    }
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->setColumnWidth(1, 220);
    // fillFromDocument calls this only with a non-empty list, so first() has an element.
    const StickerRun &first = m_runs.first();
    m_code->setText(first.code);
    m_name->setText(first.name);
    m_eanPreview->setValue(first.code);
    m_code128Preview->setValue(first.code);
}

bool Tprint_barcode::searchingByName() const
{
    return m_searchBy->checkedId() == 1;
}

void Tprint_barcode::readProducts()
{
    // Cleared first, so a failed read leaves an empty list instead of stale rows.
    m_products.clear();
    QString error;
    if (m_connection && !ReadStickerProducts(m_connection->database(), searchingByName(), &m_products, &error))
        Dialogs().error(this, error);
    showProducts();
    // The first row is chosen, so the code box and previews never show a product that is not in
    // the list.
    if (!m_products.isEmpty())
        chooseProduct(0);
}

void Tprint_barcode::showProducts()
{
    // setRowCount also drops rows left over from a longer earlier read.
    m_list->setRowCount(int(m_products.size()));
    for (int row = 0; row < m_products.size(); ++row) {
        m_list->setItem(row, 0, new QTableWidgetItem(m_products.at(row).code));
        m_list->setItem(row, 1, new QTableWidgetItem(m_products.at(row).name));
    }
}

void Tprint_barcode::SearchByClick()
{
    readProducts();
    m_search->setFocus();
}

void Tprint_barcode::SearchKeyEnter()
{
    const int found = FindProductStartingWith(m_products, m_search->text(), searchingByName());
    // No match keeps the highlighted row's product if there is one; otherwise nothing changes.
    if (found >= 0)
        chooseProduct(found);
    else if (m_list->currentRow() >= 0)
        chooseProduct(m_list->currentRow());
}

void Tprint_barcode::ProductListClick(int row)
{
    // In document mode a click only previews that run; all runs print whatever row is chosen.
    if (!m_document.isEmpty()) {
        // The row's product in the previews; every row is printed.
        if (row >= 0 && row < m_runs.size()) {
            m_code->setText(m_runs.at(row).code);
            m_name->setText(m_runs.at(row).name);
            m_eanPreview->setValue(m_runs.at(row).code);
            m_code128Preview->setValue(m_runs.at(row).code);
        }
        return;
    }
    if (row < 0 || row >= m_products.size())
        return;
    const StickerProduct &clicked = m_products.at(row);
    // The search box takes the clicked name or code, whichever the search is by.
    m_search->setText(searchingByName() ? clicked.name : clicked.code);
    // Two products of the same name or code: the first of them is chosen.
    const int first = FindProductEqualTo(m_products, m_search->text(), searchingByName());
    // For example, rows 3 and 7 both named Pen: clicking row 7 chooses row 3; if no equal text is
    // found, the clicked row is kept.
    chooseProduct(first >= 0 ? first : row);
}

void Tprint_barcode::chooseProduct(int index)
{
    // index must be a valid row; every caller checks it or takes it from a search.
    const StickerProduct &product = m_products.at(index);
    // Keeps the user's current column, or column 0 when none is current.
    m_list->setCurrentCell(index, m_list->currentColumn() < 0 ? 0 : m_list->currentColumn());
    m_code->setText(product.code);
    m_name->setText(product.name);
    m_eanPreview->setValue(product.code);
    m_code128Preview->setValue(product.code);
    // Ends here so the check-digit rule and Shared().StickerBarcode follow every choice.
    CodeBoxExit();
}

// The 13th digit rule, and the job's barcode follows the code box.
void Tprint_barcode::CodeBoxExit()
{
    // The EAN preview takes the code before the thirteenth digit is applied; the Code 128 preview
    // is not touched here.
    m_eanPreview->setValue(m_code->text());
    if (m_checkDigit->checkedId() == 1)
        m_code->setText(WithThirteenthDigit(m_code->text()));
    Shared().StickerBarcode = m_code->text();
}

void Tprint_barcode::PrintClick(StickerSheet sheet, Symbology symbology)
{
    StickerRequest request;
    request.sheet = sheet;
    request.symbology = symbology;
    request.code = m_code->text();
    request.name = m_name->text();
    request.topText = m_top->text();
    request.leftText = m_left->text();
    // checkedId() values go in as they stand: 0 or 1 for lines and names, 0 to 2 for alignment.
    request.printLines = m_lines->checkedId();
    request.printName = m_names->checkedId();
    request.alignment = m_alignment->checkedId();
    // Only the ticks on the page of the sheet being printed.
    request.printedSlots = sheetPage(sheet)->ticked();
    StickerProblem problem;
    // In document mode the runs supply each product; the layout alone decides whether the request
    // can print.
    if (!m_document.isEmpty()) {
        const std::shared_ptr<ReportDocument> document =
            LayOutDocumentStickers(request, m_runs, m_checkDigit->checkedId() == 1, &problem);
        if (!document) {
            Dialogs().message(this, problem.message);
            return;
        }
        ShowReportPreview(document);
        return;
    }
    // Only when the handover succeeds is the sheet laid out and previewed; on a problem the user
    // sees its message and nothing prints.
    if (!HandOverStickerJob(request, &problem)) {
        Dialogs().message(this, problem.message);
        return;
    }
    ShowReportPreview(LayOutStickerSheet(sheet, symbology));
}
