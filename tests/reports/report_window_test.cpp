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

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <functional>

namespace {

// The frame the main window gives a child window of its own size.
constexpr Qt::WindowFlags kChildFrame = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

using ReportWindowTest = ReportsTest;

TEST_F(ReportWindowTest, AWindowWithoutItsDataSaysSoAndCloses)
{
    Shared().DatabasePath = folder.folder() + QStringLiteral("missing/data.abs");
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
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        FakeDialogs dialogs;
        QPointer<QWidget> window = w.create();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("เปิดฐานข้อมูลไม่ได้ หน้าต่างนี้จะปิดลง\n(cannot open the database: ")))
            << dialogs.errors().first().toStdString();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "the window has closed";
        delete window.data();
    }
}

TEST_F(ReportWindowTest, TheReorderWindowShowsItsCaptionWhole)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    auto *window = new TPoint;
    QMdiSubWindow *frame = area.addSubWindow(window, kChildFrame);
    frame->adjustSize();
    frame->show();

    // The frame's title bar as the frame draws it: the caption is cut to the label's width.
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = int(frame->windowState());
    option.subControls = QStyle::SC_All;
    option.text = window->windowTitle();
    option.fontMetrics = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int border = 4;
    option.rect = QRect(border, border, frame->width() - 2 * border,
                        frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
    const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, frame);
    EXPECT_GE(label.width(), option.fontMetrics.horizontalAdvance(window->windowTitle()))
        << "frame " << frame->width() << " px wide";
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

    area.setActiveSubWindow(other);
    listing->move(150, 90);
    area.setActiveSubWindow(listing);
    EXPECT_EQ(area.activeSubWindow(), listing);
    EXPECT_EQ(listing->pos(), QPoint(0, 0));

    // Other windows stay where they are put.
    other->move(200, 120);
    area.setActiveSubWindow(other);
    EXPECT_EQ(other->pos(), QPoint(200, 120));
}

} // namespace
