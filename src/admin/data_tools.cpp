/*
 * Maintenance window for the data folder that app_path.txt names. It compacts or repairs the data,
 * and in a part shown on demand it makes backups and restores a chosen one. Each action first
 * points Shared().DatabasePath at that folder's data.abs. Compact, repair and restore drop the
 * window's own connection before the engine works on the file; afterwards showCompany reopens it
 * to show the company name. Backup and restore also relist the backups. The backup list is first
 * loaded when the window is shown, and each row keeps its file path for RestoreClick.
 */
#include "admin/data_tools.h"

#include "admin/database_tools.h"
#include "common/app_path_file.h"
#include "common/shared_state.h"
#include "db/data_connection.h"
#include "engine/maintenance.h"
#include "ui/busy_cursor.h"
#include "ui/dialogs.h"
#include "ui/escape_key.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

// Word wrap lets the long explanations beside each button fit the fixed window width.
QLabel *Explanation(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

Tdata_tools::Tdata_tools(const QString &workingFolder, QWidget *parent)
    : QWidget(parent)
    , m_workingFolder(workingFolder)
{
    setObjectName(QStringLiteral("Tdata_tools"));
    setWindowTitle(caption());

    m_compact = new QPushButton(QStringLiteral("Compact"), this);
    m_compact->setObjectName(QStringLiteral("Compact"));
    m_repair = new QPushButton(QStringLiteral("Repair"), this);
    m_repair->setObjectName(QStringLiteral("Repair"));
    m_close = new QPushButton(QStringLiteral("เลิก"), this);
    m_close->setObjectName(QStringLiteral("Close"));
    m_backupPartButton = new QPushButton(QStringLiteral("สำรอง / กู้คืนข้อมูล"), this);
    m_backupPartButton->setObjectName(QStringLiteral("BackupPart"));
    // Checkable, so toggled hands the shown state straight to BackupPartToggled.
    m_backupPartButton->setCheckable(true);
    auto *companyCaption = new QLabel(QStringLiteral("สถานประกอบการ"), this);
    companyCaption->setObjectName(QStringLiteral("CompanyCaption"));
    m_company = new QLineEdit(this);
    m_company->setObjectName(QStringLiteral("CompanyName"));
    m_company->setReadOnly(true);

    // Backup and restore, below the window's own controls, shown on demand.
    m_backupPart = new QWidget(this);
    m_backupPart->setObjectName(QStringLiteral("BackupPartBox"));
    m_backup = new QPushButton(QStringLiteral("สำรองข้อมูล (Backup)"), m_backupPart);
    m_restore = new QPushButton(QStringLiteral("กู้คืนข้อมูล (Restore)"), m_backupPart);
    // Date, time and size columns; single row selection means RestoreClick works on exactly one
    // backup.
    m_list = new QTableWidget(0, 3, m_backupPart);
    m_list->setObjectName(QStringLiteral("BackupList"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("วันที่"), QStringLiteral("เวลา"), QStringLiteral("ขนาด")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);

    // Compact, Repair, เลิก, then the company: the window's own controls, top to bottom.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setVerticalSpacing(4);
    layout->addWidget(m_compact, 0, 0);
    layout->addWidget(Explanation(QStringLiteral("สำหรับแก้ไขฐานข้อมูลที่มีขนาดโตผิดปกติ"), this), 0, 1);
    layout->addWidget(m_repair, 1, 0);
    layout->addWidget(Explanation(QStringLiteral("สำหรับแก้ไขฐานข้อมูลที่มีปัญหา Index ไม่สามารถค้นหาข้อมูลได้"), this), 1, 1);
    layout->addWidget(m_close, 2, 0);
    layout->addWidget(m_backupPartButton, 2, 1, Qt::AlignRight);
    layout->addWidget(companyCaption, 3, 0, 1, 2);
    layout->addWidget(m_company, 4, 0, 1, 2);
    layout->addWidget(m_backupPart, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(1, 1);
    auto *backupLayout = new QGridLayout(m_backupPart);
    backupLayout->setContentsMargins(0, 4, 0, 0);
    backupLayout->setColumnStretch(1, 1);
    backupLayout->addWidget(m_backup, 0, 0);
    backupLayout->addWidget(Explanation(QStringLiteral("เก็บสำเนาฐานข้อมูลไว้ในโฟลเดอร์ backup ผู้อื่นยังทำงานต่อได้"), m_backupPart), 0, 1);
    backupLayout->addWidget(m_restore, 1, 0);
    backupLayout->addWidget(Explanation(QStringLiteral("นำข้อมูลที่เลือกจากรายการข้อมูลสำรองกลับมาใช้แทนข้อมูลปัจจุบัน"), m_backupPart), 1, 1);
    backupLayout->addWidget(m_list, 2, 0, 1, 2);
    // Hidden until m_backupPartButton is toggled on, because the fixed kHeight leaves no room for
    // it.
    m_backupPart->hide();
    setFixedSize(kWidth, kHeight);
    QWidget::setTabOrder(m_compact, m_repair);
    QWidget::setTabOrder(m_repair, m_close);
    QWidget::setTabOrder(m_close, m_backupPartButton);
    QWidget::setTabOrder(m_backupPartButton, m_company);

    connect(m_compact, &QPushButton::clicked, this, &Tdata_tools::CompactClick);
    connect(m_repair, &QPushButton::clicked, this, &Tdata_tools::RepairClick);
    connect(m_backup, &QPushButton::clicked, this, &Tdata_tools::BackupClick);
    connect(m_restore, &QPushButton::clicked, this, &Tdata_tools::RestoreClick);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_backupPartButton, &QPushButton::toggled, this, &Tdata_tools::BackupPartToggled);
    // Esc goes through the close button, so it closes the window the same way เลิก does.
    OnEscape(this, [this] { m_close->click(); });
}

Tdata_tools::~Tdata_tools() = default;

void Tdata_tools::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads the list; later shows keep it as the last action left it.
    if (m_activated)
        return;
    m_activated = true;
    // The list of the folder app_path.txt names. A folder that cannot be known, or whose backups
    // cannot be listed, is said at once: the user came here to look after that data.
    QString folder, error;
    if (!ReadDataFolder(m_workingFolder, &folder, &error)) {
        Dialogs().error(this, error);
        return;
    }
    // No connection is opened here, so the company field stays empty until an action calls
    // showCompany.
    showBackups(folder + QStringLiteral("data.abs"));
}

void Tdata_tools::BackupPartToggled(bool shown)
{
    m_backupPart->setVisible(shown);
    // The change is taken before setFixedHeight, because this->height() afterwards is already the
    // new height; showing grows the frame by kHeightWithBackups - kHeight and hiding shrinks it by
    // the same amount.
    const int height = shown ? kHeightWithBackups : kHeight;
    const int change = height - this->height();
    setFixedHeight(height);
    // Inside the main window the frame grows and shrinks with the window.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->setFixedSize(frame->width(), frame->height() + change);
}

// The folder is read again on every action, so each action follows what app_path.txt names at that
// moment; on false the user has already been told why.
bool Tdata_tools::pointAtData()
{
    QString folder, error;
    if (!ReadDataFolder(m_workingFolder, &folder, &error)) {
        Dialogs().error(this, error);
        return false;
    }
    Shared().DatabasePath = folder + QStringLiteral("data.abs");
    return true;
}

bool Tdata_tools::openConnection()
{
    // Resetting first closes any old connection before a new one opens; a failure leaves
    // m_connection empty and shows the reason.
    m_connection.reset();
    QString error;
    m_connection = OpenToolsConnection(Shared().DatabasePath, &error);
    if (!m_connection)
        Dialogs().error(this, CannotOpenDataText(error));
    return bool(m_connection);
}

void Tdata_tools::showCompany()
{
    if (!openConnection())
        return;
    QString name, error;
    if (!ReadCompanyName(m_connection->database(), &name, &error))
        Dialogs().error(this, CannotOpenDataText(error));
    else
        m_company->setText(name);
}

// After a failed compact (m_maintenanceStopped), Compact and Repair stay disabled whatever enabled
// says, while Backup and Restore still follow it.
void Tdata_tools::setButtonsEnabled(bool enabled)
{
    m_compact->setEnabled(enabled && !m_maintenanceStopped);
    m_repair->setEnabled(enabled && !m_maintenanceStopped);
    m_backup->setEnabled(enabled);
    m_restore->setEnabled(enabled);
}

void Tdata_tools::showBackups(const QString &databasePath)
{
    QString error;
    // On failure the list is emptied, so the table offers no stale rows after the error.
    if (!ListBackups(databasePath, BackupFolder(databasePath), &m_backups, &error)) {
        m_backups.clear();
        Dialogs().error(this, BackupListFailedText(error));
    }
    m_list->setRowCount(int(m_backups.size()));
    for (int row = 0; row < m_backups.size(); ++row) {
        const BackupFile &backup = m_backups.at(row);
        const QStringList cells = {BackupDateText(backup), BackupTimeText(backup), SizeText(backup.size)};
        for (int column = 0; column < cells.size(); ++column)
            m_list->setItem(row, column, new QTableWidgetItem(cells.at(column)));
        // The full path rides on column 0's item; RestoreClick matches on it rather than on the
        // row number.
        m_list->item(row, 0)->setData(Qt::UserRole, backup.path);
    }
    m_list->resizeColumnsToContents();
}

void Tdata_tools::CompactClick()
{
    // Opening the connection first proves the data can be reached; it is then dropped so the
    // compact works without this window holding the file.
    if (!pointAtData() || !openConnection())
        return;
    setButtonsEnabled(false);
    m_connection.reset();
    QString error;
    bool done = false;
    {
        const BusyCursor busy;
        done = CompactData(Shared().DatabasePath, &error);
    }
    showCompany();
    if (done) {
        setButtonsEnabled(true);
        Dialogs().message(this, FinishedText());
        return;
    }
    // Once a compact fails, Compact and Repair stay off for this window while Backup and Restore
    // remain usable.
    m_maintenanceStopped = true;
    setButtonsEnabled(true);
    const QString text = CompactFailedText(error);
    Dialogs().message(this, text);
    Dialogs().error(this, text);
}

void Tdata_tools::RepairClick()
{
    if (!pointAtData() || !openConnection())
        return;
    setButtonsEnabled(false);
    m_connection.reset();
    QString report, error;
    bool done = false;
    {
        const BusyCursor busy;
        // RepairData calls this with its findings and goes on only on a yes; the wait cursor is
        // lifted for the question and put back afterwards so the dialog is not under it.
        done = RepairData(Shared().DatabasePath, &report, &error, [this](const QString &findings) {
            QApplication::restoreOverrideCursor();
            const bool accepted = Dialogs().askYesNo(this, RepairLossQuestion(findings));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return accepted;
        });
    }
    showCompany();
    // A finished repair with findings is still shown as an error, with the findings text.
    if (done && RepairFoundNoProblems(report)) {
        Dialogs().message(this, FinishedText());
    } else {
        // Trimming the joined text means an empty report or error leaves no blank first or last
        // line.
        const QString text = done ? RepairFindingsText(report)
                                  : RepairFailedText(QStringList({report, error}).join(u'\n').trimmed());
        Dialogs().error(this, text);
        Dialogs().message(this, text);
    }
    setButtonsEnabled(true);
}

void Tdata_tools::BackupClick()
{
    if (!pointAtData())
        return;
    // Unlike compact and restore, the connection is kept: a backup is taken while others keep
    // working.
    setButtonsEnabled(false);
    const QString databasePath = Shared().DatabasePath;
    BackupOutcome outcome;
    QString error;
    bool done = false;
    {
        const BusyCursor busy;
        done = MakeBackup(databasePath, BackupFolder(databasePath), &outcome, &error);
    }
    // The company and list are refreshed even after a failure, so the table shows whatever files
    // the attempt left.
    showCompany();
    showBackups(databasePath);
    setButtonsEnabled(true);
    if (done)
        Dialogs().message(this, BackupDoneText(outcome));
    else
        Dialogs().error(this, BackupFailedText() + u'\n' + error);
}

void Tdata_tools::RestoreClick()
{
    if (!pointAtData())
        return;
    const QString databasePath = Shared().DatabasePath;
    const QList<QTableWidgetItem *> selected = m_list->selectedItems();
    // The chosen path is read before showBackups rebuilds the rows, which would lose the
    // selection.
    const QString chosen =
        selected.isEmpty() ? QString() : m_list->item(selected.first()->row(), 0)->data(Qt::UserRole).toString();
    // The list as the folder holds it now: a backup removed meanwhile is no longer offered.
    showBackups(databasePath);
    const auto backup = std::find_if(m_backups.cbegin(), m_backups.cend(),
                                     [&chosen](const BackupFile &file) { return file.path == chosen; });
    // Nothing selected, or the selected file no longer listed, both end with the same prompt to
    // choose a backup.
    if (chosen.isEmpty() || backup == m_backups.cend()) {
        Dialogs().message(this, NoBackupChosenText());
        return;
    }
    if (!Dialogs().askYesNo(this, RestoreQuestion(*backup)))
        return;
    setButtonsEnabled(false);
    // This window gives up its connection so it does not itself keep the data in use;
    // RestoreFailedText has its own text for data still in use elsewhere.
    m_connection.reset();
    RestoreOutcome outcome;
    QString error;
    bool done = false;
    {
        const BusyCursor busy;
        done = RestoreBackup(databasePath, backup->path, &outcome, &error);
    }
    // showCompany opens a fresh connection, so the name shown is that of the restored data.
    showCompany();
    showBackups(databasePath);
    setButtonsEnabled(true);
    if (done)
        Dialogs().message(this, RestoreDoneText(outcome));
    else
        Dialogs().error(this, RestoreFailedText(outcome) + u'\n' + error);
}
