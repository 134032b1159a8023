#include "admin/ref_database.h"

#include "admin/database_choice.h"
#include "admin/database_tools.h"
#include "common/app_path_file.h"
#include "common/shared_state.h"
#include "db/data_connection.h"
#include "ui/dialogs.h"
#include "ui/escape_key.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TRef_Database::TRef_Database(const QString &workingFolder, QWidget *parent)
    : QWidget(parent)
    , m_workingFolder(workingFolder)
{
    setObjectName(QStringLiteral("TRef_Database"));
    setWindowTitle(caption());
    // Only a close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_folder = new QPlainTextEdit(this);
    m_folder->setObjectName(QStringLiteral("Memo1"));
    m_folder->setFixedSize(300, 51);
    m_folder->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_default = new QPushButton(QStringLiteral("ใช้ค่า Default"), this);
    m_test = new QPushButton(QStringLiteral("ทดสอบการติดต่อ"), this);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("ResultLine"));
    m_result->hide();
    m_save = new QPushButton(QStringLiteral("บันทึกเข้าระบบ"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_folder, 0, 0);
    layout->addWidget(m_default, 0, 1, Qt::AlignTop);
    layout->addWidget(m_test, 1, 0, Qt::AlignLeft);
    layout->addWidget(m_result, 2, 0);
    layout->addWidget(m_save, 3, 0, Qt::AlignLeft);
    layout->setRowStretch(4, 1);
    setFixedSize(457, 273);

    connect(m_default, &QPushButton::clicked, this, &TRef_Database::DefaultClick);
    connect(m_test, &QPushButton::clicked, this, &TRef_Database::TestClick);
    connect(m_save, &QPushButton::clicked, this, &TRef_Database::SaveClick);
    // As the close box: nothing is saved.
    OnEscape(this, [this] { close(); });
}

TRef_Database::~TRef_Database() = default;

void TRef_Database::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

QString TRef_Database::boxText() const
{
    return FolderText(m_folder->toPlainText());
}

void TRef_Database::FormActivate()
{
    QString folder, error;
    if (!ReadAppPath(m_workingFolder, &folder, &error)) {
        Dialogs().error(this, error);
        return;
    }
    m_folder->setPlainText(folder);
    SharedState &shared = Shared();
    shared.DataFolder = boxText();
    shared.DatabasePath = shared.DataFolder + QStringLiteral("data.abs");
}

void TRef_Database::DefaultClick()
{
    m_folder->setPlainText(DefaultDataFolder());
    Shared().DatabasePath = boxText() + QStringLiteral("data.abs");
}

void TRef_Database::TestClick()
{
    // An empty box names no folder: "data.abs" alone would be looked for wherever the program runs.
    if (boxText().trimmed().isEmpty()) {
        Dialogs().message(this, NoFolderTypedText());
        return;
    }
    Shared().DatabasePath = boxText() + QStringLiteral("data.abs");
    // The test only looks: older data stay as they are (the program upgrades them when it opens
    // them for work, after a copy), and the connection closes again so that it never stands in the
    // way of compaction, repair or a restore.
    QString error;
    const std::unique_ptr<Connection> connection = OpenDataConnectionAsIs(CurrentConnectionSettings(), &error);
    if (!connection) {
        Dialogs().error(this, CannotOpenDataText(error));
        return;
    }
    QString name;
    bool connected = false;
    if (!ReadCompanyName(connection->database(), &name, &error, &connected)) {
        Dialogs().error(this, CannotOpenDataText(error));
        return;
    }
    m_result->setText(ConnectionTestText(connected));
    m_result->show();
}

void TRef_Database::SaveClick()
{
    // The file first: a folder that could not be saved changes nothing.
    const QString folder = boxText();
    QString error;
    if (!WriteAppPath(m_workingFolder, folder, &error)) {
        Dialogs().error(this, QStringLiteral("บันทึกไม่ได้\n(%1)").arg(error));
        return;
    }
    Shared().DataFolder = folder;
    close();
}
