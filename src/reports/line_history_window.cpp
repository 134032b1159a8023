#include "reports/line_history_window.h"

#include "common/number_format.h"
#include "reports/analysis_layouts.h"
#include "ui/dialogs.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

LineHistoryWindow::LineHistoryWindow(const QString &objectName, const Subject &subject, QWidget *parent)
    : ReportWindow(objectName, QString(), parent)
    , m_subject(subject)
{
    m_process = addButton(0, QStringLiteral("ประมวลผล"));
    setProcessButton(m_process);
    m_report = addButton(0, QStringLiteral("       รายงาน"));
    QPushButton *close = addButton(0, QStringLiteral("เลิก"));
    addStretch(0);
    m_direction = addChoice(1, QStringLiteral("  สินค้าที่..... "), {QStringLiteral("นำเข้า"), QStringLiteral("จำหน่าย")}, 0);
    m_scope = addChoice(1, subject.scopeTitle, {QStringLiteral("ทั้งหมด"), QStringLiteral("เฉพาะราย")}, 1);
    addStretch(1);
    m_searchCaption = addLabel(2, subject.searchFrame);
    m_name = addTextBox(2);
    m_search = addButton(2, QStringLiteral("ค้นหา"));
    m_sort = addChoice(2, QStringLiteral(" เรียงลำดับโดย "),
                       {QStringLiteral("วันที่"), QStringLiteral("เลขใบสำคัญ"), QStringLiteral("จำนวน"), subject.lastSort}, 0);
    addStretch(2);
    statusBar()->addWidget(new QLabel(QStringLiteral("จำนวน / หน่วย :"), this));
    m_totalLabel = addStatusLabel();
    m_panel = new SearchPanel(subject.panel, this);
    m_panel->setListLoader([this](bool) { return m_choices; });

    connect(m_process, &QPushButton::clicked, this, [this] { process(Event::Process); });
    connect(m_report, &QPushButton::clicked, this, &LineHistoryWindow::ReportClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_direction, &QButtonGroup::idClicked, this, &LineHistoryWindow::DirectionClick);
    connect(m_scope, &QButtonGroup::idClicked, this, &LineHistoryWindow::ScopeClick);
    connect(m_sort, &QButtonGroup::idClicked, this, [this] { process(Event::Sort); });
    connect(m_name, &QLineEdit::returnPressed, this, &LineHistoryWindow::NameReturnPressed);
    connect(m_search, &QPushButton::clicked, this, &LineHistoryWindow::SearchClick);
    connect(m_panel, &SearchPanel::findRequested, this, &LineHistoryWindow::PanelBack);
    resize(860, 560);
}

SearchPanelDef LineHistoryWindow::PanelOver(const QString &codeColumn, const QString &nameColumn)
{
    SearchPanelDef def;
    def.codeColumn = codeColumn;
    def.nameColumn = nameColumn;
    def.codeHeader = QStringLiteral("รหัส");
    def.nameHeader = QStringLiteral("ชื่อ");
    def.startsByName = false;
    def.codeLabel = QStringLiteral("ค้นหาข้อมูลโดยรหัส");
    def.nameLabel = QStringLiteral("ค้นหาข้อมูลโดยชื่อ");
    def.closeCaption = QStringLiteral("กลับ");
    def.ownList = true;
    def.textEnterFocusesClose = true;
    def.codesByPrefix = true;
    return def;
}

Direction LineHistoryWindow::direction() const
{
    return m_direction->checkedId() == 1 ? Direction::GoodsOut : Direction::GoodsIn;
}

void LineHistoryWindow::FormActivate()
{
    applyTexts(false);
    m_report->setEnabled(false);
    m_totalLabel->setVisible(false);
    readChoiceList();
}

void LineHistoryWindow::showTotal(bool one)
{
    // The party history greys the total out for all parties; the per-item analysis hides it.
    if (m_subject.byParty) {
        m_totalLabel->setVisible(true);
        m_totalLabel->setEnabled(one);
    } else {
        m_totalLabel->setVisible(one);
    }
}

