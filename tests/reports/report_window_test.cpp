/*
 * Tests the shared report window behaviour through real Qt widgets. Every report window must close
 * itself with one error when its database cannot be opened. The reorder window's caption must fit
 * its MDI title bar, and the product listing must snap back to the corner when it is activated. A
 * ReportWindow subclass exposes setColumns and showRows to check formatting, hidden columns,
 * selection and refilling.
 */
#include "reports_fixture.h"

#include "common/shared_state.h"
#include "reports/best_buy.h"
#include "reports/expiry_window.h"
#include "reports/find_product_code.h"
#include "reports/r_project.h"
#include "reports/ravg_in_out.h"
#include "reports/reorder_window.h"
#include "reports/rep_history_na.h"
#include "reports/rep_product.h"
#include "reports/stock_card.h"
#include "ui/fake_dialogs.h"
#include "list_cells.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>

#include <functional>

namespace {

// The frame the main window gives a child window of its own size.
constexpr Qt::WindowFlags kChildFrame = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

using ReportWindowTest = ReportsTest;

// A report window that shows the rows it is given.
class ListedWindow : public ReportWindow
{
public:
    // The window title has a leading space, like the listing window's titles.
    ListedWindow() : ReportWindow(QStringLiteral("ListedWindow"), QStringLiteral(" รายการ"), nullptr) {}

    using ReportWindow::setColumns;
    using ReportWindow::showRows;
};

// A plain row type used to show that showRows can read typed rows through column getters as well
// as through maps.
struct PricedRow
{
    QString code;
    double price = 0;
    double cost = 0;
};

const RowColumns<PricedRow> &PricedColumns()
{
    // Built once on first call; each entry maps a column key to a getter, and the list has no NOTE
    // entry.
    static const RowColumns<PricedRow> columns{
        {QStringLiteral("CODE"), [](const PricedRow &r) { return QVariant(r.code); }},
        {QStringLiteral("PRICE"), [](const PricedRow &r) { return QVariant(r.price); }},
        {QStringLiteral("COST"), [](const PricedRow &r) { return QVariant(r.cost); }},
    };
    return columns;
}

TEST_F(ReportWindowTest, AWindowWithoutItsDataSaysSoAndCloses)
{
    // The folder does not exist, so every window fails to open the database.
    Shared().DatabasePath = folder.folder() + QStringLiteral("missing/data.abs");
    // Both this value and ListingKind below are shared state that some windows read when they are
    // built.
    Shared().ProjectReportMode = QStringLiteral("2");
    const struct
    {
        const char *name;
        std::function<QWidget *()> create;
    } windows[] = {
        {"goods-out listing", [] { Shared().ListingKind = 2; return new TBest_Buy; }},
        {"reorder list", [] { return new TPoint; }},
        {"expiry list", [] { return new TExpire; }},
        {"stock card", [] { return new TStock_Card; }},
        {"summary analysis", [] { return new TRavg_in_out; }},
        {"per-item analysis", [] { return new Trep_product; }},
        {"party history", [] { return new Trep_history_na; }},
        {"project requisitions", [] { return new TrProject; }},
        {"product listing", [] { return new Tfind_product_code; }},
    };
    // A new FakeDialogs for each window keeps the dialog counts from adding up across windows.
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        FakeDialogs dialogs;
        QPointer<QWidget> window = w.create();
        // With this attribute, the window's own close deletes it, and the QPointer then reads
        // null.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // Exactly one dialog is shown, and it is an error that starts with the fixed text.
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("เปิดฐานข้อมูลไม่ได้ หน้าต่างนี้จะปิดลง\n(cannot open the database: ")))
            << dialogs.errors().first().toStdString();
        // The posted events and the deferred delete are run so that a close queued during
        // construction or show takes effect before the check.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "the window has closed";
        // If the window did not close, this deletes it so the next window starts clean; if it did,
        // the pointer is null and the delete does nothing.
        delete window.data();
    }
}

TEST_F(ReportWindowTest, TheReorderWindowShowsItsCaptionWhole)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    auto *window = new TPoint;
    // The frame flags match the ones the main window gives, and adjustSize lets the frame take the
    // width the window asks for.
    QMdiSubWindow *frame = area.addSubWindow(window, kChildFrame);
    frame->adjustSize();
    frame->show();

    // The frame's title bar as the frame draws it: the caption is cut to the label's width.
    QStyleOptionTitleBar option;
    // The title bar option is built the same way the frame builds it, so the style returns the
    // label rectangle the user would see.
    option.initFrom(frame);
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = int(frame->windowState());
    option.subControls = QStyle::SC_All;
    option.text = window->windowTitle();
    option.fontMetrics = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"));
    // A frame border of 4 pixels is assumed on each side.
    const int border = 4;
    option.rect = QRect(border, border, frame->width() - 2 * border,
                        frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
    const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, frame);
    // The label must be at least as wide as the title text; the frame width is printed when it is
    // not.
    EXPECT_GE(label.width(), option.fontMetrics.horizontalAdvance(window->windowTitle()))
        << "frame " << frame->width() << " px wide";
    // Eliding the title to the label's width must leave it whole.
    EXPECT_EQ(option.fontMetrics.elidedText(window->windowTitle(), Qt::ElideRight, label.width()), window->windowTitle());
}

