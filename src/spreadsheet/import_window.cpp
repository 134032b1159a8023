/*
 * Timport_data is the import window. The user picks a file and kind, reads its headers, adjusts
 * the column mapping shown in the preview's first row, checks every row (each one is listed, and
 * refused rows are tinted with their reasons), and then writes. Each step opens a new Importer for
 * the selected kind and passes it options(), which carries the chosen mapping only once m_checked
 * is set; changing the kind or rereading clears that. setRunning switches the controls while a
 * check or write runs. The progress callback keeps the window responsive and returns false after
 * Cancel, so the importer can stop.
 */
#include "spreadsheet/import_window.h"

#include "common/dates.h"
#include "ui/date_picker.h"
#include "ui/dialogs.h"
#include "ui/enter_moves_focus.h"
#include "ui/escape_key.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The background given to every cell of a refused row in the preview.
const QColor kRefusedColour(255, 220, 220);

} // namespace

// Builds the widgets and layout and wires the buttons. It ends with kindChanged() and
// setRunning(false) so the date, update and button states match the initial kind.
Timport_data::Timport_data(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Timport_data"));
    setWindowTitle(caption());

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("FileBox"));
    m_browse = new QPushButton(QStringLiteral("เลือกไฟล์..."), this);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("KindBox"));
    for (const ImportKind kind : ImportKinds())
        m_kind->addItem(ImportKindDefOf(kind).caption, int(kind));
    m_sheet = new QLineEdit(this);
    m_sheet->setObjectName(QStringLiteral("SheetBox"));
    m_sheet->setPlaceholderText(QStringLiteral("แผ่นงานแรก"));
    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("EncodingBox"));
    m_encoding->addItem(QStringLiteral("อัตโนมัติ"), int(TextEncoding::Detect));
    m_encoding->addItem(QStringLiteral("UTF-8"), int(TextEncoding::Utf8));
    m_encoding->addItem(QStringLiteral("Windows-874 (TIS-620)"), int(TextEncoding::Windows874));
    m_update = new QCheckBox(QStringLiteral("ปรับปรุงข้อมูลที่มีอยู่แล้ว"), this);
    m_update->setObjectName(QStringLiteral("UpdateBox"));
    m_dateCaption = new QLabel(QStringLiteral("วันที่ยอดยกมา"), this);
    m_date = new DatePicker(this);
    m_date->setDate(QDate::currentDate());
    m_read = new QPushButton(QStringLiteral("อ่านไฟล์"), this);
    m_read->setObjectName(QStringLiteral("ReadButton"));
    m_preview = new QTableWidget(0, 0, this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("Counts"));
    m_progress = new QProgressBar(this);
    // The bar counts in thousandths of the work, as computed in progress().
    m_progress->setRange(0, 1000);
    m_cancel = new QPushButton(QStringLiteral("ยกเลิก"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_import = new QPushButton(QStringLiteral("นำเข้า"), this);
    m_import->setObjectName(QStringLiteral("ImportButton"));
    m_close = new QPushButton(QStringLiteral("ปิด"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ไฟล์ (CSV / XLSX)"), this), 0, 0);
    layout->addWidget(m_file, 0, 1, 1, 3);
    layout->addWidget(m_browse, 0, 4);
    layout->addWidget(new QLabel(QStringLiteral("ข้อมูล"), this), 1, 0);
    layout->addWidget(m_kind, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("แผ่นงาน"), this), 1, 2);
    layout->addWidget(m_sheet, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("รหัสตัวอักษร"), this), 2, 0);
    layout->addWidget(m_encoding, 2, 1);
    layout->addWidget(m_dateCaption, 2, 2);
    layout->addWidget(m_date, 2, 3);
    layout->addWidget(m_update, 3, 1, 1, 2);
    layout->addWidget(m_read, 3, 4);
    layout->addWidget(m_preview, 4, 0, 1, 5);
    layout->addWidget(m_counts, 5, 0, 1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_import);
    buttons->addWidget(m_close);
    layout->addLayout(buttons, 6, 0, 1, 5);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    resize(760, 520);

    auto *enter = new EnterMovesFocus(this);
    enter->chain({m_file, m_kind, m_sheet, m_encoding, m_update, m_read});
    connect(m_browse, &QPushButton::clicked, this, &Timport_data::BrowseClick);
    connect(m_read, &QPushButton::clicked, this, &Timport_data::ReadClick);
    connect(m_import, &QPushButton::clicked, this, &Timport_data::ImportClick);
    connect(m_cancel, &QPushButton::clicked, this, &Timport_data::CancelClick);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // A different kind has different columns, so kindChanged() discards the preview and mapping.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &Timport_data::kindChanged);
    // Re-checks only when a mapping is already shown, because the check is given options().update
    // and its counts may change with it.
    connect(m_update, &QCheckBox::toggled, this, [this] {
        if (m_checked)
            checkRows();
    });
    // Escape stops a running check or write rather than closing the window under it.
    OnEscape(this, [this] {
        if (m_running)
            CancelClick();
        else
            close();
    });
    kindChanged();
    setRunning(false);
}

Timport_data::~Timport_data() = default;

// The mapping combo boxes live in preview row 0, one per file column. Returns null when the
// preview is empty or the cell holds no combo box, such as the reasons column.
QComboBox *Timport_data::columnChoice(int fileColumn) const
{
    return m_preview->rowCount() > 0 ? qobject_cast<QComboBox *>(m_preview->cellWidget(0, fileColumn)) : nullptr;
}

ImportOptions Timport_data::options() const
{
    ImportOptions options;
    options.kind = ImportKind(m_kind->currentData().toInt());
    options.encoding = TextEncoding(m_encoding->currentData().toInt());
    options.sheet = m_sheet->text().trimmed();
    options.update = m_update->isChecked();
    options.date = m_date->text();
    // Before the headers are read there is no chosen mapping, so the importer is given none.
    if (m_checked)
        options.mapping = chosenMapping();
    return options;
}

// One target per header. The "(ไม่นำเข้า)" entry carries -1, and a column without a combo box also
// gives -1.
ColumnMapping Timport_data::chosenMapping() const
{
    ColumnMapping mapping;
    for (int c = 0; c < m_headers.size(); ++c) {
        const QComboBox *choice = columnChoice(c);
        mapping.targets.append(choice ? choice->currentData().toInt() : -1);
    }
    return mapping;
}

// Only the opening stock uses the date, and it cannot update existing records, so the date and
// update controls are enabled the opposite way round.
void Timport_data::kindChanged()
{
    const bool opening = ImportKind(m_kind->currentData().toInt()) == ImportKind::OpeningStock;
    m_date->setEnabled(opening);
    m_dateCaption->setEnabled(opening);
    m_update->setEnabled(!opening);
    m_checked = false;
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    m_counts->clear();
    setRunning(false);
}

// A chosen file is read at once. Cancelling the dialog changes nothing.
void Timport_data::BrowseClick()
{
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("เลือกไฟล์ที่จะนำเข้า"), m_file->text(),
                                                      QStringLiteral("ตาราง (*.csv *.txt *.tsv *.xlsx);;ทุกไฟล์ (*)"));
    if (!name.isEmpty()) {
        m_file->setText(name);
        ReadClick();
    }
}

