/*
 * The window that lists the audit trail's rows. The constructor builds the filter boxes and the
 * grid, opens a data connection of its own and shows the rows at once; when no connection opens,
 * m_connection stays null and every later click returns early. ShowClick turns the boxes into an
 * AuditFilter, has the model load through the connection and reports the count. ArchiveClick, for
 * level 1 only, hands the rows before the first date to ArchiveAuditRows with a file name and then
 * shows again. The model must be destroyed before the connection.
 */
#include "audit/audit_window.h"

#include "audit/audit_rows_model.h"
#include "common/dates.h"
#include "common/shared_state.h"
#include "db/data_connection.h"
#include "ui/busy_cursor.h"
#include "ui/date_picker.h"
#include "ui/dialogs.h"
#include "ui/enter_moves_focus.h"
#include "ui/window_without_data.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// What the grid shows at most: the newest rows first.
constexpr int kShownRows = 100000;

} // namespace

TAudit_Trail::TAudit_Trail(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TAudit_Trail"));
    setWindowTitle(caption());
    build();
    QString error;
    // The widgets exist before the connection is tried, so the window that closes for want of data
    // is already whole; forDocument, ShowClick and ArchiveClick all check m_connection before they
    // use it.
    m_connection = OpenDataConnection(&error);
    if (!m_connection) {
        CloseWindowWithoutData(this, error);
        return;
    }
    ShowClick();
}

TAudit_Trail::~TAudit_Trail()
{
    // The model reads its rows through the window's connection: it goes first, so that no handle
    // of it is left when the connection is closed.
    delete m_model;
}

TAudit_Trail *TAudit_Trail::forDocument(const QString &number)
{
    // The constructor has already read the current month; the dates and the document number are
    // set afterwards, and a second ShowClick reads again with them, but only when the connection
    // opened.
    auto *window = new TAudit_Trail;
    // A document's whole history, whatever its days.
    window->m_from->setDate(FirstDateOfText());
    window->m_to->setDate(QDate::currentDate());
    window->m_document->setText(number);
    window->setWindowTitle(caption() + QStringLiteral(" : ") + number);
    if (window->m_connection)
        window->ShowClick();
    return window;
}

void TAudit_Trail::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *filters = new QGridLayout;
    m_from = new DatePicker(this);
    m_from->setObjectName(QStringLiteral("FromDate"));
    m_to = new DatePicker(this);
    m_to->setObjectName(QStringLiteral("ToDate"));
    const QDate today = QDate::currentDate();
    // The default range runs from the first day of the current month to today: on the 17th it
    // covers the 1st to the 17th.
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("User"));
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("Action"));
    // filter() takes the item's data, not its text: this first item gives an empty action, each of
    // the others its action name.
    m_action->addItem(QStringLiteral("ทั้งหมด"), QString());
    for (const QString &action : AuditActions())
        m_action->addItem(action, action);
    m_document = new QLineEdit(this);
    m_document->setObjectName(QStringLiteral("Document"));
    m_product = new QLineEdit(this);
    m_product->setObjectName(QStringLiteral("Product"));
    m_show = new QPushButton(QStringLiteral("แสดง"), this);
    m_show->setObjectName(QStringLiteral("Show"));
    m_archive = new QPushButton(QStringLiteral("เก็บเข้าแฟ้ม"), this);
    m_archive->setObjectName(QStringLiteral("Archive"));
    m_archive->setToolTip(QStringLiteral("เก็บประวัติก่อนวันที่เริ่มต้นเข้าแฟ้ม"));
    // Only the administrator archives.
    m_archive->setVisible(Shared().CurrentUserLevel == 1);

    filters->addWidget(new QLabel(QStringLiteral("ตั้งแต่วันที่"), this), 0, 0);
    filters->addWidget(m_from, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("ถึงวันที่"), this), 0, 2);
    filters->addWidget(m_to, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("ผู้ใช้"), this), 0, 4);
    filters->addWidget(m_user, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("การกระทำ"), this), 1, 0);
    filters->addWidget(m_action, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("เลขที่เอกสาร"), this), 1, 2);
    filters->addWidget(m_document, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("รหัสสินค้า"), this), 1, 4);
    filters->addWidget(m_product, 1, 5);
    filters->addWidget(m_show, 0, 6);
    filters->addWidget(m_archive, 1, 6);
    layout->addLayout(filters);

    m_model = new AuditRowsModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(AuditRowsModel::Before, 260);
    layout->addWidget(m_grid, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Count"));
    layout->addWidget(m_count);

    auto *enter = new EnterMovesFocus(this);
    // Enter steps through the text boxes and the action box to the Show button; the date pickers
    // are not in the chain.
    enter->chain({m_user, m_action, m_document, m_product, m_show});
    connect(m_show, &QPushButton::clicked, this, &TAudit_Trail::ShowClick);
    connect(m_archive, &QPushButton::clicked, this, &TAudit_Trail::ArchiveClick);
    resize(1000, 600);
}

