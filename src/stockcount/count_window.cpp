/*
 * The stock-count window lists the counts in a combo box and offers three tabs: starting a count
 * and printing its sheet, making entries, and showing, exporting and posting the differences. It
 * opens its own data connection and a CountStore on it. Each action takes the selected count from
 * m_list by the combo's index, calls the store, and on success reloads what changed. loadCounts
 * refills the combo and then calls CountChanged, which enables widgets by the count's state and
 * reloads its entries. A user above level 2 posts through the authority panel, which checks a
 * level 1 or 2 login and records the grant before posting.
 */
#include "stockcount/count_window.h"

#include "access/account_store.h"
#include "access/edit_authority.h"
#include "common/number_format.h"
#include "common/shared_state.h"
#include "db/data_connection.h"
#include "db/schema.h"
#include "report/report_layout.h"
#include "report/report_preview.h"
#include "reports/csv_export.h"
#include "stockcount/count_messages.h"
#include "stockcount/count_reports.h"
#include "ui/dialogs.h"
#include "ui/enter_moves_focus.h"
#include "ui/escape_key.h"
#include "ui/window_without_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The one place both grids format quantities, so entries, totals, expected and counted values all
// look alike.
QString quantityText(double value)
{
    return FormatGeneral(value);
}

// The table's columns are taken from the headings. Rows are read-only and selected whole, one at a
// time, and they are only ever added by code.
QTableWidget *grid(const QStringList &headings, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The row must already exist (callers insertRow first). Each text becomes a new item in its
// column, and the columns named in rightAligned get numeric alignment.
void setRow(QTableWidget *table, int row, const QStringList &texts, const QList<int> &rightAligned)
{
    for (int column = 0; column < texts.size(); ++column) {
        auto *item = new QTableWidgetItem(texts.at(column));
        if (rightAligned.contains(column))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
}

} // namespace

// WA_DeleteOnClose destroys the window when it is closed. The widgets are built before the store
// is opened, and the counts are loaded only when a store was made; the empty name selects the
// first count in the store's order.
TStock_Count::TStock_Count(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TStock_Count"));
    setWindowTitle(caption());
    build();
    if (openStore())
        loadCounts({});
}

// The store keeps prepared statements on the connection and must go before it. Resetting it here,
// in the body, releases it before any member, m_connection among them, is destroyed.
TStock_Count::~TStock_Count()
{
    m_store.reset();
}

// On failure the error goes to CloseWindowWithoutData, and false tells the constructor to skip
// loading.
bool TStock_Count::openStore()
{
    QString error;
    m_connection = OpenDataConnection(&error);
    if (!m_connection) {
        CloseWindowWithoutData(this, error);
        return false;
    }
    m_store = std::make_unique<CountStore>(m_connection->database());
    return true;
}

void TStock_Count::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("การตรวจนับ"), this));
    m_counts = new QComboBox(this);
    m_counts->setObjectName(QStringLiteral("Counts"));
    m_counts->setMinimumWidth(320);
    top->addWidget(m_counts, 1);
    m_cancel = new QPushButton(QStringLiteral("ยกเลิกการตรวจนับ"), this);
    top->addWidget(m_cancel);
    layout->addLayout(top);

    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs, 1);

    // Starting a count, and its sheet.
    auto *startPage = new QWidget(m_tabs);
    auto *startLayout = new QVBoxLayout(startPage);
    auto *startBox = new QGroupBox(QStringLiteral("เริ่มการตรวจนับใหม่"), startPage);
    auto *form = new QFormLayout(startBox);
    m_name = new QLineEdit(startBox);
    // Each box is limited to the length ColumnWidth gives for the column its text is stored in:
    // the name and note of stkcount here, and the product code for the range boxes below.
    m_name->setMaxLength(ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("CNT_NAME")));
    m_groups = new QLineEdit(startBox);
    m_groups->setPlaceholderText(QStringLiteral("ว่างไว้ = ทุกกลุ่ม, หลายกลุ่มคั่นด้วย ,"));
    m_fromCode = new QLineEdit(startBox);
    m_toCode = new QLineEdit(startBox);
    for (QLineEdit *code : {m_fromCode, m_toCode})
        code->setMaxLength(ColumnWidth(QStringLiteral("product"), QStringLiteral("PRO_NO")));
    m_note = new QLineEdit(startBox);
    m_note->setMaxLength(ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("CNT_NOTE")));
    m_start = new QPushButton(QStringLiteral("เริ่มตรวจนับ"), startBox);
    form->addRow(QStringLiteral("ชื่อการตรวจนับ"), m_name);
    form->addRow(QStringLiteral("กลุ่มสินค้า"), m_groups);
    form->addRow(QStringLiteral("ตั้งแต่รหัส"), m_fromCode);
    form->addRow(QStringLiteral("ถึงรหัส"), m_toCode);
    form->addRow(QStringLiteral("หมายเหตุ"), m_note);
    form->addRow(QString(), m_start);
    startLayout->addWidget(startBox);
    auto *sheetBox = new QGroupBox(QStringLiteral("ใบตรวจนับ"), startPage);
    auto *sheetLayout = new QHBoxLayout(sheetBox);
    m_sheetExpected = new QCheckBox(QStringLiteral("พิมพ์ยอดตามระบบ"), sheetBox);
    m_sheetBarcodes = new QCheckBox(QStringLiteral("พิมพ์บาร์โค้ดรหัสสินค้า"), sheetBox);
    m_sheet = new QPushButton(QStringLiteral("พิมพ์ใบตรวจนับ"), sheetBox);
    sheetLayout->addWidget(m_sheetExpected);
    sheetLayout->addWidget(m_sheetBarcodes);
    sheetLayout->addStretch();
    sheetLayout->addWidget(m_sheet);
    startLayout->addWidget(sheetBox);
    startLayout->addStretch();
    m_tabs->addTab(startPage, QStringLiteral("เริ่มตรวจนับ / ใบตรวจนับ"));

    // Entries.
    auto *entryPage = new QWidget(m_tabs);
    auto *entryLayout = new QVBoxLayout(entryPage);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("จำนวน"), entryPage));
    // Starts at 1 and is put back to 1 after each saved entry, so scanning single items needs only
    // the code.
    m_quantity = new QLineEdit(QStringLiteral("1"), entryPage);
    m_quantity->setObjectName(QStringLiteral("Quantity"));
    m_quantity->setMaximumWidth(110);
    m_quantity->setAlignment(Qt::AlignRight);
    boxes->addWidget(m_quantity);
    boxes->addWidget(new QLabel(QStringLiteral("รหัสสินค้า / บาร์โค้ด"), entryPage));
    m_code = new QLineEdit(entryPage);
    m_code->setObjectName(QStringLiteral("Code"));
    boxes->addWidget(m_code, 1);
    entryLayout->addLayout(boxes);
    m_entries = grid({QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("จำนวน"),
                      QStringLiteral("รวมสินค้านี้"), QStringLiteral("ผู้นับ"), QStringLiteral("เครื่อง"),
                      QStringLiteral("วันที่ เวลา")},
                     entryPage);
    entryLayout->addWidget(m_entries, 1);
    auto *entryButtons = new QHBoxLayout;
    m_correct = new QPushButton(QStringLiteral("แก้ไขจำนวน"), entryPage);
    m_remove = new QPushButton(QStringLiteral("ลบรายการ"), entryPage);
    auto *reload = new QPushButton(QStringLiteral("แสดงรายการล่าสุด"), entryPage);
    entryButtons->addWidget(m_correct);
    entryButtons->addWidget(m_remove);
    entryButtons->addStretch();
    entryButtons->addWidget(reload);
    entryLayout->addLayout(entryButtons);
    m_tabs->addTab(entryPage, QStringLiteral("บันทึกการนับ"));

    // Differences.
    auto *differencePage = new QWidget(m_tabs);
    auto *differenceLayout = new QVBoxLayout(differencePage);
    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("สินค้าที่ไม่ได้นับ"), differencePage));
    m_keep = new QRadioButton(QStringLiteral("คงไว้ตามเดิม"), differencePage);
    m_zero = new QRadioButton(QStringLiteral("นับเป็น 0"), differencePage);
    // By default, products never counted are kept at their balance rather than counted as 0.
    m_keep->setChecked(true);
    choice->addWidget(m_keep);
    choice->addWidget(m_zero);
    choice->addStretch();
    m_show = new QPushButton(QStringLiteral("แสดงผลต่าง"), differencePage);
    choice->addWidget(m_show);
    differenceLayout->addLayout(choice);
    m_differences = grid({QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("หน่วย"),
                          QStringLiteral("ยอดตามระบบ"), QStringLiteral("นับได้"), QStringLiteral("ผลต่าง"),
                          QStringLiteral("มูลค่า")},
                         differencePage);
    differenceLayout->addWidget(m_differences, 1);
    auto *differenceButtons = new QHBoxLayout;
    m_printDifferences = new QPushButton(QStringLiteral("พิมพ์ผลต่าง"), differencePage);
    m_csv = new QPushButton(QStringLiteral("บันทึกเป็น CSV"), differencePage);
    m_xlsx = new QPushButton(QStringLiteral("บันทึกเป็น XLSX"), differencePage);
    m_post = new QPushButton(QStringLiteral("บันทึกผลต่างเป็นเอกสาร"), differencePage);
    differenceButtons->addWidget(m_printDifferences);
    differenceButtons->addWidget(m_csv);
    differenceButtons->addWidget(m_xlsx);
    differenceButtons->addStretch();
    differenceButtons->addWidget(m_post);
    differenceLayout->addLayout(differenceButtons);
    // Hidden until a user above level 2 asks to post; Escape hides it again.
    m_authority = new QFrame(differencePage);
    m_authority->setFrameShape(QFrame::StyledPanel);
    auto *authorityLayout = new QHBoxLayout(m_authority);
    authorityLayout->addWidget(new QLabel(QStringLiteral("ผู้มีอำนาจ (ระดับ 1-2)  ชื่อผู้ใช้"), m_authority));
    m_authorityUser = new QLineEdit(m_authority);
    authorityLayout->addWidget(m_authorityUser);
    authorityLayout->addWidget(new QLabel(QStringLiteral("รหัสผ่าน"), m_authority));
    m_authorityPassword = new QLineEdit(m_authority);
    m_authorityPassword->setEchoMode(QLineEdit::Password);
    authorityLayout->addWidget(m_authorityPassword);
    m_authorityGrant = new QPushButton(QStringLiteral("ยืนยัน"), m_authority);
    authorityLayout->addWidget(m_authorityGrant);
    m_authority->hide();
    differenceLayout->addWidget(m_authority);
    m_tabs->addTab(differencePage, QStringLiteral("ผลต่าง"));

    // Enter walks through the start form to its button, from the quantity to the code, and through
    // the authority user, password and confirm button.
    auto *enter = new EnterMovesFocus(this);
    enter->chain({m_name, m_groups, m_fromCode, m_toCode, m_note, m_start});
    enter->link(m_quantity, m_code);
    enter->chain({m_authorityUser, m_authorityPassword, m_authorityGrant});
    OnEscape(m_authority, [this] { m_authority->hide(); });

    // Fires on the user's choice. loadCounts blocks this signal while it refills the combo and
    // calls CountChanged once itself.
    connect(m_counts, &QComboBox::currentIndexChanged, this, &TStock_Count::CountChanged);
    connect(m_start, &QPushButton::clicked, this, &TStock_Count::StartClick);
    connect(m_sheet, &QPushButton::clicked, this, &TStock_Count::SheetClick);
    // The scanner types the code and Enter: each Enter in the code box saves one entry.
    connect(m_code, &QLineEdit::returnPressed, this, &TStock_Count::CodeEntered);
    connect(m_correct, &QPushButton::clicked, this, &TStock_Count::CorrectClick);
    connect(m_remove, &QPushButton::clicked, this, &TStock_Count::RemoveClick);
    // Counts started and entries made on other computers since.
    connect(reload, &QPushButton::clicked, this, [this] {
        // Reloads the list and keeps the same count selected by name, which also reloads its
        // entries through CountChanged.
        const CountInfo *count = currentCount();
        loadCounts(count ? count->name : QString());
    });
    connect(m_show, &QPushButton::clicked, this, &TStock_Count::DifferencesClick);
    connect(m_printDifferences, &QPushButton::clicked, this, &TStock_Count::PrintDifferencesClick);
    connect(m_csv, &QPushButton::clicked, this, &TStock_Count::CsvClick);
    connect(m_xlsx, &QPushButton::clicked, this, &TStock_Count::XlsxClick);
    connect(m_post, &QPushButton::clicked, this, &TStock_Count::PostClick);
    connect(m_cancel, &QPushButton::clicked, this, &TStock_Count::CancelClick);
    connect(m_authorityGrant, &QPushButton::clicked, this, &TStock_Count::AuthorityClick);
    resize(820, 560);
}