void Timport_data::showFailure(const SheetFailure &failure)
{
    Dialogs().error(this, WithReason(failure.thai, failure.english));
}

// Clears any previous preview first. options() is called while m_checked is false, so readHeaders
// gets no mapping and produces its own match from the headers; that match fills the combo boxes,
// and the full check follows.
void Timport_data::ReadClick()
{
    m_checked = false;
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    m_counts->clear();
    setRunning(false);
    if (m_file->text().trimmed().isEmpty()) {
        Dialogs().message(this, QStringLiteral("กรุณาเลือกไฟล์ที่จะนำเข้า"));
        return;
    }
    QString error;
    const std::unique_ptr<Importer> importer = Importer::open(options().kind, &error);
    if (!importer) {
        Dialogs().error(this, error);
        return;
    }
    ColumnMapping matched;
    SheetFailure failure;
    if (!importer->readHeaders(m_file->text().trimmed(), options(), &m_headers, &matched, &failure)) {
        showFailure(failure);
        return;
    }
    showMapping(m_headers, matched);
    m_checked = true;
    checkRows();
}

// Adds one extra column for refusal reasons. Each combo box starts on the matched target; a target
// of -1 selects "(ไม่นำเข้า)". Any later change of choice re-checks every row.
void Timport_data::showMapping(const QStringList &headers, const ColumnMapping &mapping)
{
    const ImportKindDef &kind = ImportKindDefOf(ImportKind(m_kind->currentData().toInt()));
    m_preview->setColumnCount(int(headers.size()) + 1);
    QStringList labels = headers;
    labels.append(QStringLiteral("เหตุผลที่ไม่นำเข้า"));
    m_preview->setHorizontalHeaderLabels(labels);
    m_preview->setRowCount(1);
    m_preview->setVerticalHeaderItem(0, new QTableWidgetItem(QStringLiteral("จับคู่")));
    for (int c = 0; c < headers.size(); ++c) {
        auto *choice = new QComboBox(m_preview);
        choice->addItem(QStringLiteral("(ไม่นำเข้า)"), -1);
        for (int i = 0; i < kind.columns.size(); ++i)
            choice->addItem(kind.columns.at(i).header, i);
        const int target = c < mapping.targets.size() ? mapping.targets.at(c) : -1;
        choice->setCurrentIndex(choice->findData(target));
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { checkRows(); });
        m_preview->setCellWidget(0, c, choice);
    }
}

