#pragma once

#include "firstrun/first_run.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The first-run window, shown instead of the main window while the working folder has no
// app_path.txt: "create a new shop", "open existing data" or "try the demo". OK does the chosen
// way through FirstRunSetup and closes the window accepted once app_path.txt names the data;
// a refusal is shown through the dialogs port and leaves everything typed for another try.
// Cancel closes it rejected and writes nothing.
class TFirstRun : public QDialog
{
    Q_OBJECT
public:
    using FolderChooser = std::function<QString(QWidget *parent, const QString &start)>;

    explicit TFirstRun(const QString &workingFolder, QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("เริ่มใช้งาน Talvora Larderon 3.0"); }

    // The folder picker behind the "เลือก..." buttons (Qt's folder dialog unless a test sets one).
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    // The data folder written into app_path.txt, once accepted.
    const QString &dataFolder() const { return m_setup.dataFolder(); }

    QRadioButton *newShopChoice() const { return m_newShop; }
    QRadioButton *existingChoice() const { return m_existing; }
    QRadioButton *demoChoice() const { return m_demo; }
    QLineEdit *newFolderBox() const { return m_newFolder; }
    QLineEdit *businessNameBox() const { return m_businessName; }
    QLineEdit *passwordBox() const { return m_password; }
    QLineEdit *passwordAgainBox() const { return m_passwordAgain; }
    QLineEdit *existingFolderBox() const { return m_existingFolder; }
    QLineEdit *demoFolderBox() const { return m_demoFolder; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *chooseNewFolderButton() const { return m_chooseNew; }
    QPushButton *chooseExistingFolderButton() const { return m_chooseExisting; }

private:
    void ChoiceClick();
    void OkClick();
    void chooseInto(QLineEdit *box);

    FirstRunSetup m_setup;
    FolderChooser m_chooseFolder;
    QRadioButton *m_newShop = nullptr;
    QRadioButton *m_existing = nullptr;
    QRadioButton *m_demo = nullptr;
    QWidget *m_newPanel = nullptr;
    QWidget *m_existingPanel = nullptr;
    QWidget *m_demoPanel = nullptr;
    QLineEdit *m_newFolder = nullptr;
    QLineEdit *m_businessName = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_passwordAgain = nullptr;
    QLineEdit *m_existingFolder = nullptr;
    QLineEdit *m_demoFolder = nullptr;
    QPushButton *m_chooseNew = nullptr;
    QPushButton *m_chooseExisting = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
