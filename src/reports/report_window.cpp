/*
 * Builds the base of every report window: a vertical layout with rows of controls on top, the
 * read-only list and a status bar, plus a connection of its own opened in the constructor.
 * Subclasses call the add helpers, which create bar rows on demand above the list, then set the
 * columns and fill the list from row maps or a cell function. Queries go through runQuery, which
 * hides the process button and shows any error. Closing runs FormClose while the connection is
 * open, then refreshes planner statistics and closes it, once. Reports are laid out, then
 * previewed or printed on the window's output.
 */
#include "reports/report_window.h"

#include "db/data_connection.h"
#include "engine/statistics.h"
#include "report/field_text.h"
#include "report/printers.h"
#include "report/report_layout.h"
#include "ui/busy_cursor.h"
#include "ui/date_picker.h"
#include "ui/dialogs.h"
#include "ui/window_without_data.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

ReportWindow::ReportWindow(const QString &objectName, const QString &caption, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_layout = new QVBoxLayout(this);
    m_list = new QTableWidget(0, 0, this);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_layout->addWidget(m_list, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_layout->addWidget(m_statusBar);

    QString error;
    // Without a connection the window is closed with the error; database() then gives an invalid
    // database and runQuery refuses to run.
    m_connection = OpenDataConnection(&error);
    if (!m_connection)
        CloseWindowWithoutData(this, error);
}

int ReportWindow::captionWidth() const
{
    // The title bar of a child window of the main window: its buttons, its frame and the caption
    // in the title bar's font.
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    option.titleBarState = Qt::WindowActive;
    option.subControls = QStyle::SC_All;
    option.text = windowTitle();
    option.fontMetrics = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"));
    // A title bar far wider than any caption makes the label rect the room left beside the
    // buttons, so kWide minus the label's width is what the buttons and margins take.
    constexpr int kWide = 4000;
    option.rect = QRect(0, 0, kWide, style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this));
    const int label = style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, this).width();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    // Example: a caption 300 pixels wide, a label rect 3880 wide and a frame width of 4 give 300 +
    // 120 + 8 = 428.
    return option.fontMetrics.horizontalAdvance(windowTitle()) + (kWide - label) + frame;
}

ReportWindow::~ReportWindow()
{
    closeConnection();
}

QSqlDatabase ReportWindow::database() const
{
    return m_connection ? m_connection->database() : QSqlDatabase();
}

void ReportWindow::closeConnection()
{
    if (!m_connection)
        return;
    // The plans this window's queries made tell the file which statistics are worth refreshing; a
    // failure leaves them for another time.
    RefreshPlannerStatisticsOnClose(m_connection->database(), nullptr);
    // Resetting closes the connection; both closeEvent and the destructor come here, and the null
    // check keeps the work to once.
    m_connection.reset();
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    // m_closed keeps FormClose to the first close event, and it runs before closeConnection so it
    // can still use the database.
    if (!m_closed) {
        m_closed = true;
        if (m_connection)
            FormClose();
        closeConnection();
    }
    QWidget::closeEvent(event);
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The move is connected once per frame; moved into another frame the window connects again.
    // The frame is the connection's context, so it ends with the frame.
    if (m_placeOnActivation && frame && frame != m_placedFrame) {
        m_placedFrame = frame;
        connect(frame, &QMdiSubWindow::aboutToActivate, frame, [frame] { frame->move(0, 0); });
    }
}

QHBoxLayout *ReportWindow::barRow(int row)
{
    // Rows are made up to the one asked for, each inserted at its own index, which keeps them
    // above the list; asking for row 2 on an empty bar makes rows 0, 1 and 2.
    while (m_barRows.size() <= row) {
        auto *layout = new QHBoxLayout;
        m_layout->insertLayout(int(m_barRows.size()), layout);
        m_barRows.append(layout);
    }
    return m_barRows.at(row);
}

DatePicker *ReportWindow::addDatePicker(int row, const QString &caption)
{
    barRow(row)->addWidget(new QLabel(caption, this));
    auto *picker = new DatePicker(this);
    barRow(row)->addWidget(picker);
    return picker;
}

QComboBox *ReportWindow::addComboBox(int row, const QString &caption)
{
    barRow(row)->addWidget(new QLabel(caption, this));
    auto *box = new QComboBox(this);
    // Editable so the user can type, but typed text is never added as an item.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(12);
    barRow(row)->addWidget(box);
    return box;
}

QPushButton *ReportWindow::addButton(int row, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    // Not auto-default, so taking focus does not make it the default button.
    button->setAutoDefault(false);
    barRow(row)->addWidget(button);
    return button;
}

QButtonGroup *ReportWindow::addChoice(int row, const QString &title, const QStringList &items, int checked)
{
    auto *box = new QGroupBox(title, this);
    auto *layout = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), box);
        // Only the item at checked starts checked; a checked out of range leaves none checked.
        button->setChecked(i == checked);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    barRow(row)->addWidget(box);
    return group;
}

void ReportWindow::addStretch(int row)
{
    barRow(row)->addStretch(1);
}