// Returns a pointer into m_list that stays valid only until the next loadCounts replaces the list;
// callers that reload copy the name first. An empty combo has index -1, which gives nullptr.
const CountInfo *TStock_Count::currentCount() const
{
    const int index = m_counts->currentIndex();
    return index >= 0 && index < m_list.size() ? &m_list.at(index) : nullptr;
}

Counter TStock_Count::counter() const
{
    // The user and level from the shared state, with this computer's host name, recorded on each
    // entry and checked for corrections.
    return {Shared().CurrentUserName, QSysInfo::machineHostName(), Shared().CurrentUserLevel};
}

void TStock_Count::showProblem(const CountProblem &problem)
{
    // Only the Thai message is shown; the English gloss and the named products are not used here.
    Dialogs().error(this, problem.thai);
}

void TStock_Count::loadCounts(const QString &select)
{
    CountProblem problem;
    QList<CountInfo> list;
    // On failure the old list and combo entries stay as they were.
    if (!m_store->counts(&list, &problem))
        return showProblem(problem);
    m_list = list;
    // Without the blocker, clear and each addItem would run CountChanged and reload entries again
    // and again.
    const QSignalBlocker blocker(m_counts);
    m_counts->clear();
    // When no count has the name asked for (for example the empty name), the first count is
    // selected.
    int chosen = 0;
    for (int i = 0; i < m_list.size(); ++i) {
        const CountInfo &c = m_list.at(i);
        // Each item shows the name, the state caption, the start date, the scope and the product
        // count, for example "A1  [กำลังนับ]  …  (120 รายการ)". The four strings fill %1 to %4,
        // and the second arg puts the product count in %5.
        m_counts->addItem(QStringLiteral("%1  [%2]  %3 %4  (%5 รายการ)")
                              .arg(c.name, c.stateCaption(),
                                   c.startDate, c.scope)
                              .arg(c.products));
        if (c.name == select)
            chosen = i;
    }
    m_counts->setCurrentIndex(m_list.isEmpty() ? -1 : chosen);
    // Called by hand because the signal was blocked, so the widgets and entries follow the new
    // selection.
    CountChanged();
}

