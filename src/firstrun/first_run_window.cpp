/*
 * Builds the first-run dialog: three radio choices, each with a panel of boxes, plus OK and
 * Cancel. ChoiceClick enables only the checked choice's panel. OkClick passes that panel's texts
 * to the matching FirstRunSetup call, shows the setup's message on a refusal and accepts on
 * success. The folder buttons go through m_chooseFolder, which can be replaced, and write the
 * chosen folder back in FolderOf's form. Every button is kept from being default, so Enter in a
 * box is left to EnterMovesFocus.
 */
#include "firstrun/first_run_window.h"

#include "db/schema.h"
#include "ui/dialogs.h"
#include "ui/enter_moves_focus.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString ChooseFolderWithDialog(QWidget *parent, const QString &start)
{
    // An empty string comes back when the dialog is cancelled, and chooseInto then leaves the box
    // unchanged.
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("เลือกโฟลเดอร์"), start);
}

// A folder box with its "เลือก..." button on one row.
QWidget *folderRow(QLineEdit *box, QPushButton *choose, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the box all the spare width; a null choose leaves the box alone on
    // the row.
    layout->addWidget(box, 1);
    if (choose)
        layout->addWidget(choose);
    return row;
}

// The captions of the three panels' boxes, one width for all so their boxes line up.
QLabel *boxCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The one minimum width of 140 makes the three forms' label columns equal, so boxes in
    // different panels start at the same place.
    label->setMinimumWidth(140);
    return label;
}

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TFirstRun::TFirstRun(const QString &workingFolder, QWidget *parent)
    : QDialog(parent)
    , m_setup(workingFolder)
    , m_chooseFolder(ChooseFolderWithDialog)
{
    setObjectName(QStringLiteral("TFirstRun"));
    setWindowTitle(caption());

    auto *heading = hint(QStringLiteral("ยังไม่ได้เลือกข้อมูลที่จะใช้งาน กรุณาเลือกวิธีเริ่มต้น"), this);
    m_newShop = new QRadioButton(QStringLiteral("สร้างร้านใหม่"), this);
    m_existing = new QRadioButton(QStringLiteral("เปิดข้อมูลที่มีอยู่"), this);
    m_demo = new QRadioButton(QStringLiteral("ทดลองใช้ด้วยข้อมูลตัวอย่าง"), this);
    auto *choices = new QButtonGroup(this);
    // Putting the three radio buttons in one group makes them exclusive, and any click on them
    // reaches ChoiceClick.
    for (QRadioButton *choice : {m_newShop, m_existing, m_demo})
        choices->addButton(choice);

    // Create a new shop: where, the business name and the administrator's own password.
    m_newPanel = new QWidget(this);
    m_newFolder = new QLineEdit(FirstRunSetup::OfferedDataFolder(), m_newPanel);
    m_newFolder->setObjectName(QStringLiteral("NewFolder"));
    m_chooseNew = new QPushButton(QStringLiteral("เลือก..."), m_newPanel);
    m_businessName = new QLineEdit(m_newPanel);
    m_businessName->setObjectName(QStringLiteral("BusinessName"));
    // The maximum lengths use the same schema widths that createShop checks, so a box cannot take
    // more than the setup accepts.
    m_businessName->setMaxLength(ColumnWidth(QStringLiteral("orvexsys"), QStringLiteral("OF_NAME")));
    m_password = new QLineEdit(m_newPanel);
    m_password->setObjectName(QStringLiteral("Password"));
    m_passwordAgain = new QLineEdit(m_newPanel);
    m_passwordAgain->setObjectName(QStringLiteral("PasswordAgain"));
    for (QLineEdit *box : {m_password, m_passwordAgain}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(ColumnWidth(QStringLiteral("market"), QStringLiteral("PASSWD")));
    }
    auto *newForm = new QFormLayout(m_newPanel);
    newForm->addRow(boxCaption(QStringLiteral("โฟลเดอร์ข้อมูล"), m_newPanel), folderRow(m_newFolder, m_chooseNew, m_newPanel));
    newForm->addRow(boxCaption(QStringLiteral("ชื่อร้าน / หน่วยงาน"), m_newPanel), m_businessName);
    newForm->addRow(boxCaption(QStringLiteral("รหัสผ่านของ admin"), m_newPanel), m_password);
    newForm->addRow(boxCaption(QStringLiteral("ยืนยันรหัสผ่าน"), m_newPanel), m_passwordAgain);
    newForm->addRow(hint(QStringLiteral("เข้าระบบครั้งแรกด้วยชื่อผู้ใช้ admin และรหัสผ่านที่ตั้งไว้นี้"), m_newPanel));

    // Open existing data: a folder holding data.abs or server.ini.
    m_existingPanel = new QWidget(this);
    m_existingFolder = new QLineEdit(m_existingPanel);
    m_existingFolder->setObjectName(QStringLiteral("ExistingFolder"));
    m_chooseExisting = new QPushButton(QStringLiteral("เลือก..."), m_existingPanel);
    auto *existingForm = new QFormLayout(m_existingPanel);
    existingForm->addRow(boxCaption(QStringLiteral("โฟลเดอร์ข้อมูล"), m_existingPanel), folderRow(m_existingFolder, m_chooseExisting, m_existingPanel));
    existingForm->addRow(hint(QStringLiteral("โฟลเดอร์ที่มี data.abs หรือ server.ini เช่น โฟลเดอร์ที่แชร์จากเครื่องอื่น"),
                              m_existingPanel));

    // Try the demo: a folder of made-up data beside the offered data folder.
    m_demoPanel = new QWidget(this);
    // The demo box starts on demo/ beside the offered data folder, as DemoFolderBeside derives it.
    m_demoFolder = new QLineEdit(FirstRunSetup::DemoFolderBeside(FirstRunSetup::OfferedDataFolder()), m_demoPanel);
    m_demoFolder->setObjectName(QStringLiteral("DemoFolder"));
    auto *demoForm = new QFormLayout(m_demoPanel);
    demoForm->addRow(boxCaption(QStringLiteral("โฟลเดอร์ข้อมูลตัวอย่าง"), m_demoPanel), m_demoFolder);
    demoForm->addRow(hint(QStringLiteral("ข้อมูลสมมุติสำหรับทดลองใช้ เข้าระบบด้วย admin รหัสผ่าน 9806"), m_demoPanel));

    m_ok = new QPushButton(QStringLiteral("ตกลง"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_cancel = new QPushButton(QStringLiteral("ยกเลิก"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    // Enter moves the focus; only a click (or Space) on OK does the work.
    for (QPushButton *button : {m_ok, m_cancel, m_chooseNew, m_chooseExisting}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_newShop);
    layout->addWidget(m_newPanel);
    layout->addWidget(m_existing);
    layout->addWidget(m_existingPanel);
    layout->addWidget(m_demo);
    layout->addWidget(m_demoPanel);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    auto *enter = new EnterMovesFocus(this);
    // The new-shop boxes are chained in order and end on OK; each one-box panel links its box
    // straight to OK.
    enter->chain({m_newFolder, m_businessName, m_password, m_passwordAgain, m_ok});
    enter->link(m_existingFolder, m_ok);
    enter->link(m_demoFolder, m_ok);

    connect(choices, &QButtonGroup::buttonClicked, this, &TFirstRun::ChoiceClick);
    connect(m_chooseNew, &QPushButton::clicked, this, [this] { chooseInto(m_newFolder); });
    connect(m_chooseExisting, &QPushButton::clicked, this, [this] { chooseInto(m_existingFolder); });
    connect(m_ok, &QPushButton::clicked, this, &TFirstRun::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // setChecked emits no buttonClicked, so ChoiceClick is called by hand to set the panels. Focus
    // then goes to the business name because the folder box is already filled.
    m_newShop->setChecked(true);
    ChoiceClick();
    m_businessName->setFocus();
}

void TFirstRun::ChoiceClick()
{
    m_newPanel->setEnabled(m_newShop->isChecked());
    m_existingPanel->setEnabled(m_existing->isChecked());
    m_demoPanel->setEnabled(m_demo->isChecked());
    // Focus moves to the checked panel's folder box; for the new-shop choice it is left where it
    // is.
    if (m_existing->isChecked())
        m_existingFolder->setFocus();
    else if (m_demo->isChecked())
        m_demoFolder->setFocus();
}

void TFirstRun::chooseInto(QLineEdit *box)
{
    // The box's text is normalised first; an empty or relative text starts the chooser in the home
    // folder instead.
    const QString start = FirstRunSetup::FolderOf(box->text());
    const QString chosen = m_chooseFolder(this, start.isEmpty() ? QDir::homePath() : start);
    if (chosen.isEmpty())
        return;
    // FolderOf adds the trailing separator, so a chosen folder shows in the same form as the
    // offered one.
    box->setText(FirstRunSetup::FolderOf(chosen));
    box->setFocus();
}

void TFirstRun::OkClick()
{
    bool done = false;
    // The constructor checks one choice and the group keeps them exclusive, so the final else is
    // the demo.
    if (m_newShop->isChecked()) {
        done = m_setup.createShop({m_newFolder->text(), m_businessName->text(), m_password->text(),
                                   m_passwordAgain->text()});
    } else if (m_existing->isChecked()) {
        done = m_setup.openExisting(m_existingFolder->text());
    } else {
        done = m_setup.tryDemo(m_demoFolder->text());
    }
    // On a refusal the window stays open with everything typed kept for another try.
    if (!done) {
        Dialogs().message(this, m_setup.message());
        return;
    }
    accept();
}
