#pragma once

#include "engine/connection.h"
#include "stockcount/count_store.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QCheckBox;
class QFrame;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

// The stock count window "ตรวจนับสินค้า": choose or start a count, print its sheet, enter counts
// with a barcode scanner or typed codes (the code box saves on Enter, so a scanner that types the
// code and Enter saves each scan at once), see and correct the entries, see the differences,
// print or export them and post them. The data work is CountStore's; the window shows its answers.
class TStock_Count : public QWidget
{
    Q_OBJECT
public:
    explicit TStock_Count(QWidget *parent = nullptr);
    ~TStock_Count() override;

    static QString caption() { return QStringLiteral("ตรวจนับสินค้า"); }

    QComboBox *countBox() const { return m_counts; }
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *groupsBox() const { return m_groups; }
    QLineEdit *fromCodeBox() const { return m_fromCode; }
    QLineEdit *toCodeBox() const { return m_toCode; }
    QLineEdit *noteBox() const { return m_note; }
    QPushButton *startButton() const { return m_start; }
    QLineEdit *codeBox() const { return m_code; }
    QLineEdit *quantityBox() const { return m_quantity; }
    QTableWidget *entryGrid() const { return m_entries; }
    QPushButton *correctButton() const { return m_correct; }
    QPushButton *removeButton() const { return m_remove; }
    QRadioButton *uncountedZero() const { return m_zero; }
    QTableWidget *differenceGrid() const { return m_differences; }
    QPushButton *postButton() const { return m_post; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Shown when a user of level 3 to 5 posts: the name and password of a level 1 or 2 user.
    QFrame *authorityPanel() const { return m_authority; }
    QLineEdit *authorityUserBox() const { return m_authorityUser; }
    QLineEdit *authorityPasswordBox() const { return m_authorityPassword; }
    QPushButton *authorityButton() const { return m_authorityGrant; }

    // The count chosen, if any.
    const CountInfo *currentCount() const;

private:
    void build();
    void StartClick();
    void CountChanged();
    void CodeEntered();
    void CorrectClick();
    void RemoveClick();
    void SheetClick();
    void DifferencesClick();
    void PrintDifferencesClick();
    void CsvClick();
    void XlsxClick();
    void PostClick();
    void CancelClick();
    void AuthorityClick();
    void post(const Counter &who);

    bool openStore();
    Counter counter() const;
    void loadCounts(const QString &select);
    void loadEntries();
    void appendEntry(const CountEntry &entry, double total);
    bool computeDifferences(CountDifferences *differences);
    Uncounted uncounted() const;
    void showProblem(const CountProblem &problem);
    void setEditable(bool open);

    // Declared first: destroyed after the store and every statement made on it.
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<CountStore> m_store;
    QList<CountInfo> m_list;
    QHash<QString, double> m_totals; // per product, of the entries shown

    QComboBox *m_counts = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_groups = nullptr;
    QLineEdit *m_fromCode = nullptr;
    QLineEdit *m_toCode = nullptr;
    QLineEdit *m_note = nullptr;
    QPushButton *m_start = nullptr;
    QCheckBox *m_sheetExpected = nullptr;
    QCheckBox *m_sheetBarcodes = nullptr;
    QPushButton *m_sheet = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_quantity = nullptr;
    QTableWidget *m_entries = nullptr;
    QPushButton *m_correct = nullptr;
    QPushButton *m_remove = nullptr;
    QRadioButton *m_zero = nullptr;
    QRadioButton *m_keep = nullptr;
    QTableWidget *m_differences = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_printDifferences = nullptr;
    QPushButton *m_csv = nullptr;
    QPushButton *m_xlsx = nullptr;
    QPushButton *m_post = nullptr;
    QPushButton *m_cancel = nullptr;
    QFrame *m_authority = nullptr;
    QLineEdit *m_authorityUser = nullptr;
    QLineEdit *m_authorityPassword = nullptr;
    QPushButton *m_authorityGrant = nullptr;
};
