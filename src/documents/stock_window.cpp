/*
 * Tstock runs one stock-document window. On first show, FormActivate finds the document kind from
 * the shared DocumentMode, opens a StockDocumentStore, fills the employee box and the list of
 * document numbers, and moves to that list's last row. Each move goes through moveTo and
 * showDocument, which fill m_header, m_party and m_lines from the store, and these feed every box,
 * the grid and the print request. m_states holds the normal, add or edit mode. Saves check the
 * entry, build the header in headerToSave and then insert with first-number handling or update.
 * Line changes run in a floating panel, and holdForLinePanel blocks the window while that panel is
 * open.
 */
#include "documents/stock_window.h"

#include "access/edit_authority.h"
#include "audit/audit_window.h"
#include "common/dates.h"
#include "common/shared_state.h"
#include "db/write_failure.h"
#include "documents/document_entry_rules.h"
#include "documents/document_numbering.h"
#include "documents/edit_authority_panel.h"
#include "documents/stock_line_panel.h"
#include "documents/stock_messages.h"
#include "printing/print_request.h"
#include "ui/dialogs.h"
#include "ui/editing_tool_bar.h"
#include "ui/mode_indicator.h"
#include "ui/record_list_model.h"
#include "ui/record_navigator.h"
#include "ui/search_panel.h"
#include "ui/window_host.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTableView>
#include <QTime>

