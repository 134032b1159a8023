/*
 * A shared window for the per-item analysis and the party history; the Subject it is given sets
 * the texts, the columns and whether it works by party. The direction choice picks goods in or
 * out, and the scope choice picks all entries or one. readChoiceList loads the entries for the
 * current direction into m_choices, and the name box (by prefix) or the SearchPanel over that same
 * list picks one. takeChoice keeps the name box, m_current and m_chosen in step. process builds a
 * LineHistoryRequest, keeps the rows and their quantity total for the status line and ReportClick,
 * and names the event that ran it so the captions can differ.
 */
#include "reports/line_history_window.h"

#include "common/number_format.h"
#include "reports/analysis_layouts.h"
#include "ui/dialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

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
    // Scope starts at 1, a single entry. With nothing chosen yet, process finds nothing until an
    // entry is taken.
    m_scope = addChoice(1, subject.scopeTitle, {QStringLiteral("ทั้งหมด"), QStringLiteral("เฉพาะราย")}, 1);
    addStretch(1);
    m_searchFrame = addFrame(2, subject.searchFrame);
    m_name = new QLineEdit(m_searchFrame);
    m_name->setMinimumWidth(160);
    m_search = new QPushButton(QStringLiteral("ค้นหา"), m_searchFrame);
    m_search->setAutoDefault(false);
    m_searchFrame->layout()->addWidget(m_name);
    m_searchFrame->layout()->addWidget(m_search);
    m_sort = addChoice(2, QStringLiteral(" เรียงลำดับโดย "),
                       {QStringLiteral("วันที่"), QStringLiteral("เลขใบสำคัญ"), QStringLiteral("จำนวน"), subject.lastSort}, 0);
    addStretch(2);
    putListOnPage(QStringLiteral("สินค้าที่ขายได้"));
    m_totalLine = new QWidget(this);
    auto *totalLayout = new QHBoxLayout(m_totalLine);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    totalLayout->addWidget(new QLabel(QStringLiteral("จำนวน / หน่วย :"), m_totalLine));
    m_totalLabel = new QLabel(m_totalLine);
    m_totalLabel->setMinimumWidth(200);
    totalLayout->addWidget(m_totalLabel);
    // The quantity total sits in the status bar; showTotal hides it or greys it out depending on
    // the subject.
    statusBar()->addWidget(m_totalLine);
    m_panel = new SearchPanel(subject.panel, this);
    // The panel lists m_choices, read by readChoiceList, instead of loading its own list; the flag
    // it passes is ignored.
    m_panel->setListLoader([this](bool) { return m_choices; });

    connect(m_process, &QPushButton::clicked, this, [this] { process(Event::Process); });
    connect(m_report, &QPushButton::clicked, this, &LineHistoryWindow::ReportClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_direction, &QButtonGroup::idClicked, this, &LineHistoryWindow::DirectionClick);
    connect(m_scope, &QButtonGroup::idClicked, this, &LineHistoryWindow::ScopeClick);
    connect(m_sort, &QButtonGroup::idClicked, this, [this] { process(Event::Sort); });
    connect(m_name, &QLineEdit::returnPressed, this, &LineHistoryWindow::NameReturnPressed);
    connect(m_search, &QPushButton::clicked, this, &LineHistoryWindow::SearchClick);
    connect(m_panel, &SearchPanel::rowFound, this, &LineHistoryWindow::PanelEnter);
    connect(m_panel, &SearchPanel::findRequested, this, &LineHistoryWindow::PanelBack);
    resize(860, 560);
}

// Fills a panel definition over the given code and name columns with the shared Thai captions. It
// starts on the code search, and its flags go to SearchPanel as they stand.
SearchPanelDef LineHistoryWindow::PanelOver(const QString &codeColumn, const QString &nameColumn)
{
    SearchPanelDef def;
    def.codeColumn = codeColumn;
    def.nameColumn = nameColumn;
    def.codeHeader = QStringLiteral("รหัส");
    def.nameHeader = QStringLiteral("ชื่อ");
    def.startsByName = false;
    def.choiceTitle = QStringLiteral("  โดย    ");
    def.codeLabel = QStringLiteral("ค้นหาข้อมูลโดยรหัส");
    def.nameLabel = QStringLiteral("ค้นหาข้อมูลโดยชื่อ");
    def.closeCaption = QStringLiteral("กลับ");
    def.ownList = true;
    def.textEnterFocusesClose = true;
    def.codesByPrefix = true;
    def.listClickFocusesClose = true;
    return def;
}

Direction LineHistoryWindow::direction() const
{
    // Any id other than 1, including -1 when no button is checked, means goods in.
    return m_direction->checkedId() == 1 ? Direction::GoodsOut : Direction::GoodsIn;
}

void LineHistoryWindow::FormActivate()
{
    // false asks textsFor for the opening texts, not those of a direction change.
    applyTexts(false);
    // The report stays disabled until the first process.
    m_report->setEnabled(false);
    showTotal(m_scope->checkedId() == 1);
    readChoiceList();
}

void LineHistoryWindow::showTotal(bool one)
{
    // The party history greys the status line out for all parties; the per-item analysis hides it.
    if (m_subject.byParty) {
        m_totalLine->setVisible(true);
        m_totalLine->setEnabled(one);
    } else {
        m_totalLine->setVisible(one);
    }
}

