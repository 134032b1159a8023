/*
 * Shows one record as a locked form under a toolbar and lets the user switch it into editing, then
 * cancel or save. The constructor registers each button with m_states as shown only in normal mode
 * or only while editing, and puts the fields in a scrolled tab. start() must run before anything
 * can be read: it stores the RowSource and reads the row. m_row keeps the last row read, and Edit,
 * Cancel and a later reread all refill the fields from it. Save writes the field texts under the
 * key taken when editing began, then reads the row back.
 */
#include "ui/single_record_window.h"

#include "ui/dialogs.h"
#include "ui/editing_tool_bar.h"
#include "ui/enter_moves_focus.h"

#include <QAction>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The row as the fields read it: one record, column names as stored.
RecordList asRecordList(const QVariantMap &row)
{
    // QMap keeps keys() and values() in the same key order, so column i pairs with value i in the
    // single record.
    return RecordList(row.keys(), {row.values()});
}

} // namespace

SingleRecordWindow::SingleRecordWindow(const SingleRecordDef &def, QWidget *parent)
    : QWidget(parent)
    , m_def(def)
    , m_toolBar(new EditingToolBar(this))
    , m_states(m_toolBar->indicator())
{
    setObjectName(def.className);
    setWindowTitle(def.caption);
    // Edit and Close appear only in normal mode; Cancel and Save appear only while editing.
    m_states.addNormalOnly(m_toolBar->addButton("Edit", QStringLiteral("แ&ก้ไข"), this, &SingleRecordWindow::EditClick));
    // Refresh is not handed to m_states, so it stays in both modes. That is why start() has to
    // disable it by hand.
    m_refresh = m_toolBar->addButton("Refresh", QStringLiteral("Refresh"), this, &SingleRecordWindow::RefreshClick);
    m_states.addEditingOnly(m_toolBar->addButton("Cancel", QStringLiteral("&ยกเลิก"), this, &SingleRecordWindow::CancelClick));
    m_states.addEditingOnly(m_toolBar->addButton("Save", def.saveCaption, this, &SingleRecordWindow::SaveClick));
    m_states.addNormalOnly(m_toolBar->addButton("Close", def.closeCaption, this, &SingleRecordWindow::CloseClick),
                           /*heldToo=*/false);

    m_fields = new RegisterFields(def.fields);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_fields);
    auto *pages = new QTabWidget(this);
    pages->addTab(scroll, def.pageCaption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(pages, 1);

    m_enter = new EnterMovesFocus(this);
    m_fields->linkEnterChain(m_enter, def.enterChain);
    // The window starts in normal mode, so the fields are locked until Edit is pressed.
    setMode(QStringLiteral("normal"));
}

SingleRecordWindow::~SingleRecordWindow() = default;

void SingleRecordWindow::start(std::unique_ptr<RowSource> source, const QString &error)
{
    // Without a source, only the error passed in is shown. The states are held and Refresh is
    // disabled, and m_source stays null, so Edit and Save return early from then on.
    if (!source) {
        Dialogs().error(this, error);
        m_states.setHeld(true);
        m_refresh->setEnabled(false);
        return;
    }
    m_source = std::move(source);
    reread();
}

void SingleRecordWindow::setMode(const QString &mode)
{
    m_states.setMode(mode);
    // The fields accept input exactly while the state is editing.
    m_fields->setLocked(!m_states.editing());
}

bool SingleRecordWindow::reread()
{
    QString error;
    QVariantMap row;
    // With no source this fails silently, since start() already reported. A failed read shows its
    // error and leaves m_row and the fields as they were.
    if (!m_source || !m_source->read(&row, &error)) {
        if (m_source)
            Dialogs().error(this, error);
        return false;
    }
    m_row = row;
    m_fields->fill(asRecordList(m_row), 0);
    return true;
}

void SingleRecordWindow::EditClick()
{
    if (m_states.editing() || !m_source)
        return;
    // Refills from m_row so editing starts from the stored values. The old key is kept so Save can
    // find the stored row even if the key column is changed.
    m_fields->fill(asRecordList(m_row), 0);
    m_oldKey = m_row.value(m_def.keyColumn).toString();
    setMode(QStringLiteral("edit"));
    // Focus goes to the first box of the Enter chain, but only when the chain is non-empty and
    // that box exists.
    if (!m_def.enterChain.isEmpty() && m_fields->box(m_def.enterChain.first()))
        m_fields->box(m_def.enterChain.first())->setFocus();
}

void SingleRecordWindow::RefreshClick()
{
    reread();
}

void SingleRecordWindow::CancelClick()
{
    if (!m_states.editing())
        return;
    // Cancelling throws away the edits and shows the last row read again.
    m_fields->fill(asRecordList(m_row), 0);
    setMode(QStringLiteral("normal"));
}

void SingleRecordWindow::SaveClick()
{
    if (!m_states.editing() || !m_source)
        return;
    // If the checks fail, the window stays in editing with the typed texts.
    if (!m_fields->passes(m_def.checks))
        return;
    QString error;
    if (!m_source->save(m_fields->texts(), m_oldKey, &error)) {
        // When the save fails, the window stays in editing so nothing typed is lost. The message
        // joins saveFailed with the source's reason.
        Dialogs().error(this, WithReason(m_def.saveFailed, error));
        return;
    }
    // The row is read back so the fields show what was stored. The mode returns to normal even if
    // that read fails, and reread() reports its own error.
    reread();
    setMode(QStringLiteral("normal"));
}

void SingleRecordWindow::CloseClick()
{
    close();
}