void TStock_Count::setEditable(bool open)
{
    // Entry work and posting are for open counts only; the cancel and sheet buttons are set apart
    // in CountChanged.
    for (QWidget *w : std::initializer_list<QWidget *>{m_code, m_quantity, m_correct, m_remove, m_post})
        w->setEnabled(open);
}

void TStock_Count::CountChanged()
{
    const CountInfo *count = currentCount();
    setEditable(count && count->open());
    // Giving a count up is for the supervisors only.
    m_cancel->setEnabled(count && count->open() && Shared().CurrentUserLevel <= 2);
    // A posted count shows its differences as they were posted.
    if (count && !count->open())
        (count->uncounted == u"0" ? m_zero : m_keep)->setChecked(true);
    // The sheet and the difference views stay available for posted and cancelled counts too.
    m_sheet->setEnabled(count);
    for (QWidget *w : std::initializer_list<QWidget *>{m_show, m_printDifferences, m_csv, m_xlsx})
        w->setEnabled(count);
    // Differences shown for the previous count are cleared; they are computed again only on
    // request.
    m_differences->setRowCount(0);
    loadEntries();
}

void TStock_Count::StartClick()
{
    CountScope scope;
    // Groups are split on commas, and empty and blank parts are dropped after trimming: "A, ,B,"
    // gives A and B.
    for (const QString &group : m_groups->text().split(u',', Qt::SkipEmptyParts)) {
        if (!group.trimmed().isEmpty())
            scope.groups.append(group.trimmed());
    }
    scope.fromCode = m_fromCode->text().trimmed();
    scope.toCode = m_toCode->text().trimmed();
    CountInfo started;
    CountProblem problem;
    // The name and note go untrimmed, and the store decides whether they are accepted.
    if (!m_store->start(m_name->text(), scope, m_note->text(), counter(), &started, &problem))
        return showProblem(problem);
    // The boxes are cleared only after a successful start, so a refused start keeps what was
    // typed.
    for (QLineEdit *box : {m_name, m_groups, m_fromCode, m_toCode, m_note})
        box->clear();
    loadCounts(started.name);
    Dialogs().message(this, QStringLiteral("เริ่มการตรวจนับ %1 แล้ว สินค้า %2 รายการ").arg(started.name).arg(started.products));
    // Tab 1 is the entry tab; the focus goes to the code box, ready for scanning.
    m_tabs->setCurrentIndex(1);
    m_code->setFocus();
}