void LineHistoryWindow::applyTexts(bool changed)
{
    const Texts texts = textsFor(direction(), changed);
    if (!texts.caption.isEmpty())
        setWindowTitle(texts.caption);
    m_searchCaption->setText(texts.searchFrame);
    if (!texts.scopeTitle.isEmpty())
        setChoiceTitle(m_scope, texts.scopeTitle);
    m_reportTitle = texts.reportTitle;
    m_reportFirstHeading = texts.reportFirstHeading;
    const QString mask = QStringLiteral("###,###,##0.00");
    setColumns({{texts.firstColumn, m_subject.firstListKey},
                {QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME")},
                {QStringLiteral("เลขที่ใบสำคัญ"), QStringLiteral("INV_NO")},
                {QStringLiteral("วันที่"), QStringLiteral("INV_DATE")},
                {QStringLiteral("จำนวน"), QStringLiteral("PRO_QTY"), mask},
                {QStringLiteral("หน่วยนับ"), QStringLiteral("PRO_UNIT")}});
    showRows(m_rows);
}

void LineHistoryWindow::readChoiceList()
{
    const Direction d = direction();
    if (!runQuery([&](QSqlDatabase db, QString *error) { return readChoices(db, d, &m_choices, error); }))
        m_choices = RecordList();
}

void LineHistoryWindow::process(Event event)
{
    const bool one = m_scope->checkedId() == 1;
    m_rows.clear();
    // One product or party, none chosen yet: there is nothing to find.
    if (!one || m_chosen) {
        LineHistoryRequest request;
        request.direction = direction();
        request.byParty = m_subject.byParty;
        if (one)
            request.only = m_chosen;
        request.sort = HistorySort(std::max(0, m_sort->checkedId()));
        runQuery([&](QSqlDatabase db, QString *error) { return RunLineHistory(db, request, &m_rows, error); });
    }
    m_total = QuantityTotal(m_rows);
    showRows(m_rows);
    m_totalLabel->setText(FormatMask(m_total, QStringLiteral("##,###,##0.00")));
    showTotal(one);
    m_report->setEnabled(true);
    const QString caption = captionAfter(event, direction());
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (m_rows.isEmpty())
        Dialogs().message(this, NothingFoundMessage());
}

void LineHistoryWindow::DirectionClick()
{
    applyTexts(true);
    readChoiceList();
    process(Event::Direction);
}

void LineHistoryWindow::ScopeClick()
{
    const bool one = m_scope->checkedId() == 1;
    m_name->setReadOnly(!one);
    m_search->setEnabled(one);
    process(Event::Scope);
}

void LineHistoryWindow::takeChoice(int row)
{
    if (row < 0 || row >= m_choices.size())
        return;
    m_name->setText(m_choices.text(row, nameColumn()));
    m_chosen = m_choices.text(row, m_subject.chosenColumn);
}

void LineHistoryWindow::NameReturnPressed()
{
    const int found = m_choices.findPrefix(nameColumn(), m_name->text());
    // Nothing begins so: the list's current entry is taken.
    takeChoice(found >= 0 ? found : m_panel->currentRow());
    process(Event::NameEnter);
}

void LineHistoryWindow::SearchClick()
{
    coverList(m_panel);
    m_panel->open(m_choices, -1);
}

void LineHistoryWindow::PanelBack()
{
    int row = m_panel->currentRow();
    if (m_subject.byParty) {
        // The party is looked up once more by the beginning of its name.
        const int found = m_choices.findPrefix(nameColumn(), m_panel->text());
        if (found >= 0)
            row = found;
    }
    takeChoice(row);
    process(Event::PanelBack);
}

void LineHistoryWindow::ReportClick()
{
    if (!hasReportRows(int(m_rows.size())))
        return;
    LineHistoryPrint print{m_reportTitle, m_reportFirstHeading, m_subject.firstListKey, m_rows, m_total,
                           m_scope->checkedId() == 1};
    previewReport(LineHistoryReport(print));
}