// Cuts the preview back to the mapping row and refills it from the importer's row callback. Each
// row is labelled with its row.number, and cells beyond the header count are dropped. m_summary is
// reset so a failed check leaves no stale counts.
void Timport_data::checkRows()
{
    QString error;
    const std::unique_ptr<Importer> importer = Importer::open(options().kind, &error);
    if (!importer) {
        Dialogs().error(this, error);
        return;
    }
    m_preview->setRowCount(1);
    m_summary = {};
    importer->setProgress([this](qint64 done, qint64 total) { return progress(done, total); });
    importer->setRowSeen([this](const SheetRow &row) {
        const int at = m_preview->rowCount();
        m_preview->insertRow(at);
        m_preview->setVerticalHeaderItem(at, new QTableWidgetItem(QString::number(row.number)));
        for (int c = 0; c < row.cells.size() && c < m_headers.size(); ++c)
            m_preview->setItem(at, c, new QTableWidgetItem(row.cells.at(c)));
    });
    setRunning(true);
    SheetFailure failure;
    const bool checked = importer->check(m_file->text().trimmed(), options(), &m_summary, &failure);
    setRunning(false);
    if (!checked) {
        m_counts->setText(failure.thai);
        m_import->setEnabled(false);
        showFailure(failure);
        return;
    }
    markRefusals();
    m_counts->setText(m_summary.countsText());
    // Import is offered only when the check found at least one row to add or update.
    m_import->setEnabled(m_summary.added + m_summary.updated > 0);
}

// Maps each refusal back to its preview row through the row numbers in the vertical headers. A
// row's reasons are joined as "column: reason; ...", refusals for rows not in the preview are
// skipped, and empty cells get items so the whole row is tinted.
void Timport_data::markRefusals()
{
    QHash<int, int> lineOfRow;
    for (int at = 1; at < m_preview->rowCount(); ++at)
        lineOfRow.insert(m_preview->verticalHeaderItem(at)->text().toInt(), at);
    const int reasonColumn = m_preview->columnCount() - 1;
    QHash<int, QStringList> reasons;
    for (const RowRefusal &refusal : m_summary.refusals)
        reasons[refusal.row].append(QStringLiteral("%1: %2").arg(refusal.column, refusal.thai));
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it) {
        const int at = lineOfRow.value(it.key(), -1);
        if (at < 0)
            continue;
        m_preview->setItem(at, reasonColumn, new QTableWidgetItem(it.value().join(QStringLiteral("; "))));
        for (int c = 0; c <= reasonColumn; ++c) {
            if (!m_preview->item(at, c))
                m_preview->setItem(at, c, new QTableWidgetItem);
            m_preview->item(at, c)->setBackground(kRefusedColour);
        }
    }
}

// Scales progress to thousandths and caps it at 1000. For example, 250 of 1000 bytes gives 250,
// and a zero total gives 0. processEvents lets a Cancel click run in the middle of the work.
bool Timport_data::progress(qint64 done, qint64 total)
{
    m_progress->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
    QApplication::processEvents();
    return !m_cancelRequested;
}

// Also clears any pending cancel, so a Cancel from one run cannot stop the next. After a run,
// Import is re-enabled only for a checked file with rows to add or update.
void Timport_data::setRunning(bool running)
{
    m_running = running;
    m_cancelRequested = false;
    m_cancel->setEnabled(running);
    m_read->setEnabled(!running);
    m_kind->setEnabled(!running);
    m_preview->setEnabled(!running);
    if (running)
        m_import->setEnabled(false);
    else
        m_import->setEnabled(m_checked && m_summary.added + m_summary.updated > 0);
    if (!running)
        m_progress->setValue(0);
}

void Timport_data::CancelClick()
{
    if (m_running)
        m_cancelRequested = true;
}

// Asks for confirmation with the accepted count and the refused count, then writes with the same
// options, including the chosen mapping. Afterwards m_checked is cleared, so importing the same
// file again requires reading it again.
void Timport_data::ImportClick()
{
    if (!m_checked)
        return;
    const int accepted = m_summary.added + m_summary.updated;
    QString question = QStringLiteral("นำเข้าข้อมูล %1 แถว ?").arg(accepted);
    if (m_summary.refused > 0)
        question += QStringLiteral("\n(แถวที่ถูกปฏิเสธ %1 แถว จะไม่ถูกนำเข้า)").arg(m_summary.refused);
    if (!Dialogs().askYesNo(this, question))
        return;
    QString error;
    const std::unique_ptr<Importer> importer = Importer::open(options().kind, &error);
    if (!importer) {
        Dialogs().error(this, error);
        return;
    }
    importer->setProgress([this](qint64 done, qint64 total) { return progress(done, total); });
    setRunning(true);
    ImportSummary written;
    SheetFailure failure;
    const bool done = importer->write(m_file->text().trimmed(), options(), &written, &failure);
    setRunning(false);
    if (!done) {
        showFailure(failure);
        return;
    }
    m_summary = written;
    m_checked = false;
    m_import->setEnabled(false);
    QString text = QStringLiteral("นำเข้าข้อมูลเรียบร้อย\n") + written.countsText();
    // The document number is shown only when the write produced one.
    if (!written.document.isEmpty())
        text += QStringLiteral("\nเอกสารนำเข้าเลขที่ %1").arg(written.document);
    m_counts->setText(written.countsText());
    Dialogs().message(this, text);
}
