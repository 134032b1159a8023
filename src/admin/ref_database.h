#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The data-folder window: shows the folder kept in app_path.txt, offers the default folder, tests
// whether a database can be opened there and saves the folder for the next start. Which shared
// value changes when: the first activation sets DataFolder and DatabasePath from the file; the
// default and the test buttons set DatabasePath only; saving sets DataFolder only. The window
// holds no connection: the test opens one and closes it again.
class TRef_Database : public QWidget
{
    Q_OBJECT
public:
    // workingFolder is where app_path.txt lives.
    explicit TRef_Database(const QString &workingFolder, QWidget *parent = nullptr);
    ~TRef_Database() override;

    static QString caption() { return QStringLiteral("Talvora_Database"); }

    QPlainTextEdit *folderBox() const { return m_folder; }
    QPushButton *defaultButton() const { return m_default; }
    QPushButton *testButton() const { return m_test; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *resultLine() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void DefaultClick();
    void TestClick();
    void SaveClick();
    QString boxText() const;

    QString m_workingFolder;
    bool m_activated = false;
    QPlainTextEdit *m_folder = nullptr;
    QPushButton *m_default = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_result = nullptr;
};
