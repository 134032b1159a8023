#pragma once

#include "reports/movement_analysis.h"
#include "reports/report_window.h"
#include "ui/search_panel.h"

#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the per-item analysis and the party history share: the direction (goods in / goods out),
// the scope (all / one), the name box with its search panel over the list, the four sort orders,
// the list of posted lines, the quantity total of one and the printed listing. The two differ in
// what "one" is (a product code, or a party name written on the headers) and in their texts.
class LineHistoryWindow : public ReportWindow
{
    Q_OBJECT
public:
    QPushButton *processButton() const { return m_process; }
    QPushButton *reportButton() const { return m_report; }
    QButtonGroup *directionChoice() const { return m_direction; } // 0 goods in, 1 goods out
    QButtonGroup *scopeChoice() const { return m_scope; }         // 0 all, 1 one
    QButtonGroup *sortChoice() const { return m_sort; }           // 0 date, 1 number, 2 quantity, 3 name
    QLineEdit *nameBox() const { return m_name; }
    QPushButton *searchButton() const { return m_search; }
    SearchPanel *searchPanel() const { return m_panel; }
    QGroupBox *searchFrame() const { return m_searchFrame; }
    // The status line "จำนวน / หน่วย :" with the total, and the total's own label.
    QWidget *totalLine() const { return m_totalLine; }
    QLabel *totalLabel() const { return m_totalLabel; }
    // The product code or party name chosen; nullopt until one is.
    const std::optional<QString> &chosen() const { return m_chosen; }
    const QList<QVariantMap> &rows() const { return m_rows; }
    double total() const { return m_total; }
    Direction direction() const;

protected:
    // The texts that follow the direction.
    struct Texts
    {
        QString caption;
        QString searchFrame;
        QString firstColumn;  // the list's first column
        QString scopeTitle;   // empty: the scope choice keeps its title
        QString reportTitle;
        QString reportFirstHeading;
    };
    // When something is processed: the caption a window sets afterwards.
    enum class Event { Process, Direction, Scope, Sort, NameEnter, PanelBack };

    struct Subject
    {
        bool byParty;
        QString scopeTitle;     // "  สินค้า  " or " กรองข้อมูล  "
        QString searchFrame;    // the name box's frame at creation
        QString lastSort;       // "ชื่อสินค้า" or "ชื่อ"
        QString firstListKey;   // PRO_NO or CUST_NAME: the first column of the list and of the print
        QString chosenColumn;   // of a choice row: what "one" compares (PRO_NO or CUST_NAME)
        SearchPanelDef panel;
    };
    // The search panel over a look-up list of codes and names: "รหัส" first, both found by their
    // beginning, "กลับ" closes.
    static SearchPanelDef PanelOver(const QString &codeColumn, const QString &nameColumn);

    LineHistoryWindow(const QString &objectName, const Subject &subject, QWidget *parent);
    // The constructor's last step, once the window's virtuals exist.
    void FormActivate();

    virtual Texts textsFor(Direction direction, bool changed) const = 0;
    virtual bool readChoices(QSqlDatabase db, Direction direction, RecordList *rows, QString *error) = 0;
    // The caption after an event; the empty text keeps the caption.
    virtual QString captionAfter(Event event, Direction direction) const = 0;
    // The caption while the event's query runs; the empty text keeps the caption.
    virtual QString captionWhile(Event) const { return {}; }
    const QString &nameColumn() const { return m_subject.panel.nameColumn; }

private:
    void applyTexts(bool changed);
    void readChoiceList();
    void showTotal(bool one);
    void process(Event event);
    void DirectionClick();
    void ScopeClick();
    void NameReturnPressed();
    void SearchClick();
    void PanelEnter(int row);
    void PanelBack();
    // Makes row the look-up list's current entry and takes it into the name box and the choice.
    void takeChoice(int row);
    void ReportClick();

    Subject m_subject;
    QPushButton *m_process = nullptr;
    QPushButton *m_report = nullptr;
    QButtonGroup *m_direction = nullptr;
    QButtonGroup *m_scope = nullptr;
    QButtonGroup *m_sort = nullptr;
    QGroupBox *m_searchFrame = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_search = nullptr;
    SearchPanel *m_panel = nullptr;
    QWidget *m_totalLine = nullptr;
    QLabel *m_totalLabel = nullptr;
    RecordList m_choices;
    // The look-up list's current entry, as a data set's cursor: its first row until something
    // moves it, -1 while the list is empty.
    int m_current = -1;
    std::optional<QString> m_chosen;
    QList<QVariantMap> m_rows;
    double m_total = 0;
    QString m_reportTitle;
    QString m_reportFirstHeading;
};
