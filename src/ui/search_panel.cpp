/*
 * Lays a search frame over a register's fields: a code/name choice with ids 0 and 1, a label, the
 * search text with its close button and any added buttons, and a two-column list of m_rows. open
 * resets the choice and the text, then lists either the register's rows or, with ownList, the
 * loader's rows. Without ownList, choosing a row emits rowChosen and Enter closes with
 * findRequested. With ownList, Enter only finds in the list and emits rowFound. The panel stays
 * hidden until open.
 */
#include "ui/search_panel.h"

#include "ui/escape_key.h"
#include "ui/record_list_model.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

SearchPanel::SearchPanel(const SearchPanelDef &def, QWidget *parent)
    : QFrame(parent)
    , m_def(def)
{
    setObjectName(QStringLiteral("SearchPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto *choiceBox = new QGroupBox(def.choiceTitle, this);
    auto *choiceLayout = new QHBoxLayout(choiceBox);
    m_choice = new QButtonGroup(this);
    // Ids 0 and 1 are what byName and ChoiceClick test; 1 means by name.
    const QStringList choices = {QStringLiteral("รหัส"), QStringLiteral("ชื่อ")};
    for (int i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices[i], choiceBox);
        button->setObjectName(i == 0 ? QStringLiteral("SearchByCode") : QStringLiteral("SearchByName"));
        m_choice->addButton(button, i);
        choiceLayout->addWidget(button);
    }
    m_label = new QLabel(this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("SearchText"));
    m_text->setMaxLength(def.maxLength);
    m_close = new QPushButton(def.closeCaption, this);
    m_close->setObjectName(QStringLiteral("SearchClose"));

    // The model shows m_rows' code and name columns; loadList keeps the model and m_rows in step.
    m_model = new RecordListModel({def.codeColumn, def.nameColumn}, {def.codeHeader, def.nameHeader}, this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("SearchList"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The code column is wide enough for about 15 digits.
    m_list->setColumnWidth(0, m_list->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15);
    // The filter takes Return and Enter on the list to ListReturnPressed.
    m_list->installEventFilter(this);

    m_textRow = new QHBoxLayout;
    m_textRow->addWidget(m_text, 1);
    m_textRow->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choiceBox);
    layout->addWidget(m_label);
    layout->addLayout(m_textRow);
    layout->addWidget(m_list, 1);

    connect(m_choice, &QButtonGroup::idClicked, this, &SearchPanel::ChoiceClick);
    connect(m_text, &QLineEdit::returnPressed, this, &SearchPanel::TextReturnPressed);
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex &index) { ListClick(index.row()); });
    connect(m_close, &QPushButton::clicked, this, &SearchPanel::CloseClick);
    // Esc anywhere on the panel goes to CancelClick.
    OnEscape(this, [this] { CancelClick(); });
    hide();
}

SearchPanel::~SearchPanel() = default;

// Captions are compared exactly; a later "ยกเลิก" button replaces an earlier one as m_cancel.
QPushButton *SearchPanel::addButton(const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    m_textRow->addWidget(button);
    if (caption == u"ยกเลิก")
        m_cancel = button;
    return button;
}

bool SearchPanel::byName() const
{
    return m_choice->checkedId() == 1;
}

QString SearchPanel::text() const
{
    return m_text->text();
}

int SearchPanel::find(const RecordList &rows, const SearchPanelDef &def, bool byName, const QString &text)
{
    if (byName)
        return rows.findPrefix(def.nameColumn, text);
    // Callers treat a negative result as nothing found.
    return def.codesByPrefix ? rows.findPrefix(def.codeColumn, text) : rows.findEqual(def.codeColumn, text);
}

// setChecked does not emit idClicked, so the label is set here rather than by ChoiceClick. With an
// own list, current is not selected, because its rows are not the register's.
void SearchPanel::open(const RecordList &registerRows, int current)
{
    m_choice->button(m_def.startsByName ? 1 : 0)->setChecked(true);
    m_label->setText(m_def.startsByName ? m_def.nameLabel : m_def.codeLabel);
    m_rows = registerRows;
    loadList();
    if (!m_def.ownList)
        selectRow(current);
    m_text->clear();
    show();
    raise();
    m_text->setFocus();
}

// An own list with no loader keeps the rows it already has.
void SearchPanel::loadList()
{
    if (m_def.ownList && m_loader)
        m_rows = m_loader(byName());
    m_model->setRows(m_rows);
}

void SearchPanel::selectRow(int row)
{
    // Out-of-range rows are ignored, so a -1 from find leaves the current row where it was.
    if (row < 0 || row >= m_rows.size())
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

void SearchPanel::setCurrentRow(int row)
{
    selectRow(row);
}

int SearchPanel::currentRow() const
{
    return m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
}

QString SearchPanel::rowValue(int row) const
{
    // The value comes from the column of the current choice, code or name.
    return m_rows.text(row, byName() ? m_def.nameColumn : m_def.codeColumn);
}

// Reloading an own list reorders it by the new column, so its row numbers change.
void SearchPanel::ChoiceClick(int id)
{
    m_label->setText(id == 1 ? m_def.nameLabel : m_def.codeLabel);
    if (m_def.ownList)
        loadList();
    if (m_def.choiceEmptiesText)
        m_text->clear();
    m_text->setFocus();
}

void SearchPanel::TextReturnPressed()
{
    if (!m_def.ownList) {
        CloseClick();
        return;
    }
    // Nothing found: the list stays where it was; its current row is taken unless the typed
    // text is to be kept.
    const int found = find(m_rows, m_def, byName(), m_text->text());
    selectRow(found);
    // When the list has no current row at all, the text stays and nothing is emitted.
    if (currentRow() >= 0 && (found >= 0 || !m_def.keepTextWhenNotFound)) {
        m_text->setText(rowValue(currentRow()));
        emit rowFound(currentRow());
    }
    if (byName() && !m_def.textEnterFocusesClose)
        m_list->setFocus();
    else
        m_close->setFocus();
}

void SearchPanel::RefreshClick()
{
    loadList();
    m_text->setFocus();
}

// With an own list, a click only copies the row's value into the text; the register moves when the
// close button is pressed.
void SearchPanel::ListClick(int row)
{
    m_text->setText(rowValue(row));
    if (!m_def.ownList)
        emit rowChosen(row);
    if (m_def.listClickFocusesClose)
        m_close->setFocus();
}

// The focus goes to the close button even when no row is current.
void SearchPanel::ListReturnPressed()
{
    if (currentRow() >= 0)
        ListClick(currentRow());
    m_close->setFocus();
}

// Clicking the Cancel button runs whatever the caller connected to it; the panel does not hide
// itself here.
void SearchPanel::CancelClick()
{
    if (m_cancel) {
        m_cancel->click();
        return;
    }
    hide();
    emit cancelled();
}

// Hiding before emitting lets the receiver find the panel already closed.
void SearchPanel::CloseClick()
{
    hide();
    emit findRequested(byName(), m_text->text());
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key, so the list does not also act on it.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListReturnPressed();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