namespace {

// The grid's Enter steps through its first six columns.
constexpr int kGridEnterColumns = 6;

// Gives the time of day as 24-hour HH:mm:ss, for example 14:05:09, as the default time of a new
// header.
QString shortTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// Only builds widgets; the store is opened later in FormActivate, so until then handlers that
// check m_store do nothing.
Tstock::Tstock(QWidget *parent)
    : QWidget(parent)
    , m_toolBar(new EditingToolBar(this))
    , m_headerIndicator(new ModeIndicator(this))
    , m_states(m_headerIndicator)
{
    setObjectName(QStringLiteral("Tstock"));
    move(2, 1); // top 1, left 2 of the main window's client area
    buildLayout();
    setHeaderMode(QStringLiteral("normal"));
    // Nothing is offered before the first activation has opened the data.
    m_states.setHeld(true);
    setLineButtonsShown(true);
    // Line buttons stay disabled until showDocument enables them for a shown document.
    for (QPushButton *button : {m_lineAdd, m_lineDelete, m_lineEdit})
        button->setEnabled(false);
}

Tstock::~Tstock()
{
    // The panels work on the store; they go before it does.
    delete m_linePanel;
    delete m_authorityPanel;
    // The shared flag is cleared only if this window set it and closeEvent has not already cleared
    // it.
    if (m_ownsOpenFlag)
        Shared().StockWindowOpen = false;
}

// Before buildPanels has created the line panel, the mode reads as normal.
QString Tstock::lineMode() const
{
    return m_linePanel ? m_linePanel->mode() : QStringLiteral("normal");
}

QSize Tstock::sizeHint() const
{
    return {900, 640};
}

// Empty only while m_headerShown is false. In add mode it gives whatever INV_NO m_header holds,
// which is the temporary number.
QString Tstock::shownNumber() const
{
    return m_headerShown ? m_header.value(QStringLiteral("INV_NO")).toString() : QString();
}

void Tstock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_activated limits FormActivate to the first show, so later shows do not reopen the store or
    // refill the employee box.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void Tstock::closeEvent(QCloseEvent *event)
{
    // What was typed in an add or edit is dropped with the window.
    if (m_ownsOpenFlag) {
        // Dropping ownership here stops the destructor from clearing the flag a second time.
        Shared().StockWindowOpen = false;
        m_ownsOpenFlag = false;
    }
    event->accept();
}

void Tstock::FormActivate()
{
    SharedState &shared = Shared();
    m_kind = FindDocumentKind(shared.DocumentMode);
    // The open flag and the Quit button are set before anything can fail, so a window whose data
    // did not open can still be closed.
    shared.StockWindowOpen = true;
    m_ownsOpenFlag = true;
    m_quit->setEnabled(true);
    // The early returns leave m_states held from the constructor, so nothing but Quit is offered.
    if (!m_kind) {
        Dialogs().error(this, QStringLiteral("Unknown document kind %1").arg(shared.DocumentMode));
        return;
    }
    QString error;
    m_store = StockDocumentStore::open(*m_kind, &error);
    if (!m_store || !m_store->readSettings(&error)) {
        // Resetting the store after a failed settings read makes every handler that tests m_store
        // return. m_kind is therefore set whenever m_store is.
        m_store.reset();
        Dialogs().error(this, error);
        return;
    }
    const QPixmap picture(shared.DataFolder + QStringLiteral("larderon.jpg"));
    // A missing picture file only leaves the label empty.
    if (!picture.isNull())
        m_picture->setPixmap(picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    applyKindCaptions();
    buildPanels();
    m_pages->setCurrentWidget(m_mainPage);

    if (!m_store->employees(&m_employees, &error))
        Dialogs().error(this, error);
    // Combo items are added in the same order as the rows of m_employees, which lets employee()
    // read a row by the combo index.
    for (int i = 0; i < m_employees.size(); ++i)
        m_employee->addItem(m_employees.text(i, QStringLiteral("sale_name")));
    m_employee->setCurrentIndex(m_employees.isEmpty() ? -1 : 0);

    // Without edit authority, Edit and Delete are hidden, and line edit or delete first opens the
    // authority panel (see needAuthority).
    const bool mayChange = EditAuthority::levelAllows(shared.CurrentUserLevel);
    m_edit->setVisible(mayChange);
    m_delete->setVisible(mayChange);
    m_editAuthority = mayChange;

    m_states.setHeld(false);
    setHeaderMode(QStringLiteral("normal"));
    // Purchase orders are listed with their state.
    m_documentList->setColumnHidden(1, !m_kind->purchaseOrder());
    if (!loadDocumentList(&error))
        Dialogs().error(this, error);
    // With an empty list this gives moveTo(-1), which sets m_row to -1 and shows the empty
    // document.
    moveTo(m_numbers.size() - 1);
    m_number->setFocus();
    emit kindChosen();
}

QAction *Tstock::addToolAction(const QString &objectName, const QString &caption)
{
    return m_toolBar->addButton(objectName, caption, m_quit);
}

QString Tstock::partyCode() const
{
    return m_party.value(QStringLiteral("CUST_NO")).toString();
}

QVariantMap Tstock::employee() const
{
    // Returns an empty map when nothing is selected (index -1) or the index has no employee row.
    const int index = m_employee->currentIndex();
    if (index < 0 || index >= m_employees.size())
        return {};
    return {{QStringLiteral("SALE_NO"), m_employees.text(index, QStringLiteral("sale_no"))},
            {QStringLiteral("SALE_NAME"), m_employees.text(index, QStringLiteral("sale_name"))}};
}

void Tstock::showNumber(const QString &number)
{
    QString error;
    // The list is reloaded first so that a number saved elsewhere can be found. An unknown number
    // falls back to the last row.
    if (!loadDocumentList(&error))
        Dialogs().error(this, error);
    const int row = m_numbers.findEqual(QStringLiteral("inv_no"), number);
    moveTo(row >= 0 ? row : m_numbers.size() - 1);
}

bool Tstock::loadDocumentList(QString *error)
{
    RecordList numbers;
    // m_numbers is replaced even when the read fails, so it then holds whatever the store left in
    // the local list, not the previous list.
    const bool ok = m_store->documentNumbers(&numbers, error);
    m_numbers = numbers;
    return ok;
}

void Tstock::moveTo(int row)
{
    // Clamps into the list: with 10 rows, row 12 becomes 9 and row -1 becomes 0; an empty list
    // gives -1.
    m_row = m_numbers.isEmpty() ? -1 : std::clamp(row, 0, m_numbers.size() - 1);
    m_navigator->setPosition(m_row, m_numbers.size());
    if (m_states.mode() == u"add") {
        // While adding, the list only gives the entry a new temporary number.
        m_header.insert(QStringLiteral("INV_NO"), QStringLiteral("TEMP%1").arg(QRandomGenerator::global()->bounded(999999)));
        m_number->setText(m_header.value(QStringLiteral("INV_NO")).toString());
        return;
    }
    // In edit mode the row and navigator follow the move, but the entry on screen is kept.
    if (m_states.editing())
        return;
    showDocument();
}

void Tstock::showEmptyDocument()
{
    m_header.clear();
    m_party.clear();
    m_headerShown = false;
    displayDocument();
    reloadLines();
    // Cleared so that printing cannot reach the document shown before.
    Shared().PrintDocNo.clear();
}

void Tstock::showDocument()
{
    const QString number = m_numbers.text(m_row, QStringLiteral("inv_no"));
    QString error;
    QVariantMap header;
    // An empty number, a failed read and an empty header all lead to the empty document. The error
    // dialog appears only when the store set a message, so a document that is simply absent shows
    // nothing.
    if (number.isEmpty() || !m_store->readHeader(number, &header, &error) || header.isEmpty()) {
        if (!error.isEmpty())
            Dialogs().error(this, error);
        showEmptyDocument();
    } else {
        m_header = header;
        m_headerShown = true;
        // A party that cannot be read is no party: the one of the document shown before must not
        // be saved with this one.
        QVariantMap party;
        // The false argument makes readParty look the party up by code, not by name (see
        // partySearchChosen).
        if (!m_store->readParty(false, m_header.value(QStringLiteral("CUST_NO")).toString(), &party, &error))
            Dialogs().error(this, error);
        m_party = party;
        displayDocument();
        reloadLines();
        // PrintClick relies on this number to print the shown document.
        Shared().PrintDocNo = number;
    }
    for (QPushButton *button : {m_lineAdd, m_lineDelete, m_lineEdit})
        button->setEnabled(m_headerShown);
    refreshEditButton();
}

void Tstock::displayDocument()
{
    // Absent columns give empty text, because a default QVariant converts to an empty string.
    const auto party = [this](const char *column) { return m_party.value(QString::fromLatin1(column)).toString(); };
    const auto header = [this](const char *column) { return m_header.value(QString::fromLatin1(column)).toString(); };
    m_partyCode->setText(party("CUST_NO"));
    m_partyName->setText(party("CUST_NAME"));
    m_address1->setText(party("CUST_ADD1"));
    m_address2->setText(party("CUST_ADD2"));
    m_province->setText(party("CUST_ADD4"));
    m_zip->setText(party("CUST_ZIP"));
    m_tel->setText(party("CUST_TEL"));
    m_fax->setText(party("CUST_FAX"));
    m_number->setText(header("INV_NO"));
    m_date->setText(header("INV_DATE"));
    m_time->setText(header("INV_TIME"));
    // Sets the combo's edit text rather than selecting an item, so a name not in the list still
    // shows.
    m_employee->setEditText(header("SALE_NAME"));
    m_reference->setText(header("REF_ORDER"));
}

void Tstock::reloadLines()
{
    const QString number = m_header.value(QStringLiteral("INV_NO")).toString();
    RecordList lines;
    QString error;
    // Nothing is read in add mode, because the header then holds a temporary number that is not
    // stored; a failed read leaves the grid empty.
    if (m_states.mode() != u"add" && !number.isEmpty() && !m_store->readLines(number, &lines, &error))
        Dialogs().error(this, error);
    m_lines = lines;
    m_linesModel->setRows(m_lines);
    if (!m_lines.isEmpty())
        m_grid->setCurrentIndex(m_linesModel->index(m_lines.size() - 1, 0));
}

void Tstock::setHeaderMode(const QString &mode)
{
    // The mode is set first because editing() and refreshEditButton read it.
    m_states.setMode(mode);
    const bool editing = m_states.editing();
    setEntryEditable(editing);
    setLineButtonsShown(!editing);
    refreshEditButton();
}

void Tstock::setEntryEditable(bool editable)
{
    // Only these four boxes and the employee combo follow the mode; the number and party detail
    // boxes keep what buildLayout gave them.
    for (QLineEdit *edit : {m_partyCode, m_date, m_time, m_reference})
        edit->setReadOnly(!editable);
    m_employee->setEnabled(editable);
}

void Tstock::setLineButtonsShown(bool shown)
{
    for (QWidget *widget : {static_cast<QWidget *>(m_lineAdd), static_cast<QWidget *>(m_lineDelete),
                            static_cast<QWidget *>(m_lineEdit), static_cast<QWidget *>(m_lineIndicator)})
        widget->setVisible(shown);
}

void Tstock::refreshEditButton()
{
    // Edit is refused while no stored document is shown.
    m_states.setVetoed(m_edit, !m_headerShown);
}

void Tstock::AddClick()
{
    if (m_states.editing() || !m_store)
        return;
    setHeaderMode(QStringLiteral("add"));
    m_linesModel->setRows(RecordList());
    // The store's defaults come first, then the temporary number, today's date and the current
    // time override them.
    m_header = m_store->newHeader();
    m_header.insert(QStringLiteral("INV_NO"), QStringLiteral("TEMP%1").arg(QRandomGenerator::global()->bounded(999999)));
    m_header.insert(QStringLiteral("INV_DATE"), DateToText(QDate::currentDate()));
    m_header.insert(QStringLiteral("INV_TIME"), shortTime());
    m_party.clear();
    // The boxes stay empty until a party is chosen, which shows the new document.
    for (QLineEdit *edit : {m_number, m_date, m_reference, m_time, m_partyCode, m_partyName, m_address1, m_address2, m_province,
                            m_zip, m_tel, m_fax})
        edit->clear();
    // With no item and no text, the save's empty-employee check makes the user choose an employee.
    m_employee->setCurrentIndex(-1);
    m_employee->setEditText(QString());
    m_partyCode->setFocus();
}

void Tstock::EditClick()
{
    // An edit needs a shown document; EditClick never opens one.
    if (m_states.editing() || !m_headerShown)
        return;
    setHeaderMode(QStringLiteral("edit"));
    m_employee->setFocus();
}

void Tstock::CancelClick()
{
    if (!m_states.editing())
        return;
    setHeaderMode(QStringLiteral("normal"));
    m_pages->setCurrentWidget(m_mainPage);
    m_toolBar->show();
    // Cancel returns to the last row rather than the document shown before, and showDocument
    // replaces whatever the add or edit put in m_header.
    moveTo(m_numbers.size() - 1);
    m_partyCode->setFocus();
}

void Tstock::PartyCodeReturnPressed()
{
    if (!m_states.editing())
        return;
    const QString code = m_partyCode->text();
    // An empty code opens the party search, and a code of "+" is ignored.
    if (code.isEmpty()) {
        PartySearchClick();
        return;
    }
    if (code == u"+")
        return;
    QVariantMap party;
    QString error;
    // A false return means the read failed; a found-nothing result is an empty map, which
    // partyChosen reports.
    if (!m_store->readParty(false, code, &party, &error)) {
        partyReadFailed(error);
        return;
    }
    partyChosen(party);
    if (!party.isEmpty())
        m_date->setFocus();
}

void Tstock::partyChosen(const QVariantMap &party)
{
    m_party = party;
    if (party.isEmpty()) {
        Dialogs().message(this, StockMessages::partyNotFound());
        m_partyCode->clear();
        m_partyCode->setFocus();
        return;
    }
    // Credit and discount are copied from the party into the header that is saved.
    m_header.insert(QStringLiteral("CUST_CRE"), party.value(QStringLiteral("CUST_CRE")));
    m_header.insert(QStringLiteral("CUST_DISC"), party.value(QStringLiteral("CUST_DISC")));
    if (m_states.mode() == u"add") {
        m_header.insert(QStringLiteral("REF_ORDER"), QString());
    } else {
        // An edit keeps what was typed so far.
        m_header.insert(QStringLiteral("INV_DATE"), m_date->text());
        m_header.insert(QStringLiteral("INV_TIME"), m_time->text());
        m_header.insert(QStringLiteral("REF_ORDER"), m_reference->text());
    }
    // Kept before displayDocument, which would replace the combo text with the header's SALE_NAME.
    const QString employee = m_employee->currentText();
    displayDocument();
    if (m_states.mode() == u"edit")
        m_employee->setEditText(employee);
    else
        m_employee->setEditText(m_header.value(QStringLiteral("SALE_NAME")).toString());
    reloadLines();
}

void Tstock::partyReadFailed(const QString &error)
{
    // Nothing is known of the party now; the one chosen before is not kept for the save.
    m_party.clear();
    Dialogs().error(this, error);
    m_partyCode->clear();
    m_partyCode->setFocus();
}

void Tstock::PartySearchClick()
{
    if (!m_states.editing())
        return;
    // The tool bar is hidden while the search page is up; partySearchChosen and
    // PartySearchCancelClick show it again.
    m_toolBar->hide();
    m_pages->setCurrentWidget(m_partySearchPanel);
    m_partySearchPanel->open(RecordList(), -1);
}

void Tstock::partySearchChosen(bool byName, const QString &text)
{
    m_toolBar->show();
    m_pages->setCurrentWidget(m_mainPage);
    QVariantMap party;
    QString error;
    // byName chooses between a lookup by name and one by code.
    if (!m_store->readParty(byName, text, &party, &error)) {
        partyReadFailed(error);
        return;
    }
    partyChosen(party);
    if (party.isEmpty() || m_employees.isEmpty())
        return;
    // When a party is found, the first employee is chosen through EmployeeActivated, so the header
    // also gets SALE_NAME and SALE_NO.
    m_employee->setCurrentIndex(0);
    EmployeeActivated(0);
    m_employee->setFocus();
}

void Tstock::PartySearchCancelClick()
{
    // Cancelling the search leaves the party chosen before untouched.
    m_partySearchPanel->hide();
    m_toolBar->show();
    m_pages->setCurrentWidget(m_mainPage);
    m_partyCode->setFocus();
}

void Tstock::EmployeeActivated(int index)
{
    if (!m_states.editing() || index < 0)
        return;
    const QString name = m_employee->itemText(index);
    m_employee->setEditText(name);
    m_header.insert(QStringLiteral("SALE_NAME"), name);
    // SALE_NO comes from the m_employees row that findEqual gives for the shown name.
    m_header.insert(QStringLiteral("SALE_NO"), m_employees.text(m_employees.findEqual(QStringLiteral("sale_name"), name),
                                                                QStringLiteral("sale_no")));
}

QVariantMap Tstock::headerToSave() const
{
    QVariantMap header = m_header;
    // After the party fields are taken in, the box texts override m_header. SALE_NO stays as
    // m_header holds it.
    StockDocumentStore::takeParty(header, m_party, false);
    header.insert(QStringLiteral("INV_DATE"), m_date->text());
    header.insert(QStringLiteral("INV_TIME"), m_time->text());
    header.insert(QStringLiteral("REF_ORDER"), m_reference->text());
    header.insert(QStringLiteral("SALE_NAME"), m_employee->currentText());
    return header;
}

bool Tstock::askFirstNumber(QString *answer)
{
    QString value = FirstNumberDefault();
    // Closed without OK, the dialog gives its default.
    Dialogs().inputText(this, FirstNumberTitle(), FirstNumberPrompt(), value);
    const FirstNumberCheck check = CheckFirstNumber(value);
    // The check's messages are shown even when the value passes; only an invalid value stops the
    // save.
    for (const QString &message : check.messages)
        Dialogs().message(this, message);
    if (!check.valid) {
        Dialogs().message(this, CannotSaveMessage());
        return false;
    }
    *answer = value;
    return true;
}

StockWriteResult Tstock::insertWithNumbering(const QVariantMap &header, bool *stopped)
{
    *stopped = false;
    QString error;
    const std::optional<bool> hasDocuments = m_store->headHasDocuments(&error);
    // An empty optional means the check itself failed; this is reported like any other write
    // failure.
    if (!hasDocuments)
        return FailedWrite(error);
    // The question is asked before the write lock is taken; the store checks again under it.
    QString firstNumber;
    if (!*hasDocuments && !askFirstNumber(&firstNumber)) {
        *stopped = true;
        return {};
    }
    StockWriteResult inserted = m_store->insertHeader(header, firstNumber);
    // The store can still ask for a first number under its lock. The user is asked once more and
    // the insert is tried once more, and any second refusal is returned as it is.
    if (inserted.status == StockWriteResult::Status::NeedsFirstNumber) {
        if (!askFirstNumber(&firstNumber)) {
            *stopped = true;
            return {};
        }
        inserted = m_store->insertHeader(header, firstNumber);
    }
    return inserted;
}

void Tstock::SaveClick()
{
    if (!m_states.editing() || !m_store)
        return;
    // The checks run in order (date, employee, party, time), and each failure returns while still
    // in add or edit mode.
    const EntryProblem wrongDate = DocumentEntryRules::date(m_date->text());
    if (!wrongDate.isEmpty()) {
        Dialogs().message(this, wrongDate.message);
        return;
    }
    if (m_employee->currentText().isEmpty()) {
        Dialogs().message(this, StockMessages::wrongEmployee());
        return;
    }
    m_toolBar->show();
    // The party check comes after the switch back to the main page, so its message is seen over
    // the entry.
    m_pages->setCurrentWidget(m_mainPage);
    if (m_party.value(QStringLiteral("CUST_NO")).toString().trimmed().isEmpty()) {
        Dialogs().message(this, StockMessages::partyMissing());
        return;
    }
    // The time box fills with the time of day once a party is chosen; what was typed over it must
    // still be one.
    const EntryProblem wrongTime = DocumentEntryRules::time(m_time->text());
    if (!wrongTime.isEmpty()) {
        Dialogs().message(this, wrongTime.message);
        m_time->setFocus();
        return;
    }
    const QVariantMap header = headerToSave();
    StockWriteResult saved;
    if (m_states.mode() == u"add") {
        bool stopped = false;
        // A new document gets its real number from the insert. An edit updates the document under
        // the number already in the header.
        saved = insertWithNumbering(header, &stopped);
        if (stopped)
            return;
    } else {
        saved = m_store->updateHeader(header);
    }
    if (!saved.done()) {
        // The entry stays as typed, so that the save can be repeated.
        reportWriteFailure(saved);
        return;
    }
    savedAt(saved.number);
}

void Tstock::savedAt(const QString &number)
{
    setHeaderMode(QStringLiteral("normal"));
    m_number->setFocus();
    QString error;
    if (!loadDocumentList(&error))
        Dialogs().error(this, error);
    // The saved number is matched by prefix in the reloaded list. If it is not found, noData is
    // shown and the last row is used.
    const int row = m_numbers.findPrefix(QStringLiteral("inv_no"), number);
    if (row < 0)
        Dialogs().message(this, StockMessages::noData());
    moveTo(row >= 0 ? row : m_numbers.size() - 1);
}

void Tstock::reportWriteFailure(const StockWriteResult &result)
{
    using Status = StockWriteResult::Status;
    switch (result.status) {
    case Status::NumbersUsedUp:
        // Statuses with a message of their own return here; Done, NeedsFirstNumber and Failed fall
        // through to the message built from the store's error.
        Dialogs().message(this, NumbersUsedUpMessage(m_store->head()));
        return;
    case Status::Missing:
        Dialogs().message(this, StockMessages::noData());
        return;
    case Status::HasLines:
        Dialogs().message(this, StockMessages::documentHasLines());
        return;
    case Status::NotEnoughStock:
        Dialogs().message(this, StockMessages::notEnoughStock());
        return;
    case Status::Done:
    case Status::NeedsFirstNumber:
    case Status::Failed:
        break;
    }
    Dialogs().message(this, DescribeWriteFailure(result.error, StockMessages::locked()).message());
}

void Tstock::DeleteClick()
{
    if (m_states.editing() || !m_headerShown)
        return;
    if (!Dialogs().askYesNo(this, StockMessages::confirmDeleteDocument()))
        return;
    // A local check on the shown lines comes between the two confirmations, and the store refuses
    // again with HasLines if lines were added meanwhile.
    if (!m_lines.isEmpty()) {
        Dialogs().message(this, StockMessages::documentHasLines());
    } else if (Dialogs().askYesNo(this, StockMessages::confirmDeleteAgain())) {
        const StockWriteResult deleted = m_store->deleteDocument(shownNumber());
        if (deleted.status == StockWriteResult::Status::HasLines)
            Dialogs().message(this, StockMessages::documentHasLines());
        else if (deleted.status == StockWriteResult::Status::Failed)
            Dialogs().error(this, deleted.error);
        // Whatever the outcome, the list is reloaded and the last row shown, so a deleted document
        // is no longer on screen.
        QString error;
        if (!loadDocumentList(&error))
            Dialogs().error(this, error);
        moveTo(m_numbers.size() - 1);
    }
    setHeaderMode(QStringLiteral("normal"));
}

void Tstock::PrintClick()
{
    if (m_states.editing() || !m_store)
        return;
    SharedState &shared = Shared();
    // The kind and variant go into shared state, and the number is the PrintDocNo set by
    // showDocument.
    shared.PrintDocKind = m_kind->mode;
    shared.PrintDocVariant = 1;
    PrintDocumentRequest(m_store->settings().line5, m_store->settings().view1, m_printOutput);
}

void Tstock::HistoryClick()
{
    // Uses the number box's text, so in add mode it would be the temporary number; the editing
    // check stops that.
    const QString number = m_number->text().trimmed();
    if (m_states.editing() || number.isEmpty())
        return;
    ShowChildWindow(TAudit_Trail::forDocument(number));
}

void Tstock::SearchClick()
{
    if (m_states.editing())
        return;
    m_toolBar->hide();
    m_documentListModel->setRows(m_numbers);
    if (m_row >= 0)
        m_documentList->setCurrentIndex(m_documentListModel->index(m_row, 0));
    // Page index 1 is the document list; DocumentListBackClick returns to the main page.
    m_pages->setCurrentIndex(1);
}

void Tstock::DocumentListBackClick()
{
    m_toolBar->show();
    m_pages->setCurrentWidget(m_mainPage);
}

void Tstock::QuitClick()
{
    close();
}

void Tstock::RefreshClick()
{
    if (m_states.editing() || !m_store)
        return;
    const QString shown = shownNumber();
    QString error;
    if (!loadDocumentList(&error))
        Dialogs().error(this, error);
    // The shown document stays current if it still exists; otherwise, or when none was shown, the
    // last row is used.
    const int row = shown.isEmpty() ? -1 : m_numbers.findEqual(QStringLiteral("inv_no"), shown);
    moveTo(row >= 0 ? row : m_numbers.size() - 1);
}

void Tstock::NavigatorMove(int row)
{
    moveTo(row);
}

void Tstock::placeFloatingPanels()
{
    // Left 136, top 25 of the client area, as large as the window leaves room for.
    m_linePanel->setGeometry(136, 25, std::max(560, width() - 140), std::max(420, height() - 30));
    // The authority panel is centred and pinned to 0 when it is larger than the window.
    m_authorityPanel->move(std::max(0, (width() - m_authorityPanel->width()) / 2), std::max(0, (height() - m_authorityPanel->height()) / 2));
}

void Tstock::holdForLinePanel(bool held)
{
    m_states.setHeld(held);
    m_toolBar->setEnabled(!held);
    // Releasing the hold enables line buttons only when a document is shown.
    for (QPushButton *button : {m_lineAdd, m_lineDelete, m_lineEdit})
        button->setEnabled(!held && m_headerShown);
}

int Tstock::currentLine() const
{
    // Without a grid selection the last line is used; this gives -1 when there are no lines, which
    // the callers rule out first.
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : m_lines.size() - 1;
}

bool Tstock::needAuthority()
{
    if (m_editAuthority)
        return true;
    // Without authority, the authority panel is opened and the clicked action stops here.
    placeFloatingPanels();
    m_authorityPanel->open();
    return false;
}

void Tstock::LineAddClick()
{
    if (!m_headerShown || m_states.editing())
        return;
    holdForLinePanel(true);
    placeFloatingPanels();
    // Adding a line needs no edit authority, unlike editing or deleting one.
    m_linePanel->openForAdd(shownNumber());
}

void Tstock::LineEditClick()
{
    if (!m_headerShown || m_states.editing() || !needAuthority())
        return;
    if (m_lines.isEmpty()) {
        Dialogs().message(this, StockMessages::nothingToCorrect());
        return;
    }
    // Every column of the line as it is stored now.
    QVariantMap line;
    QString error;
    // The line is read again by its AUTO key so that the panel gets the stored values, not the
    // grid's copy.
    if (!m_store->readLine(shownNumber(), m_lines.value(currentLine(), QStringLiteral("AUTO")).toLongLong(), &line, &error)) {
        Dialogs().error(this, error);
        return;
    }
    if (line.isEmpty()) {
        Dialogs().message(this, StockMessages::lineGone());
        reloadLines();
        return;
    }
    holdForLinePanel(true);
    placeFloatingPanels();
    m_linePanel->openForCorrection(shownNumber(), line);
}

void Tstock::LineDeleteClick()
{
    if (!m_headerShown || m_states.editing() || !needAuthority())
        return;
    if (m_lines.isEmpty()) {
        Dialogs().message(this, StockMessages::nothingToDelete());
        return;
    }
    if (!Dialogs().askYesNo(this, StockMessages::confirmDeleteLine()))
        return;
    const StockWriteResult deleted = m_store->deleteLine(shownNumber(), m_lines.value(currentLine(), QStringLiteral("AUTO")).toLongLong());
    // After the delete, whatever its outcome, the grid is reloaded from the store.
    if (deleted.status == StockWriteResult::Status::Missing)
        Dialogs().message(this, StockMessages::lineGone());
    else if (!deleted.done())
        reportWriteFailure(deleted);
    reloadLines();
}

void Tstock::linePanelClosed(bool saved)
{
    holdForLinePanel(false);
    // Lines are reloaded only when the panel saved something.
    if (!saved) {
        m_grid->setFocus();
        return;
    }
    reloadLines();
    m_lineAdd->setFocus();
}

bool Tstock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = m_grid->currentIndex();
            if (current.isValid()) {
                // Enter moves one column right and wraps after the sixth: column 2 goes to 3, and
                // column 5 goes to 0.
                const int column = current.column() + 1 >= kGridEnterColumns ? 0 : current.column() + 1;
                m_grid->setCurrentIndex(m_linesModel->index(current.row(), column));
            }
            // Enter is consumed even with no current cell, so the grid never handles it itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
