// Layout of the stock document window: the tool bar, the header and party panels, the lines with
// their buttons, and the pages that replace the main page (the document list, the party search).
#include "documents/edit_authority_panel.h"
#include "documents/stock_line_panel.h"
#include "documents/stock_window.h"
#include "common/shared_state.h"

#include "db/schema.h"
#include "ui/dialogs.h"
#include "ui/editing_tool_bar.h"
#include "ui/enter_moves_focus.h"
#include "ui/escape_key.h"
#include "ui/mode_indicator.h"
#include "ui/record_list_model.h"
#include "ui/record_navigator.h"
#include "ui/search_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename T>
T *named(T *widget, const char *name)
{
    // Sets the object name, which the tests and lookups use to find the widget, and returns the
    // same widget so creation, naming and assignment fit in one expression.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Every box starts read-only unless readOnly is false. A maxLength of zero or less leaves the
// default QLineEdit limit.
QLineEdit *box(QWidget *parent, const char *name, int maxLength, bool readOnly = true)
{
    auto *edit = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(readOnly);
    return edit;
}

// The width ColumnWidth gives for a column of the "invoice" table, used here as a maximum length.
int headerWidth(const char *column)
{
    return ColumnWidth(QStringLiteral("invoice"), QString::fromLatin1(column));
}

// The width ColumnWidth gives for a column of the "invoice1" table. The lines grid uses it as a
// character count for sizing.
int lineWidth(const char *column)
{
    return ColumnWidth(QStringLiteral("invoice1"), QString::fromLatin1(column));
}

// The width ColumnWidth gives for a column of the "customer" table. It limits the party boxes and
// the party search text.
int partyWidth(const char *column)
{
    return ColumnWidth(QStringLiteral("customer"), QString::fromLatin1(column));
}

// Captions above their boxes, one row.
void addCaptioned(QGridLayout *grid, int column, QLabel *caption, QWidget *field, int stretch = 1)
{
    // Row 0 holds the caption and row 1 the field. Each call fills one grid column, so the caller
    // picks distinct column numbers.
    grid->addWidget(caption, 0, column);
    grid->addWidget(field, 1, column);
    // The stretch weights the column's share of spare width. The reference and employee columns
    // pass 2, so each grows twice as fast as a column with 1.
    grid->setColumnStretch(column, stretch);
}

QTableView *readOnlyGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *view = named(new QTableView(parent), name);
    view->setModel(model);
    // Cells never edit in place. All changes go through the window's own buttons and panels.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    // The last column takes the leftover width. The lines grid turns this off again to size its
    // own columns.
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

ModeIndicator::Colours stockColours()
{
    // Yellow while browsing, blue while adding, green while editing.
    return {QStringLiteral("#ffe066"), QStringLiteral("#6fa8ff"), QStringLiteral("#7fd67f")};
}

SearchPanelDef partySearchDef()
{
    SearchPanelDef def;
    def.codeColumn = QStringLiteral("cust_no");
    def.nameColumn = QStringLiteral("cust_name");
    def.codeHeader = QStringLiteral("รหัส");
    def.nameHeader = QStringLiteral("ชื่อ");
    // The search begins on the name column rather than the code column.
    def.startsByName = true;
    def.codeLabel = def.nameLabel = QStringLiteral("ข้อมูลการค้นหา");
    def.closeCaption = QStringLiteral("ใช้ข้อมูลนี้");
    def.ownList = true;
    // The search text is limited to the width of the party name column.
    def.maxLength = partyWidth("CUST_NAME");
    // A code or name that finds nothing stays in the box, so "use this one" reports it instead of
    // taking the row the list happens to be on.
    def.keepTextWhenNotFound = true;
    def.choiceEmptiesText = true;
    return def;
}

} // namespace