void TStock_Count::appendEntry(const CountEntry &entry, double total)
{
    // total is the product's running total up to and including this entry.
    const int row = m_entries->rowCount();
    m_entries->insertRow(row);
    setRow(m_entries, row,
           {entry.product, entry.name, quantityText(entry.quantity), quantityText(total), entry.user, entry.computer,
            entry.date + u' ' + entry.time},
           {2, 3});
    // The entry's id is kept in column 0 so that correcting and removing can name the entry by
    // row.
    m_entries->item(row, 0)->setData(Qt::UserRole, entry.id);
}

void TStock_Count::loadEntries()
{
    m_entries->setRowCount(0);
    // The running totals are rebuilt from scratch together with the grid.
    m_totals.clear();
    const CountInfo *count = currentCount();
    if (!count)
        return;
    QList<CountEntry> list;
    CountProblem problem;
    if (!m_store->entries(*count, &list, &problem))
        return showProblem(problem);
    m_entries->setUpdatesEnabled(false);
    for (const CountEntry &entry : std::as_const(list))
        appendEntry(entry, m_totals[entry.product] += entry.quantity);
    m_entries->setUpdatesEnabled(true);
    m_entries->scrollToBottom();
}

void TStock_Count::CodeEntered()
{
    const CountInfo *count = currentCount();
    const QString code = m_code->text().trimmed();
    // Enter with no count selected or an empty code does nothing.
    if (!count || code.isEmpty())
        return;
    double quantity = 1;
    // The typed quantity is checked first. A refusal leaves problem.thai set, so addEntry is
    // skipped and that problem is shown.
    CountProblem problem = CheckCountQuantityText(m_quantity->text(), &quantity);
    CountEntry saved;
    if (problem.thai.isEmpty() && m_store->addEntry(*count, code, quantity, counter(), &saved, &problem)) {
        // The total is keyed by the stored entry's product, not by the typed code, so an EAN scan
        // and a typed product code add to the same total.
        appendEntry(saved, m_totals[saved.product] += saved.quantity);
        m_entries->scrollToBottom();
        // The quantity goes back to 1 only after a save; after a refusal it stays for the next
        // try.
        m_quantity->setText(QStringLiteral("1"));
    } else {
        QApplication::beep();
        showProblem(problem);
    }
    // The code box is cleared after success and failure alike, so the next scan does not append to
    // a refused code.
    m_code->clear();
    m_code->setFocus();
}