AuditFilter TAudit_Trail::filter() const
{
    AuditFilter f;
    f.from = m_from->date();
    f.to = m_to->date();
    f.user = m_user->text().trimmed();
    f.action = m_action->currentData().toString();
    f.document = m_document->text().trimmed();
    f.product = m_product->text().trimmed();
    // Newest first with a limit means the grid holds the latest kShownRows rows, not the earliest.
    f.newestFirst = true;
    f.limit = kShownRows;
    return f;
}

void TAudit_Trail::ShowClick()
{
    if (!m_connection)
        return;
    const AuditFilter f = filter();
    // The order is checked only when both dates are valid; a reversed range shows a message and
    // leaves the grid as it was.
    if (f.from.isValid() && f.to.isValid() && f.from > f.to)
        return Dialogs().message(this, QStringLiteral("วันที่เริ่มต้นต้องไม่เกินวันที่สิ้นสุด"));
    QString error;
    {
        // The busy cursor lives only in this block, so it is gone before an error dialog opens.
        BusyCursor busy;
        if (!m_model->load(m_connection->database(), f, &error))
            return Dialogs().error(this, QStringLiteral("อ่านประวัติการแก้ไขข้อมูลไม่ได้\n(%1)").arg(error));
    }
    const int shown = m_model->rowCount();
    // Reaching the limit means more rows may exist, so the label then says only the latest are
    // shown; below it the label gives the plain count.
    m_count->setText(shown >= kShownRows ? QStringLiteral("แสดง %1 รายการล่าสุด").arg(shown)
                                         : QStringLiteral("จำนวน %1 รายการ").arg(shown));
}

void TAudit_Trail::ArchiveClick()
{
    if (!m_connection || Shared().CurrentUserLevel != 1)
        return;
    const QDate before = m_from->date();
    // The proposed name is audit-before- with the first date as yyyyMMdd and .json, in the data
    // folder; the user may change it in the next dialog.
    QString file = QDir(Shared().DataFolder)
                       .absoluteFilePath(QStringLiteral("audit-before-%1.json").arg(before.toString(QStringLiteral("yyyyMMdd"))));
    // A cancelled dialog archives nothing.
    if (!Dialogs().inputText(this, caption(), QStringLiteral("เก็บประวัติก่อนวันที่ %1 เข้าแฟ้ม").arg(DateToText(before)), file))
        return;
    qint64 archived = 0;
    QString error;
    // The trimmed name goes both to the archive and to the message, so the message names the file
    // written.
    if (!ArchiveAuditRows(m_connection->database(), before, file.trimmed(), &archived, &error))
        return Dialogs().error(this, QStringLiteral("เก็บประวัติการแก้ไขข้อมูลเข้าแฟ้มไม่ได้\n(%1)").arg(error));
    Dialogs().message(this, QStringLiteral("เก็บประวัติ %1 รายการเข้าแฟ้ม %2 แล้ว").arg(archived).arg(file.trimmed()));
    // Reading again with the same filter shows the trail as the archive left it.
    ShowClick();
}