void Tstock::buildLayout()
{
    // Created before the panels are built, because buildHeaderPanel hands its boxes to
    // m_enter->chain.
    m_enter = new EnterMovesFocus(this);
    // Runs before buildHeaderPanel: it names and colours m_headerIndicator, which the header panel
    // then places. It also registers the tool bar actions with m_states.
    buildToolBar();

    m_mainPage = new QWidget(this);
    auto *main = new QVBoxLayout(m_mainPage);
    main->setContentsMargins(2, 2, 2, 2);
    main->addWidget(buildHeaderPanel());
    main->addWidget(buildPartyPanel());
    main->addWidget(buildLinesPanel(), 1);

    m_partySearchPanel = new SearchPanel(partySearchDef(), this);
    m_partySearchPanel->setObjectName(QStringLiteral("PartySearchPanel"));
    // Called with the search direction. With no store yet it returns an empty list and shows no
    // message. When the store reports a failure, the error is shown and whatever rows were filled
    // are still returned.
    m_partySearchPanel->setListLoader([this](bool byName) {
        RecordList rows;
        QString error;
        if (m_store && !m_store->parties(byName, &rows, &error))
            Dialogs().error(this, error);
        return rows;
    });
    connect(m_partySearchPanel->addButton(QStringLiteral("PartySearchCancel"), QStringLiteral("ยกเลิก")), &QPushButton::clicked,
            this, &Tstock::PartySearchCancelClick);
    connect(m_partySearchPanel->addButton(QStringLiteral("PartySearchRefresh"), QStringLiteral("Refresh")), &QPushButton::clicked,
            m_partySearchPanel, &SearchPanel::RefreshClick);
    // A search the user confirms comes back as (byName, text) to partySearchChosen.
    connect(m_partySearchPanel, &SearchPanel::findRequested, this, &Tstock::partySearchChosen);

    m_pages = new QStackedWidget(this);
    // Pages are added in this order, so the main page is index 0, the document list 1 and the
    // party search 2. The main page shows first.
    m_pages->addWidget(m_mainPage);
    m_pages->addWidget(buildDocumentListPage());
    m_pages->addWidget(m_partySearchPanel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_pages, 1);

}

void Tstock::buildPanels()
{
    // Floating over the main page.
    m_linePanel = new StockLinePanel(m_store.get(), m_lineIndicator, this);
    connect(m_linePanel, &StockLinePanel::closed, this, &Tstock::linePanelClosed);
    // After the line panel changes lines, the grid is reloaded from the store.
    connect(m_linePanel, &StockLinePanel::linesChanged, this, &Tstock::reloadLines);
    m_authorityPanel = new EditAuthorityPanel(m_store.get(), this);
    m_authorityPanel->resize(320, 150);
    // The panel's answer is kept in m_editAuthority, which editAuthority() reports.
    connect(m_authorityPanel, &EditAuthorityPanel::authorityChanged, this, [this](bool granted) { m_editAuthority = granted; });
}