void TStock_Count::CorrectClick()
{
    const CountInfo *count = currentCount();
    const int row = m_entries->currentRow();
    if (!count || row < 0)
        return Dialogs().message(this, QStringLiteral("กรุณาเลือกรายการนับที่ต้องการแก้ไข"));
    // The current quantity is offered for editing; the entry id comes from column 0 of the
    // selected row.
    QString text = m_entries->item(row, 2)->text();
    if (!Dialogs().inputText(this, caption(), QStringLiteral("จำนวนที่นับได้ของ %1").arg(m_entries->item(row, 0)->text()), text))
        return;
    double quantity = 0;
    CountProblem problem = CheckCountQuantityText(text, &quantity);
    if (!problem.thai.isEmpty()
        || !m_store->correctEntry(*count, m_entries->item(row, 0)->data(Qt::UserRole).toLongLong(), quantity, counter(), &problem))
        return showProblem(problem);
    // The whole list is reloaded because the running totals of later rows of the product change.
    loadEntries();
}

void TStock_Count::RemoveClick()
{
    const CountInfo *count = currentCount();
    const int row = m_entries->currentRow();
    if (!count || row < 0)
        return Dialogs().message(this, QStringLiteral("กรุณาเลือกรายการนับที่ต้องการลบ"));
    // The question names the product and quantity of the selected row.
    if (!Dialogs().askYesNo(this, QStringLiteral("ต้องการลบรายการนับ %1 จำนวน %2 ?")
                                      .arg(m_entries->item(row, 0)->text(), m_entries->item(row, 2)->text())))
        return;
    CountProblem problem;
    if (!m_store->removeEntry(*count, m_entries->item(row, 0)->data(Qt::UserRole).toLongLong(), counter(), &problem))
        return showProblem(problem);
    // Reloaded for the same reason as a correction: later running totals change.
    loadEntries();
}

