/*
 * A goods-in or goods-out listing window whose mode comes from the shared ListingKind once, at
 * construction. The process button, both date pickers, the sort choice and the group box all lead
 * to runListing, which queries the lines and stores them with their total in m_result. The two
 * report buttons and the export work from that stored result and do not query again, so they print
 * or write what is on screen. The export button is enabled only while the last listing has rows.
 */
#include "reports/best_buy.h"

#include "common/shared_state.h"
#include "printing/layout_elements.h"
#include "reports/listing_layouts.h"
#include "ui/date_picker.h"
#include "ui/dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

TBest_Buy::TBest_Buy(QWidget *parent)
    : ReportWindow(QStringLiteral("TBest_Buy"), QString(), parent)
    , m_mode(ListingModeOf(Shared().ListingKind).mode)
{
    // The mode maps back through ListingModeOf to the window caption, and later to the export file
    // name.
    setWindowTitle(ListingModeOf(m_mode).caption);
    m_from = addDatePicker(0, QStringLiteral("ตั้งแต่วันที่"));
    m_to = addDatePicker(0, QStringLiteral("ถึงวันที่"));
    m_group = addComboBox(0, QStringLiteral("กลุ่มสินค้า"));
    m_process = addButton(0, QStringLiteral("ประมวลผล"));
    setProcessButton(m_process);
    m_report1 = addButton(0, QStringLiteral("รายงาน 1"));
    m_report2 = addButton(0, QStringLiteral("รายงาน 2"));
    QPushButton *close = addButton(0, QStringLiteral("เลิก"));
    addStretch(0);
    m_sort = addChoice(1, QStringLiteral("  จัดเรียงลำดับโดย  "),
                       {QStringLiteral("วันที่"), QStringLiteral("รหัส"), QStringLiteral("ชื่อสินค้า"),
                        QStringLiteral("กลุ่มสินค้า")},
                       0);
    m_export = addButton(1, QStringLiteral("Export ข้อมูล"));
    addStretch(1);
    // The quantity column uses the same shared mask as the printed line history.
    const QString mask = QLatin1String(kQuantityMask);
    setColumns({{QStringLiteral("วันที่"), QStringLiteral("INV_DATE")},
                {QStringLiteral("เวลา"), QStringLiteral("INV_TIME")},
                {QStringLiteral("รหัสสินค้า"), QStringLiteral("PRO_NO")},
                {QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME")},
                {QStringLiteral("กลุ่ม"), QStringLiteral("PRO_GROUP")},
                {QStringLiteral("จำนวน"), QStringLiteral("PRO_QTY"), mask},
                {QStringLiteral("หน่วยนับ"), QStringLiteral("PRO_UNIT")},
                {QStringLiteral("เลขใบสำคัญ"), QStringLiteral("INV_NO")}});
    // FormCreate runs before any signal is connected, so filling the group box and selecting its
    // first entry do not start a listing.
    FormCreate();

    connect(m_process, &QPushButton::clicked, this, &TBest_Buy::runListing);
    connect(m_sort, &QButtonGroup::idClicked, this, &TBest_Buy::runListing);
    connect(m_from, &DatePicker::chosen, this, &TBest_Buy::runListing);
    connect(m_to, &DatePicker::chosen, this, &TBest_Buy::runListing);
    // A group can change through typed text or through a choice from the list, and one choice can
    // fire both signals. m_listedForGroupText lets GroupChosen skip a second run.
    connect(m_group, &QComboBox::editTextChanged, this, &TBest_Buy::GroupTextChanged);
    connect(m_group, &QComboBox::activated, this, &TBest_Buy::GroupChosen);
    connect(m_report1, &QPushButton::clicked, this, [this] { ReportClick(1); });
    connect(m_report2, &QPushButton::clicked, this, [this] { ReportClick(2); });
    connect(m_export, &QPushButton::clicked, this, &TBest_Buy::ExportClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 560);
}

void TBest_Buy::FormCreate()
{
    m_export->setEnabled(false);
    // The all-groups entry goes first and is selected at index 0. If the group query fails, it is
    // the only entry.
    m_group->addItem(AllGroupsText());
    runQuery([this](QSqlDatabase db, QString *error) {
        QStringList groups;
        if (!ReadListingGroups(db, m_mode, &groups, error))
            return false;
        m_group->addItems(groups);
        return true;
    });
    m_group->setCurrentIndex(0);
}

void TBest_Buy::GroupTextChanged()
{
    runListing();
    // The flag is set only after runListing, because runListing clears it at its start.
    m_listedForGroupText = true;
}

void TBest_Buy::GroupChosen()
{
    // A choice of another group has changed the box's text, which has run the listing for it
    // already; a choice that left the text as it was runs it here.
    if (!m_listedForGroupText)
        runListing();
    m_listedForGroupText = false;
}

void TBest_Buy::runListing()
{
    // Clears the flag on every run, so a later GroupChosen lists again unless a text change has
    // run the listing since.
    m_listedForGroupText = false;
    ListingRequest request;
    request.mode = m_mode;
    request.fromText = m_from->text();
    request.toText = m_to->text();
    request.group = m_group->currentText();
    // checkedId() is -1 when no sort button is checked; this is clamped to 0, the date order.
    request.sort = ListingSort(std::max(0, m_sort->checkedId()));
    // A failed query empties the result, so neither the list, the reports nor the export keep the
    // previous listing.
    if (!runQuery([&](QSqlDatabase db, QString *error) { return RunListing(db, request, &m_result, error); }))
        m_result = ListingResult();
    showRows(m_result.rows);
    m_export->setEnabled(!m_result.rows.isEmpty());
}

void TBest_Buy::ReportClick(int layout)
{
    // The total passed to the report is the one computed with these rows, not a new sum.
    if (hasReportRows(int(m_result.rows.size())))
        previewReport(ListingReport(layout, m_mode, m_result.rows, m_result.total));
}

void TBest_Buy::ExportClick()
{
    // The file goes to the data folder under the mode's own name, as OutputName::Own, so it is
    // never written through a link planted there.
    const CsvTarget target{Shared().DataFolder + ListingModeOf(m_mode).fileName, OutputName::Own};
    QString warning, error;
    if (WriteListingCsv(target, m_mode, m_result.rows, &warning, &error))
        Dialogs().message(this, ExportDoneText(ListingExportedMessage(m_mode), warning));
    else
        Dialogs().error(this, error);
}