void Tstock::buildToolBar()
{
    // The header's own indicator sits beside the header panel.
    for (QAction *action : m_toolBar->actions()) {
        if (m_toolBar->widgetForAction(action) == m_toolBar->indicator())
            action->setVisible(false);
    }
    m_headerIndicator->setObjectName(QStringLiteral("HeaderIndicator"));
    m_headerIndicator->setColours(stockColours());
    m_add = m_toolBar->addButton("Add", QStringLiteral("เ&พิ่ม"), this, &Tstock::AddClick);
    m_add->setToolTip(QStringLiteral("เพิ่มข้อมูล"));
    m_edit = m_toolBar->addButton("Edit", QStringLiteral("แ&ก้ไข"), this, &Tstock::EditClick);
    m_delete = m_toolBar->addButton("Delete", QStringLiteral("&ลบ"), this, &Tstock::DeleteClick);
    m_save = m_toolBar->addButton("Save", QStringLiteral("บัน&ทึก"), this, &Tstock::SaveClick);
    m_save->setToolTip(QStringLiteral("บันทึก"));
    m_cancel = m_toolBar->addButton("Cancel", QStringLiteral("ไ&ม่บันทึก"), this, &Tstock::CancelClick);
    m_cancel->setToolTip(QStringLiteral("ยกเลิก"));
    m_print = m_toolBar->addButton("Print", QString(), this, &Tstock::PrintClick);
    // The document's history in the audit trail, for the levels that see the trail.
    m_history = m_toolBar->addButton("History", QStringLiteral("ประวัติ"), this, &Tstock::HistoryClick);
    m_history->setToolTip(QStringLiteral("ประวัติการแก้ไขข้อมูลของเอกสารนี้"));
    // Only user levels 1 and 2 see the history button. The level is read once, when the tool bar
    // is built.
    m_history->setVisible(Shared().CurrentUserLevel == 1 || Shared().CurrentUserLevel == 2);
    m_search = m_toolBar->addButton("Search", QStringLiteral("ค้นหา"), this, &Tstock::SearchClick);
    m_search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_quit = m_toolBar->addButton("Quit", QStringLiteral("เ&ลิก"), this, &Tstock::QuitClick);
    m_quit->setToolTip(QStringLiteral("เลิกการทำงาน"));
    m_navigator = new RecordNavigator(m_toolBar);
    connect(m_navigator, &RecordNavigator::moveRequested, this, &Tstock::NavigatorMove);
    // The search button and the four navigator moves show only their icons. Copying each caption
    // into the tooltip keeps the text reachable by hovering.
    for (QAction *move : {m_search, m_navigator->first(), m_navigator->prior(), m_navigator->next(), m_navigator->last()}) {
        move->setToolTip(move->text());
        // qobject_cast gives null when the action's widget is not a tool button, and such an
        // action is skipped.
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(move)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_refresh = m_toolBar->addButton("Refresh", QStringLiteral("Refresh"), this, &Tstock::RefreshClick);

    // These actions are enabled only in the browsing mode, so none of them can start while a
    // header is being added or edited.
    for (QAction *action : {m_add, m_edit, m_delete, m_print, m_history, m_search, m_quit, m_refresh})
        m_states.addNormalOnly(action);
    // The navigator is not a single action, so m_states switches it through this callback instead.
    m_states.addNormalOnly([this](bool on) { m_navigator->setEnabled(on); });
    // Save and cancel are the reverse: enabled only while adding or editing.
    m_states.addEditingOnly(m_save);
    m_states.addEditingOnly(m_cancel);
}

QWidget *Tstock::buildHeaderPanel()
{
    auto *panel = named(new QWidget(this), "HeaderPanel");
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    // The number, date, time and reference boxes take their maximum lengths from the matching
    // "invoice" columns. Like every box, they start read-only.
    m_number = box(panel, "DocumentNumber", headerWidth("INV_NO"));
    m_date = box(panel, "DocumentDate", headerWidth("INV_DATE"));
    m_time = box(panel, "DocumentTime", headerWidth("INV_TIME"));
    m_referenceCaption = new QLabel(panel);
    m_reference = box(panel, "Reference", headerWidth("REF_ORDER"));
    m_employee = named(new QComboBox(panel), "Employee");
    // The box shows the stored name of any document; a name is picked from the list only.
    m_employee->setEditable(true);
    // The read-only line edit lets the box display a name that is not in the list.
    // QComboBox::NoInsert keeps typed text from being added as a new item.
    m_employee->lineEdit()->setReadOnly(true);
    m_employee->setInsertPolicy(QComboBox::NoInsert);
    addCaptioned(grid, 0, new QLabel(QStringLiteral("ใบสำคัญเลขที่"), panel), m_number);
    addCaptioned(grid, 1, new QLabel(QStringLiteral("วันที่"), panel), m_date);
    addCaptioned(grid, 2, new QLabel(QStringLiteral("เวลา"), panel), m_time);
    addCaptioned(grid, 3, m_referenceCaption, m_reference, 2);
    addCaptioned(grid, 4, new QLabel(QStringLiteral("พนักงาน"), panel), m_employee, 2);
    m_picture = named(new QLabel(panel), "WindowPicture");
    // The fixed size keeps the picture from stretching the header row.
    m_picture->setFixedSize(96, 48);
    row->addLayout(grid, 1);
    row->addWidget(m_headerIndicator, 0, Qt::AlignBottom);
    row->addWidget(m_picture);

    // Enter moves through date, time, reference and employee in that order. The document number is
    // not in the chain.
    m_enter->chain({m_date, m_time, m_reference, m_employee});
    // QComboBox::activated fires only when the user picks an item, not when code sets the index.
    // Showing a stored document therefore does not trigger EmployeeActivated.
    connect(m_employee, &QComboBox::activated, this, &Tstock::EmployeeActivated);
    return panel;
}

QWidget *Tstock::buildPartyPanel()
{
    auto *panel = named(new QWidget(this), "PartyPanel");
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 4, 0, 4);
    m_partyCodeCaption = new QLabel(panel);
    // The party code box has a fixed limit of 13 characters, not a schema width.
    m_partyCode = box(panel, "PartyCode", 13);
    m_partyCode->setToolTip(QStringLiteral("ใส่รหัสลูกค้าที่ทราบ หรือ Enter (ว่าง)  สำหรับค้นหา"));
    m_partySearch = named(new QToolButton(panel), "PartySearch");
    m_partySearch->setText(QStringLiteral("?"));
    m_partyNameCaption = new QLabel(panel);
    m_partyName = box(panel, "PartyName", partyWidth("CUST_NAME"));
    m_address1 = box(panel, "Address1", partyWidth("CUST_ADD1"));
    m_address2 = box(panel, "Address2", partyWidth("CUST_ADD2"));
    m_province = box(panel, "Province", partyWidth("CUST_ADD4"));
    m_zip = box(panel, "Zip", partyWidth("CUST_ZIP"));
    m_tel = box(panel, "Tel", partyWidth("CUST_TEL"));
    m_fax = box(panel, "Fax", partyWidth("CUST_FAX"));

    auto *code = new QHBoxLayout;
    code->addWidget(m_partyCode);
    code->addWidget(m_partySearch);
    grid->addWidget(m_partyCodeCaption, 0, 0);
    grid->addLayout(code, 0, 1);
    grid->addWidget(m_partyNameCaption, 0, 2);
    grid->addWidget(m_partyName, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ที่อยู่"), panel), 1, 0);
    grid->addWidget(m_address1, 1, 1, 1, 3);
    grid->addWidget(m_address2, 1, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("จังหวัด"), panel), 2, 0);
    grid->addWidget(m_province, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("รหัสไปรษณีย์"), panel), 2, 2);
    grid->addWidget(m_zip, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("โทร."), panel), 3, 0);
    grid->addWidget(m_tel, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("โทร. / Fax"), panel), 3, 2);
    grid->addWidget(m_fax, 3, 3);
    // Columns 1 and 3 hold the main boxes and take twice the spare width of column 5. The caption
    // columns do not stretch.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);

    // The "?" search button is enabled only while a header is being added or edited.
    m_states.addEditingOnly(m_partySearch);
    // Enter in the party code box goes to PartyCodeReturnPressed.
    connect(m_partyCode, &QLineEdit::returnPressed, this, &Tstock::PartyCodeReturnPressed);
    connect(m_partySearch, &QToolButton::clicked, this, &Tstock::PartySearchClick);
    return panel;
}