void TStock_Count::CancelClick()
{
    const CountInfo *count = currentCount();
    if (!count || !Dialogs().askYesNo(this, CountMessages::confirmCancel(count->name)))
        return;
    // The name is copied because loadCounts replaces m_list and the pointer would dangle.
    const QString name = count->name;
    CountProblem problem;
    if (!m_store->cancel(name, counter(), &problem))
        showProblem(problem);
    // Reloaded even after a refusal, so the combo shows the count's state as stored, for example
    // when another computer has already posted it.
    loadCounts(name);
}

void TStock_Count::SheetClick()
{
    const CountInfo *count = currentCount();
    if (!count)
        return;
    QList<CountRow> rows;
    CountProblem problem;
    if (!m_store->rows(*count, &rows, &problem))
        return showProblem(problem);
    // The boxes choose whether the sheet prints the expected quantities and barcodes of the
    // product codes.
    const CountSheetOptions options{m_sheetExpected->isChecked(), m_sheetBarcodes->isChecked()};
    ShowReportPreview(std::make_shared<const ReportDocument>(LayoutReport(CountSheetReport(*count, rows, options))));
}

Uncounted TStock_Count::uncounted() const
{
    // The choice that showing, printing, exporting and posting pass to the store.
    return m_zero->isChecked() ? Uncounted::Zero : Uncounted::Keep;
}

// Shared by showing, printing and both exports. Each call asks the store again, so the result
// reflects entries made elsewhere since.
bool TStock_Count::computeDifferences(CountDifferences *differences)
{
    const CountInfo *count = currentCount();
    if (!count)
        return false;
    CountProblem problem;
    if (!m_store->differences(*count, uncounted(), differences, &problem)) {
        showProblem(problem);
        return false;
    }
    return true;
}

void TStock_Count::DifferencesClick()
{
    CountDifferences differences;
    if (!computeDifferences(&differences))
        return;
    m_differences->setUpdatesEnabled(false);
    m_differences->setRowCount(0);
    // Counted products come first, then the uncounted ones. An empty counted value shows
    // "ไม่ได้นับ", and the value column stays empty when there is no value.
    for (const QList<CountDifference> *part : {&differences.counted, &differences.uncounted}) {
        for (const CountDifference &d : *part) {
            const int row = m_differences->rowCount();
            m_differences->insertRow(row);
            setRow(m_differences, row,
                   {d.row.product, d.row.name, d.row.unit, quantityText(d.row.expected),
                    d.row.counted ? quantityText(*d.row.counted) : QStringLiteral("ไม่ได้นับ"),
                    quantityText(d.difference), d.value ? FormatMask(*d.value, QStringLiteral("###,###,##0.00")) : QString()},
                   {3, 4, 5, 6});
        }
    }
    m_differences->setUpdatesEnabled(true);
}

void TStock_Count::PrintDifferencesClick()
{
    CountDifferences differences;
    if (!computeDifferences(&differences))
        return;
    // computeDifferences returns true only when a count is selected, so currentCount() is not null
    // here.
    ShowReportPreview(std::make_shared<const ReportDocument>(
        LayoutReport(CountDifferencesReport(*currentCount(), differences, uncounted()))));
}