QLabel *ReportWindow::addLabel(int row, const QString &text)
{
    auto *label = new QLabel(text, this);
    barRow(row)->addWidget(label);
    return label;
}

QLineEdit *ReportWindow::addTextBox(int row)
{
    auto *box = new QLineEdit(this);
    box->setMinimumWidth(160);
    barRow(row)->addWidget(box);
    return box;
}

QGroupBox *ReportWindow::addFrame(int row, const QString &title)
{
    auto *box = new QGroupBox(title, this);
    // The layout belongs to the box; callers reach it through the box's layout().
    new QHBoxLayout(box);
    barRow(row)->addWidget(box);
    return box;
}

void ReportWindow::setChoiceTitle(QButtonGroup *choice, const QString &title)
{
    // Does nothing when the choice's parent is not a group box, as for a group not made by
    // addChoice.
    if (auto *box = qobject_cast<QGroupBox *>(choice->parent()))
        box->setTitle(title);
}

void ReportWindow::putListOnPage(const QString &caption)
{
    // Only the first call makes the tab page; later calls keep the first caption.
    if (m_pages)
        return;
    // The tab widget takes the list's place and its stretch in the layout.
    const int at = m_layout->indexOf(m_list);
    m_layout->removeWidget(m_list);
    m_pages = new QTabWidget(this);
    m_pages->addTab(m_list, caption);
    m_layout->insertWidget(at, m_pages, 1);
}

void ReportWindow::coverList(QWidget *widget)
{
    // The list's position and size are taken at the time of the call; the widget does not follow
    // later resizing.
    widget->setGeometry(QRect(m_list->mapTo(this, QPoint(0, 0)), m_list->size()));
    widget->raise();
}

void ReportWindow::addBelowList(QWidget *widget)
{
    m_layout->insertWidget(m_layout->indexOf(m_list) + 1, widget, 1);
}

void ReportWindow::hideList()
{
    m_list->hide();
    // With its stretch at zero the room goes to what remains, such as a chart added below.
    m_layout->setStretch(m_layout->indexOf(m_list), 0);
}

QLabel *ReportWindow::addStatusLabel()
{
    auto *label = new QLabel(this);
    label->setMinimumWidth(200);
    m_statusBar->addWidget(label);
    return label;
}

void ReportWindow::showCaptionNow(const QString &caption)
{
    setWindowTitle(caption);
    // Repainting the frame now draws the title before a query holds up the event loop.
    if (QWidget *frame = parentWidget())
        frame->repaint();
}

void ReportWindow::setColumns(const QList<ListColumn> &columns)
{
    m_columns = columns;
    m_list->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const ListColumn &c : columns)
        captions.append(c.caption);
    m_list->setHorizontalHeaderLabels(captions);
    // The table's columns follow this list one to one, so a column's index in m_columns is its
    // index in the list.
    for (int i = 0; i < columns.size(); ++i)
        m_list->setColumnHidden(i, columns.at(i).hidden);
}

void ReportWindow::showRows(const QList<QVariantMap> &rows)
{
    // A row map without the column's key gives a null QVariant to format.
    fillList(int(rows.size()), [&](int row, int column) { return rows.at(row).value(m_columns.at(column).column); });
}

void ReportWindow::fillList(int count, const std::function<QVariant(int row, int column)> &value)
{
    // Clearing to zero first drops every old item before the new ones are made.
    m_list->setRowCount(0);
    m_list->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < m_columns.size(); ++c) {
            const ListColumn &column = m_columns.at(c);
            auto *item = new QTableWidgetItem(FieldText(value(r, c), column.mask));
            if (!column.mask.isEmpty())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(r, c, item);
        }
    }
}

bool ReportWindow::runQuery(const std::function<bool(QSqlDatabase db, QString *error)> &work)
{
    if (!m_connection)
        return false;
    // Only a button visible now is hidden and shown again, so one already hidden stays hidden.
    const bool processShown = m_processButton && m_processButton->isVisibleTo(this);
    if (processShown)
        m_processButton->hide();
    QString error;
    bool ok = false;
    {
        // The busy cursor lasts only while work runs, ending before any error box.
        BusyCursor busy;
        ok = work(m_connection->database(), &error);
    }
    if (processShown)
        m_processButton->show();
    if (!ok)
        Dialogs().error(this, error);
    return ok;
}

bool ReportWindow::hasReportRows(int count)
{
    if (count > 0)
        return true;
    Dialogs().message(this, noDataMessage());
    return false;
}

void ReportWindow::previewReport(const Report &report)
{
    // The preview holds its own shared copy of the laid-out document and gets this window's output
    // for printing or saving.
    ReportPreview *preview = ShowReportPreview(std::make_shared<const ReportDocument>(LayoutReport(report)));
    preview->setOutput(m_output);
}

void ReportWindow::printReport(const Report &report)
{
    if (!m_output.hasPrinter()) {
        Dialogs().message(this, NoPrinterMessage());
        previewReport(report);
        return;
    }
    QString error;
    // A failed print shows the error but offers no preview.
    if (!m_output.print(LayoutReport(report), &error))
        Dialogs().error(this, error);
}