QWidget *Tstock::buildLinesPanel()
{
    auto *panel = named(new QWidget(this), "LinesPanel");
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("รายการสินค้า พัสดุ - ครุภัณฑ์"), panel));
    m_linesModel = new RecordListModel(
        {QStringLiteral("PRO_NO"), QStringLiteral("PRO_NAME"), QStringLiteral("ATTRIB"), QStringLiteral("PRO_GROUP"),
         QStringLiteral("PRO_QTY"), QStringLiteral("PRO_UNIT"), QStringLiteral("FOR_PROJ")},
        {QStringLiteral("รหัส"), QStringLiteral("ชื่อสินค้า พัสดุ - ครุภัณฑ์"), QStringLiteral("รายละเอียด/SN"),
         QStringLiteral("กลุ่มสินค้า"), QStringLiteral("จำนวน"), QStringLiteral("หน่วยนับ"), QStringLiteral("เพื่อโครงการ")},
        this);
    m_grid = readOnlyGrid(panel, "LinesGrid", m_linesModel);
    // Every column fits in the window as it opens: each holds its caption and a value as wide as
    // its column, and the product name takes the room that is left.
    QHeaderView *header = m_grid->horizontalHeader();
    // readOnlyGrid turned on last-section stretch. It is turned off so that column 1, the product
    // name, is the one that stretches instead.
    header->setStretchLastSection(false);
    // The width of one digit, which converts a character count into pixels.
    const int digit = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const struct
    {
        int column;
        int characters;
    } widths[] = {{0, lineWidth("PRO_NO")}, {2, 20}, {3, lineWidth("PRO_GROUP")}, {4, 10}, {5, lineWidth("PRO_UNIT")},
                  {6, lineWidth("FOR_PROJ")}};
    for (const auto &w : widths)
        header->resizeSection(w.column, std::max(header->sectionSizeHint(w.column), digit * w.characters + 12));
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // Key and mouse events on the grid go first to Tstock::eventFilter.
    m_grid->installEventFilter(this);

    m_lineAdd = named(new QPushButton(QStringLiteral("เพิ่ม"), panel), "LineAdd");
    m_lineAdd->setToolTip(QStringLiteral("เพิ่มรายการ"));
    m_lineDelete = named(new QPushButton(QStringLiteral("ลบ"), panel), "LineDelete");
    m_lineDelete->setToolTip(QStringLiteral("ลบรายการ"));
    m_lineEdit = named(new QPushButton(QStringLiteral("แก้ไข"), panel), "LineEdit");
    m_lineIndicator = named(new ModeIndicator(panel), "LineIndicator");
    m_lineIndicator->setColours(stockColours());
    auto *buttons = new QVBoxLayout;
    for (QWidget *widget : {static_cast<QWidget *>(m_lineAdd), static_cast<QWidget *>(m_lineDelete),
                            static_cast<QWidget *>(m_lineEdit), static_cast<QWidget *>(m_lineIndicator)})
        buttons->addWidget(widget);
    // The stretch keeps the buttons and the indicator together at the top, beside the grid.
    buttons->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(m_grid, 1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    connect(m_lineAdd, &QPushButton::clicked, this, &Tstock::LineAddClick);
    connect(m_lineDelete, &QPushButton::clicked, this, &Tstock::LineDeleteClick);
    connect(m_lineEdit, &QPushButton::clicked, this, &Tstock::LineEditClick);
    return panel;
}