void TStock_Count::CsvClick()
{
    CountDifferences differences;
    if (!computeDifferences(&differences))
        return;
    const QString fileName = QStringLiteral("stockcount.csv");
    // Losses filled by CountDifferencesCsv are handed to WriteCsvExport, and its warning is added
    // to the message shown when the export is done.
    Windows874Losses losses;
    const QByteArray csv = CountDifferencesCsv(*currentCount(), differences, uncounted(), &losses);
    QString warning, error;
    // The file name is fixed and goes in the shared data folder.
    if (!WriteCsvExport({Shared().DataFolder + fileName, OutputName::Own}, csv, losses, fileName, &warning, &error))
        return Dialogs().error(this, error);
    Dialogs().message(this, ExportDoneText(QStringLiteral("Export ข้อมูล TO : %1 เรียบร้อยแล้ว...").arg(fileName), warning));
}

void TStock_Count::XlsxClick()
{
    CountDifferences differences;
    if (!computeDifferences(&differences))
        return;
    const QString fileName = QStringLiteral("stockcount.xlsx");
    QString error;
    // A failure is shown with the file name and the writer's error.
    if (!WriteCountDifferencesXlsx(Shared().DataFolder + fileName, OutputName::Own, *currentCount(), differences, uncounted(), &error))
        return Dialogs().error(this, QStringLiteral("Export ข้อมูล TO : %1 ไม่สำเร็จ\n(%2)").arg(fileName, error));
    Dialogs().message(this, QStringLiteral("Export ข้อมูล TO : %1 เรียบร้อยแล้ว...").arg(fileName));
}

void TStock_Count::PostClick()
{
    if (!currentCount())
        return;
    // Other levels post with the name and password of a level 1 or 2 user.
    if (counter().level > 2) {
        m_authorityUser->clear();
        m_authorityPassword->clear();
        m_authority->show();
        m_authorityUser->setFocus();
        return;
    }
    post(counter());
}

void TStock_Count::AuthorityClick()
{
    AccountStore accounts(m_connection->database());
    LoginOutcome outcome;
    QString error;
    // An error from the login call itself is shown; a wrong password is judged below.
    if (!accounts.login(m_authorityUser->text().trimmed(), m_authorityPassword->text(), &outcome, &error))
        return Dialogs().error(this, error);
    // The password is cleared after every attempt that reaches this point.
    m_authorityPassword->clear();
    // Refused unless the password matches and the level is 1 or 2.
    if (!outcome.passwordMatches || outcome.level < 1 || outcome.level > 2)
        return Dialogs().error(this, EditAuthority::refusedMessage());
    m_authority->hide();
    // The grant is recorded before posting, and a failed record stops the post; the record stays
    // even if the confirmation that follows is declined.
    if (!EditAuthority::recordGrant(m_connection->database(), outcome.account.userName, outcome.level,
                                    EditAuthority::postCountPurpose(), &error))
        return Dialogs().error(this, error);
    // Posts under the authorizing user's name and level, with this computer's host name.
    post({outcome.account.userName, QSysInfo::machineHostName(), outcome.level});
}

void TStock_Count::post(const Counter &who)
{
    const CountInfo *count = currentCount();
    if (!count)
        return;
    // The name is copied because loadCounts below replaces m_list.
    const QString name = count->name;
    // The confirmation states how uncounted products will be treated, taken from the same radio
    // button that uncounted() reads.
    const QString how = m_zero->isChecked() ? QStringLiteral("นับเป็น 0") : QStringLiteral("คงไว้ตามเดิม");
    if (!Dialogs().askYesNo(this, QStringLiteral("บันทึกผลต่างของการตรวจนับ %1 เป็นเอกสารรับเข้าและจ่ายออก "
                                                 "(สินค้าที่ไม่ได้นับ: %2) ยืนยันหรือไม่ ?")
                                      .arg(name, how)))
        return;
    PostedCount posted;
    CountProblem problem;
    if (!m_store->post(name, uncounted(), who, &posted, &problem))
        return showProblem(problem);
    QStringList documents;
    // Only the documents actually made are listed; a post without differences makes neither.
    for (const QString &number : {posted.inNumber, posted.outNumber}) {
        if (!number.isEmpty())
            documents.append(number);
    }
    // Reloaded so the count shows as posted and entry editing is disabled.
    loadCounts(name);
    Dialogs().message(this, documents.isEmpty()
                                ? QStringLiteral("บันทึกผลการตรวจนับ %1 แล้ว ไม่มีผลต่าง").arg(name)
                                : QStringLiteral("บันทึกผลการตรวจนับ %1 แล้ว เอกสาร %2").arg(name, documents.join(QStringLiteral(", "))));
}