void LineHistoryWindow::applyTexts(bool changed)
{
    // textsFor can leave the caption or the scope title empty; the current text is then kept.
    const Texts texts = textsFor(direction(), changed);
    if (!texts.caption.isEmpty())
        setWindowTitle(texts.caption);
    m_searchFrame->setTitle(texts.searchFrame);
    if (!texts.scopeTitle.isEmpty())
        setChoiceTitle(m_scope, texts.scopeTitle);
    m_reportTitle = texts.reportTitle;
    m_reportFirstHeading = texts.reportFirstHeading;
    const QString mask = QStringLiteral("###,###,##0.00");
    // The columns are rebuilt because the first heading depends on the direction, and the kept
    // rows are shown again under the new headings.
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
    // Points at the first entry, or at -1 for an empty list; the name box and m_chosen are left as
    // they were.
    m_current = m_choices.isEmpty() ? -1 : 0;
}

void LineHistoryWindow::process(Event event)
{
    // The rows are cleared first, so a scope of one with nothing chosen shows an empty list.
    const bool one = m_scope->checkedId() == 1;
    m_rows.clear();
    bool ran = true;
    // One product or party, none chosen yet: there is nothing to find.
    if (!one || m_chosen) {
        LineHistoryRequest request;
        request.direction = direction();
        request.byParty = m_subject.byParty;
        // Only the single-entry scope narrows the query; with all entries, m_chosen is ignored.
        if (one)
            request.only = m_chosen;
        // A checkedId() of -1 is treated as 0, the date order.
        request.sort = HistorySort(std::max(0, m_sort->checkedId()));
        // captionWhile may be empty for an event, and then no caption is shown during the query.
        const QString during = captionWhile(event);
        if (!during.isEmpty())
            showCaptionNow(during);
        // A query that fails has shown its error: that is not "nothing found".
        ran = runQuery([&](QSqlDatabase db, QString *error) { return RunLineHistory(db, request, &m_rows, error); });
    }
    // With no rows the total is 0 and the label shows 0.00.
    m_total = QuantityTotal(m_rows);
    showRows(m_rows);
    m_totalLabel->setText(FormatMask(m_total, QStringLiteral("##,###,##0.00")));
    showTotal(one);
    // The report is enabled even after an empty result; ReportClick then checks the row count
    // itself.
    m_report->setEnabled(true);
    const QString caption = captionAfter(event, direction());
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // When no query ran, because nothing was chosen, ran stays true and "nothing found" is shown.
    if (ran && m_rows.isEmpty())
        Dialogs().message(this, NothingFoundMessage());
}

void LineHistoryWindow::DirectionClick()
{
    // The texts come first so that the headings match the new direction; the entries of that
    // direction are then read before the lines are processed.
    applyTexts(true);
    readChoiceList();
    process(Event::Direction);
}

void LineHistoryWindow::ScopeClick()
{
    const bool one = m_scope->checkedId() == 1;
    // With all entries in scope, the name box is read-only and the search button is disabled,
    // since no single entry is picked.
    m_name->setReadOnly(!one);
    m_search->setEnabled(one);
    process(Event::Scope);
}

void LineHistoryWindow::takeChoice(int row)
{
    // The name box and the choice always name the same entry: an empty list has none.
    if (row < 0 || row >= m_choices.size()) {
        m_current = -1;
        m_name->clear();
        m_chosen.reset();
        return;
    }
    m_current = row;
    m_name->setText(m_choices.text(row, nameColumn()));
    // The request uses the chosen column, which can differ from the name shown in the box.
    m_chosen = m_choices.text(row, m_subject.chosenColumn);
}

void LineHistoryWindow::NameReturnPressed()
{
    // findPrefix gives -1 when no name begins with the typed text.
    const int found = m_choices.findPrefix(nameColumn(), m_name->text());
    // Nothing begins so: the list's current entry is taken.
    takeChoice(found >= 0 ? found : m_current);
    process(Event::NameEnter);
}

void LineHistoryWindow::SearchClick()
{
    coverList(m_panel);
    // The panel opens over m_choices with no row, and is then moved to the entry already current,
    // if any.
    m_panel->open(m_choices, -1);
    m_panel->setCurrentRow(m_current);
}

void LineHistoryWindow::PanelEnter(int row)
{
    // The panel moved the look-up list; the party history takes that party at once, its name in
    // the name box too, so that the box names the lines should the user process from here.
    if (m_subject.byParty)
        takeChoice(row);
    else if (row >= 0 && row < m_choices.size())
        m_current = row;
}

void LineHistoryWindow::PanelBack()
{
    // If the panel has no current row, the window's current entry is kept.
    int row = m_panel->currentRow() >= 0 ? m_panel->currentRow() : m_current;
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
    // The total line prints only for a single product or party, the same condition that enables
    // the status line.
    LineHistoryPrint print{m_reportTitle, m_reportFirstHeading, m_subject.firstListKey, m_rows, m_total,
                           m_scope->checkedId() == 1};
    previewReport(LineHistoryReport(print));
}