QWidget *Tstock::buildDocumentListPage()
{
    auto *page = named(new QWidget(this), "DocumentListPage");
    auto *layout = new QVBoxLayout(page);
    m_documentListModel = new RecordListModel({QStringLiteral("inv_no"), QStringLiteral("po_state")},
                                              {QStringLiteral("เลขใบสำคัญ"), QStringLiteral("สถานะ")}, this);
    m_documentList = readOnlyGrid(page, "DocumentList", m_documentListModel);
    // A click selects the whole row, which stands for one document.
    m_documentList->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *back = named(new QPushButton(QStringLiteral("กลับรายการหลัก"), page), "DocumentListBack");
    layout->addWidget(m_documentList, 1);
    layout->addWidget(back);
    // The arrow keys move the document shown as a click does.
    connect(m_documentList, &QTableView::clicked, this, [this](const QModelIndex &index) { moveTo(index.row()); });
    // The m_row check skips a row that is already shown, so a current-row change onto the
    // displayed document does not load it again.
    connect(m_documentList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != m_row)
                    moveTo(current.row());
            });
    connect(back, &QPushButton::clicked, this, &Tstock::DocumentListBackClick);
    // Escape on the list page acts as the back button.
    OnEscape(page, [back] { back->click(); });
    return page;
}

void Tstock::applyKindCaptions()
{
    // Requires m_kind to be set and the panels built. The kind is read at this point, not kept in
    // sync later.
    const bool out = m_kind->goodsOut();
    // A goods-out kind takes the first title, a goods-in kind the second, and any other kind the
    // purchase order title.
    setWindowTitle(out ? QStringLiteral(" จำหน่ายสินค้า") : m_kind->goodsIn() ? QStringLiteral(" นำเข้า") : QStringLiteral("ใบสั่งสินค้า"));
    // The party and reference captions have only two forms. A purchase order therefore shares the
    // goods-in captions, for example "อ้างถึง" for its reference.
    m_partyCodeCaption->setText(out ? QStringLiteral("รหัสผู้เบิก") : QStringLiteral("รหัสผู้นำเข้า"));
    m_partyNameCaption->setText(out ? QStringLiteral("ชื่อผู้เบิก") : QStringLiteral("ชื่อผู้นำเข้า"));
    m_referenceCaption->setText(out ? QStringLiteral("อ้างถึงใบขอเบิก") : QStringLiteral("อ้างถึง"));
    // The print button's caption follows the same three-way choice as the window title.
    m_print->setText(out ? QStringLiteral("ใบจำหน่าย") : m_kind->goodsIn() ? QStringLiteral("ใบนำเข้า") : QStringLiteral("ใบสั่งสินค้า"));
}