TEST_F(ReportWindowTest, TheProductListingGoesBackToTheCornerEachTimeItIsActivated)
{
    QMdiArea area;
    area.resize(1400, 900);
    area.show();
    QApplication::setActiveWindow(&area);
    QMdiSubWindow *listing = area.addSubWindow(new Tfind_product_code, kChildFrame);
    listing->show();
    QMdiSubWindow *other = area.addSubWindow(new QWidget, kChildFrame);
    other->show();

    // The listing is moved while it is inactive, then activated.
    area.setActiveSubWindow(other);
    listing->move(150, 90);
    area.setActiveSubWindow(listing);
    EXPECT_EQ(area.activeSubWindow(), listing);
    // Activation sends the listing back to (0, 0).
    EXPECT_EQ(listing->pos(), QPoint(0, 0));

    // Other windows stay where they are put.
    other->move(200, 120);
    // The plain widget keeps its position when it is activated.
    area.setActiveSubWindow(other);
    EXPECT_EQ(other->pos(), QPoint(200, 120));
}

TEST_F(ReportWindowTest, ALongListShowsEveryRowFormattedByItsColumnsAndARefillReplacesThem)
{
    ListedWindow window;
    const QString mask = QStringLiteral("###,###,##0.00");
    // Each column has a header, a key and an optional mask. The fourth field hides COST, and NOTE
    // has no getter in PricedColumns.
    window.setColumns({{QStringLiteral("รหัส"), QStringLiteral("CODE")},
                       {QStringLiteral("ราคาขาย"), QStringLiteral("PRICE"), mask},
                       {QStringLiteral("ราคาทุน"), QStringLiteral("COST"), mask, true},
                       {QStringLiteral("หมายเหตุ"), QStringLiteral("NOTE")}});
    window.resize(600, 400);
    window.show();
    {
        // The window keeps what it shows: the rows it was given may go.
        QList<PricedRow> rows;
        // For i = 1234, the price is 1234 × 1000.5 = 1,234,617.00; for i = 4999, the price is
        // 5,001,499.50 and the cost is 4999 × 0.25 = 1,249.75.
        for (int i = 0; i < 5000; ++i)
            rows.append({QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), i * 1000.5, i * 0.25});
        // The rows list goes out of scope right after this call, so the cells below are only
        // correct if the window kept its own copy.
        window.showRows(rows, PricedColumns());
    }
    QApplication::processEvents();
    QTableView *list = window.list();
    ASSERT_EQ(RowCount(list), 5000);
    // Row 4999, column 3 is NOTE, which has no value, so it must be blank.
    const struct
    {
        int row, column;
        const char *text;
    } cells[] = {
        {0, 0, "P00000"},     {0, 1, "0.00"},         {1234, 0, "P01234"}, {1234, 1, "1,234,617.00"},
        {4999, 1, "5,001,499.50"}, {4999, 2, "1,249.75"}, {4999, 3, ""},
    };
    for (const auto &cell : cells)
        EXPECT_EQ(CellText(list, cell.row, cell.column), QString::fromUtf8(cell.text)) << cell.row << "," << cell.column;
    EXPECT_EQ(HeaderText(list, 0), QStringLiteral("รหัส"));
    EXPECT_EQ(HeaderText(list, 1), QStringLiteral("ราคาขาย"));
    // Masked columns are right aligned; the plain code column has no alignment set.
    const auto alignment = [&](int column) { return list->model()->index(4999, column).data(Qt::TextAlignmentRole).toInt(); };
    EXPECT_EQ(alignment(1), int(Qt::AlignRight | Qt::AlignVCenter)) << "figures to the right";
    EXPECT_EQ(alignment(0), 0);
    EXPECT_FALSE(list->isColumnHidden(1));
    // COST stays hidden even though its cells are formatted.
    EXPECT_TRUE(list->isColumnHidden(2));
    // After scrolling to the bottom, the last row must be hit-tested at its own drawn position.
    list->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(list->indexAt(list->visualRect(list->model()->index(4999, 0)).center()).row(), 4999)
        << "the last row is drawn where it is";
    // Selecting a row selects it whole, so one selected row is reported.
    list->selectRow(4999);
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1) << "the whole row";
    EXPECT_EQ(selected.first().row(), 4999);

    // Refilled: only the new rows, the hidden column still hidden, nothing selected.
    window.showRows(QList<QVariantMap>{{{QStringLiteral("CODE"), QStringLiteral("X1")}, {QStringLiteral("PRICE"), 12.5}},
                                       {{QStringLiteral("CODE"), QStringLiteral("X2")}, {QStringLiteral("NOTE"), QStringLiteral("ดี")}}});
    // Keys missing from a map leave their cells blank, and the mask still formats PRICE as 12.50.
    QApplication::processEvents();
    ASSERT_EQ(RowCount(list), 2);
    EXPECT_EQ(CellText(list, 0, 1), QStringLiteral("12.50"));
    EXPECT_EQ(CellText(list, 1, 0), QStringLiteral("X2"));
    EXPECT_EQ(CellText(list, 1, 1), QString());
    EXPECT_EQ(CellText(list, 1, 3), QStringLiteral("ดี"));
    // The test expects an empty text for row 2, since the refill left only two rows.
    EXPECT_EQ(CellText(list, 2, 0), QString()) << "no row left from the long list";
    EXPECT_TRUE(list->isColumnHidden(2));
    EXPECT_FALSE(list->isColumnHidden(3));
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());

    // An empty refill clears the list.
    window.showRows(QList<QVariantMap>{});
    EXPECT_EQ(RowCount(list), 0);
}

} // namespace
