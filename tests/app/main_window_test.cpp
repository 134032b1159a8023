/*
 * Tests the main window TMAIN and the helpers around it. They cover reading app_path.txt into the
 * connection settings, which menu items can be chosen before login, and how child windows are
 * placed in the MDI area and top-level windows on the screen. They also cover the reminder shown
 * on closing, the rule of one stock document window at a time, and where help pages are found.
 * Each test resets Shared() and writes app_path.txt before constructing TMAIN, because the
 * constructor reads that file and fills Shared() from it. FakeDialogs records messages and errors
 * instead of showing them, and frames are closed with DeferredDelete flushed so that subWindowList
 * reflects each close.
 */
#include "app/app_path.h"
#include "app/help_pages.h"
#include "db/data_folder.h"
#include "app/main_window.h"
#include "app/window_placement.h"
#include "temp_data_folder.h"
#include "common/shared_state.h"
#include "common/thai_text.h"
#include "report/report_preview.h"
#include "reports/best_buy.h"
#include "ui/fake_dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The bytes are written exactly as given, with no line break added. ASSERT_TRUE in this void
// helper returns from the helper only, and the file is closed when it goes out of scope.
void writeAppPath(const QTemporaryDir &dir, const QByteArray &text)
{
    QFile file(dir.filePath(QStringLiteral("app_path.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Whether the user can choose the item: it is enabled, and so is every menu it lies in.
bool Choosable(QAction *action)
{
    // A disabled action is never choosable, whatever its menus are.
    if (!action->isEnabled())
        return false;
    // associatedObjects lists the widgets the action was added to. Each QMenu among them is
    // checked through its own menuAction, so the recursion climbs the menu tree until it reaches a
    // holder that is not a QMenu, such as the menu bar. For example, an enabled N30 under a
    // disabled mmreport gives false.
    for (QObject *holder : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(holder); menu && !Choosable(menu->menuAction()))
            return false;
    }
    return true;
}

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Shared() = SharedState();
        // The folder written here ends in a line break, which ReadAppPath drops, so tests see
        // "/srv/larderon/".
        writeAppPath(dir, "/srv/larderon/\n");
    }
    QTemporaryDir dir;
    FakeDialogs dialogs;
};

} // namespace

TEST(AppPath, KeepsTheTextButDropsLineBreaksAtTheEnd)
{
    // Each case pairs the raw text of app_path.txt with the folder expected from it: trailing CR
    // and LF are removed, while spaces and non-ASCII text stay.
    const QList<QPair<QByteArray, QString>> cases = {
        {"C:\\Larderon30\\", "C:\\Larderon30\\"},
        {"/data/shop/\n", "/data/shop/"},
        {"/data/shop/\r\n\r\n", "/data/shop/"},
        {" /data/my shop/ ", " /data/my shop/ "}, // everything else is kept as written
        {"/data/shop", "/data/shop"},
        {"/ข้อมูล/ร้าน/", "/ข้อมูล/ร้าน/"},
    };
    for (const auto &[text, folder] : cases) {
        QTemporaryDir dir;
        writeAppPath(dir, text);
        QString read, error;
        ASSERT_TRUE(ReadAppPath(dir.path(), &read, &error)) << error.toStdString();
        EXPECT_EQ(read, folder);
        ApplyConnectionSettings(read);
        // DatabasePath is the folder text with "data.abs" appended, so "/data/shop" gives
        // "/data/shopdata.abs".
        EXPECT_EQ(Shared().DatabasePath, folder + QStringLiteral("data.abs")); // no separator is added
        EXPECT_EQ(Shared().DbMaxConnections, 5);
        EXPECT_TRUE(Shared().DbMultiUser);
    }
}

TEST_F(MainWindowFixture, StartsLoggedOutWithTheConnectionSettingsFilled)
{
    TMAIN main(dir.path());
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Talvora Larderon  3.0  โปรแกรมบริหารระบบสต๊อคสินค้า"));
    EXPECT_EQ(Shared().DataFolder, QStringLiteral("/srv/larderon/"));
    EXPECT_EQ(Shared().DatabasePath, QStringLiteral("/srv/larderon/data.abs"));
    EXPECT_EQ(Shared().CurrentUserLevel, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // What can be chosen before login: every item of the menu is named here or is off.
    // "ตรวจสอบ/แก้ไข ฐานข้อมูล" is allowed; it can be chosen once its window is part of the build.
    const QStringList choosable = {"Serv", "mmlogin", "mmlogin1", "EXIT1", "mmback", "mmdatatools",
                                   "mmabout", "N19", "LAN1", "CannotReadTHAI1", "About1"};
    int items = 0;
    for (QAction *action : main.findChildren<QAction *>()) {
        const QString name = action->objectName();
        // main.item returns null for actions that are not menu items, and those are skipped.
        if (name.isEmpty() || !main.item(name))
            continue; // separators and the actions of Qt's own
        ++items;
        // An item is expected to be choosable only when it is on the list and main.offers it, so a
        // listed item the build does not offer must still be off.
        const bool expected = choosable.contains(name) && main.offers(name);
        EXPECT_EQ(Choosable(action), expected) << name.toStdString();
    }
    // The count of 42 catches a menu item that is added or removed without this list being
    // updated.
    EXPECT_EQ(items, 42);
    EXPECT_TRUE(main.itemAllowed(QStringLiteral("mmdatatools")));
}

TEST_F(MainWindowFixture, MenuHoldsEveryItemWithItsCaption)
{
    TMAIN main(dir.path());
    const QList<QPair<QString, QString>> captions = {
        {"mmlogin", "เริ่ม / เลิก"}, {"mmlogin1", "Login / Logout"}, {"EXIT1", "เ&ลิกการทำงาน ( EXIT )"},
        {"mmback", "รายการ"}, {"mminstock", "นำเข้า (In Stock)"}, {"mmoutstock", "จำหน่าย (Out Stock)"},
        {"mmorder", "ใบสั่งนำเข้าสินค้า (Order)"}, {"mmstockcount", "ตรวจนับสินค้า"}, {"mmdatabase", "เลือกฐานข้อมูล"},
        {"mmdatatools", "ตรวจสอบ/แก้ไข ฐานข้อมูล"}, {"mmimport", "นำเข้าข้อมูล"}, {"mmaudit", "ประวัติการแก้ไขข้อมูล"}, {"mmref", "ข้อมูลอ้างอิง"}, {"N27", "ทะเบียนผู้จำหน่าย"},
        {"N44", "ทะเบียนผู้เบิก"}, {"N28", "ทะเบียนพนักงาน - เจ้าหน้าที่"}, {"SQL1", "ทะเบียนสินค้า"},
        {"N23", "ทะเบียนโครงการ"}, {"mmoffice", "หน่วยงาน - สถานประกอบการ"}, {"N46", "การตั้งค่าระบบการทำงาน"},
        {"mmreport", "ระบบรายงาน"}, {"N30", "ทะเบียนสินค้า"}, {"N20", "สินค้าที่นำเข้า"}, {"N24", "สินค้าที่จำหน่าย"},
        {"N26", "สินค้าที่ถึงจุดต้องนำเข้า"}, {"N29", "สินค้าที่หมดอายุ"},
        {"mmhistory", "สินค้าที่นำเข้า - จำหน่าย โดยชื่อผู้นำเข้า"}, {"N25", "รายการเบิกเพื่อใช้ในโครงการ"},
        {"N8", "ผู้นำเข้า"}, {"N7", "ผู้เบิก"}, {"N3", "พนักงาน"}, {"mmscotkcard", "สินค้าและวัตถุดิบ  Stock Card"},
        {"mmanalysis_all", "วิเคราะห์สรุปสินค้าที่นำเข้า - จำหน่าย"}, {"mmanalysis", "วิเคราะห์สินค้าที่นำเข้า - จำหน่าย รายตัว"},
        {"mmtools", "เครื่องมือ"}, {"N55", "พิมพ์บาร์โค๊ดบน STICKER"}, {"mmabout", "Help"}, {"N19", "วิธีใช้งาน"},
        {"LAN1", "คำถามที่ถามบ่อย (FAQ)"}, {"CannotReadTHAI1", "Cannot Read THAI"}, {"About1", "เกี่ยวกับเรา"},
        {"Serv", ""},
    };
    for (const auto &[name, caption] : captions) {
        QAction *action = main.item(name);
        // ASSERT stops at the first missing item, since reading its text would dereference null.
        ASSERT_NE(action, nullptr) << name.toStdString();
        EXPECT_EQ(action->text(), caption) << name.toStdString();
    }
}

TEST_F(MainWindowFixture, AboutWindowHasAFixedFrameWithoutButtons)
{
    TMAIN main(dir.path());
    main.resize(1000, 700);
    main.show();
    const QString caption = main.windowTitle();
    main.item(QStringLiteral("About1"))->trigger();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow *frame = main.mdiArea()->subWindowList().first();

    const Qt::WindowFlags flags = frame->windowFlags();
    // Each pair holds a flag the frame must lack and its label for the failure message.
    for (const auto &[flag, name] : {std::pair{Qt::WindowMinimizeButtonHint, "minimise"},
                                     std::pair{Qt::WindowMaximizeButtonHint, "maximise"},
                                     std::pair{Qt::WindowCloseButtonHint, "close"},
                                     std::pair{Qt::WindowSystemMenuHint, "system menu"}})
        EXPECT_FALSE(flags.testFlag(flag)) << name;
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // Equal minimum and maximum sizes mean the frame cannot be resized.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << "the frame cannot be resized";

    // A double click on the title bar maximises other windows; this one stays as it is.
    const QSize size = frame->size();
    // The double click lands in the middle of the title bar: half the frame's width across, and
    // half the style's title-bar height down.
    QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2));
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->size(), size);
    // The main window's caption must stay the same as well.
    EXPECT_EQ(main.windowTitle(), caption);
}

TEST_F(MainWindowFixture, ChildWindowsStayWithinTheClientArea)
{
    TMAIN main(dir.path());
    main.resize(800, 400);
    main.show();
    // The viewport rect and the frame geometries are both in viewport coordinates, so contains()
    // compares them directly.
    const QRect area = main.mdiArea()->viewport()->rect();

    // A print preview taller than the area shrinks to it: both scroll bars stay in reach.
    auto document = std::make_shared<ReportDocument>();
    document->page = PageSetup::a4();
    // A single A4 page makes the preview want more height than the 400-pixel window offers, so it
    // must shrink.
    document->pages.append(Page{1, {}});
    ReportPreview *preview = ShowReportPreview(document);
    // A non-null parent shows that the preview was put into an MDI frame inside main.
    ASSERT_NE(preview->parentWidget(), nullptr);
    EXPECT_TRUE(area.contains(preview->parentWidget()->geometry())) << "preview frame reaches beyond the area";

    // One placed partly outside moves in.
    auto *wide = new QWidget;
    wide->resize(300, 200);
    // The window wants to sit at 700..1000 across and 350..550 down, which is past both edges of
    // the 800 by 400 window, so showChild must move it in.
    wide->move(700, 350);
    main.showChild(wide);
    EXPECT_TRUE(area.contains(wide->parentWidget()->geometry())) << "moved window reaches beyond the area";
    EXPECT_EQ(wide->size(), QSize(300, 200)) << "a window keeps the size it gave itself";

    // A window with a bar of controls keeps the size it gave itself, wider than its layout needs,
    // so nothing in the bar is squeezed when more controls appear.
    auto *report = new QWidget;
    auto *bar = new QHBoxLayout(report);
    bar->addWidget(new QLineEdit);
    report->resize(600, 300);
    main.showChild(report);
    // The layout needs less than 600 by 300, so showChild must not shrink the window to its size
    // hint.
    EXPECT_EQ(report->size(), QSize(600, 300));
}

TEST(WindowPlacement, FitRectKeepsWithinTheArea)
{
    // Traced cases: 800 plus 300 gives 1100, which is past 1000, so x moves to 1000 minus 300,
    // which is 700. A height of 1000 exceeds 700, so it is cut to 700 and y goes to 0. 600 plus
    // 200 gives 800, which is past 700, so y moves to 500.
    const QRect area(0, 0, 1000, 700);
    const struct
    {
        const char *label;
        QRect wanted;
        QRect fitted;
    } cases[] = {
        {"inside stays", {100, 50, 400, 300}, {100, 50, 400, 300}},
        {"too tall shrinks", {0, 40, 900, 1000}, {0, 0, 900, 700}},
        {"past the right edge moves in", {800, 10, 300, 200}, {700, 10, 300, 200}},
        {"past the bottom moves up", {10, 600, 300, 200}, {10, 500, 300, 200}},
        {"before the top left moves in", {-50, -20, 300, 200}, {0, 0, 300, 200}},
        {"larger both ways takes the area", {-10, -10, 2000, 2000}, area},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitRect(area, c.wanted), c.fitted) << c.label;
    // The area need not start at the origin: a 100 by 100 rect at 0,0 moves to the area's top
    // left, 200,100, and keeps its size.
    EXPECT_EQ(FitRect(QRect(200, 100, 400, 300), QRect(0, 0, 100, 100)), QRect(200, 100, 100, 100));
}

TEST(WindowPlacement, ATopLevelWindowFitsOnItsScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    QWidget window;
    // Taller than the screen, as the preview-document command asks on a small one.
    PlaceOnScreen(&window, QSize(available.width() / 2, available.height() + 200));
    EXPECT_TRUE(available.contains(window.geometry())) << "the window reaches beyond the screen";
    // The bottom must lie strictly above the available bottom, so some room remains for the
    // window's frame.
    EXPECT_LT(window.geometry().bottom(), available.bottom()) << "no room left for the frame";
    EXPECT_EQ(window.width(), available.width() / 2);

    // A second call on the same window with a size that fits keeps that size.
    PlaceOnScreen(&window, QSize(300, 200));
    EXPECT_EQ(window.size(), QSize(300, 200)) << "a window that fits keeps its size";
    EXPECT_TRUE(available.contains(window.geometry()));
}

TEST_F(MainWindowFixture, ClosingShowsTheBackupReminderAndClosesChildWindows)
{
    TMAIN main(dir.path());
    main.item(QStringLiteral("About1"))->trigger();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main.mdiArea()->subWindowList().first()->widget()->windowTitle(), QStringLiteral("Talvoraworks"));

    // EXIT1 closes the program, and the backup reminder is the one message recorded.
    main.item(QStringLiteral("EXIT1"))->trigger();
    EXPECT_EQ(dialogs.messages(),
              QStringList({QStringLiteral("       หลังจากปิดโปรแกรมนี้แล้ว  ควรสำรองข้อมูล ด้วย...   \n"
                                          "                  อ่านวิธีสำรองข้อมูลได้ที่ HELP")}));
    // The child frames are deleted later, so deletion is flushed before counting them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowFixture, MissingAppPathIsReportedAndTheProgramKeepsRunning)
{
    // No app_path.txt: exactly one error naming the file, an empty DataFolder, and the login item
    // still enabled.
    QTemporaryDir empty;
    TMAIN main(empty.path());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("app_path.txt")));
    EXPECT_EQ(Shared().DataFolder, QString());
    EXPECT_TRUE(main.item(QStringLiteral("mmlogin"))->isEnabled());
}

// Without a data folder nothing is looked for in whatever folder the program runs in, and "Login /
// Logout" says in Thai why it cannot log in instead of opening a login window on nothing.
TEST_F(MainWindowFixture, WithoutADataFolderLoginSaysWhyAndOpensNothing)
{
    QTemporaryDir empty;
    // Two cases: no file at all, where an empty array means nothing is written, and a file holding
    // only a line break, which reads as empty once the break is dropped.
    for (const QByteArray &appPath : {QByteArray(), QByteArray("\n")}) {
        QTemporaryDir working;
        if (!appPath.isEmpty())
            writeAppPath(working, appPath);
        // A data.abs in the folder the program runs in is no data folder.
        const QString cwd = QDir::currentPath();
        // The working directory moves to a folder holding a data.abs, to show the program does not
        // fall back to it. It is restored at the end of each pass.
        ASSERT_TRUE(QDir::setCurrent(empty.path()));
        QFile stray(QStringLiteral("data.abs"));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.close();
        dialogs.clear();
        TMAIN main(working.path());
        // DatabasePath stays empty even though data.abs lies in the current folder.
        EXPECT_EQ(Shared().DatabasePath, QString());
        ASSERT_EQ(dialogs.errors().size(), 1) << appPath.toStdString();
        EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("app_path.txt")));

        dialogs.clear();
        main.item(QStringLiteral("mmlogin1"))->trigger();
        EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty()) << "no login window on nothing";
        ASSERT_EQ(dialogs.errors().size(), 1);
        // Choosing login gives exactly one error, equal to NoDataFolderMessage, which must hold a
        // Thai sentence.
        EXPECT_EQ(dialogs.errors().first(), NoDataFolderMessage());
        EXPECT_TRUE(HasThaiSentence(dialogs.errors().first()));

        // Someone logged in can still log out there.
        Shared().CurrentUserLevel = 3;
        main.item(QStringLiteral("mmlogin1"))->trigger();
        ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
        main.mdiArea()->closeAllSubWindows();
        // The level and the working directory are reset before the next pass.
        Shared().CurrentUserLevel = 0;
        ASSERT_TRUE(QDir::setCurrent(cwd));
    }
}

TEST_F(MainWindowFixture, OneStockDocumentWindowAtATime)
{
    TMAIN main(dir.path());
    int created = 0;
    // The factory counts creations and sets StockWindowOpen itself, because nothing else does so
    // for a plain QWidget.
    main.registerStockWindow([&created] {
        ++created;
        Shared().StockWindowOpen = true; // the document window sets this when it first activates
        return new QWidget;
    });
    for (const char *name : {"mminstock", "mmoutstock", "mmorder"})
        main.setItemAllowed(QString::fromLatin1(name), true);

    main.item(QStringLiteral("mmoutstock"))->trigger();
    EXPECT_EQ(created, 1);
    // mmoutstock sets DocumentMode to 1.
    EXPECT_EQ(Shared().DocumentMode, 1);
    // The window is minimised so the next choice can show it is brought back.
    main.mdiArea()->subWindowList().first()->showMinimized();

    // In Stock while the goods-out window is open brings that one back and keeps its kind.
    main.item(QStringLiteral("mminstock"))->trigger();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(Shared().DocumentMode, 1);
    // While a window is open, In Stock creates nothing, leaves DocumentMode at 1 and restores the
    // minimised frame.
    EXPECT_FALSE(main.mdiArea()->subWindowList().first()->isMinimized());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Order while any document window is open is refused with a message.
    main.item(QStringLiteral("mmorder"))->trigger();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(dialogs.messages(), QStringList({QStringLiteral("มีข้อมูลรายการเปิดอยู่ กรุณาปิดก่อนทำรายการอื่น")}));

    // Once it is closed the menu opens a new one of the newly chosen kind.
    Shared().StockWindowOpen = false;
    main.item(QStringLiteral("mmorder"))->trigger();
    EXPECT_EQ(created, 2);
    // mmorder opens a new window and sets DocumentMode to 5.
    EXPECT_EQ(Shared().DocumentMode, 5);
}

TEST_F(MainWindowFixture, RegisteredWindowsOpenAnewOnEveryChoice)
{
    TMAIN main(dir.path());
    main.registerWindow(QStringLiteral("N30"), [] { return new QWidget; });
    // Allowing mmreport enables every item under it, registered or not.
    main.setItemAllowed(QStringLiteral("mmreport"), true);
    EXPECT_TRUE(main.item(QStringLiteral("N30"))->isEnabled());
    EXPECT_TRUE(main.item(QStringLiteral("mmhistory"))->isEnabled()) << "every report item is offered";
    main.item(QStringLiteral("N30"))->trigger();
    main.item(QStringLiteral("N30"))->trigger();
    // Two choices of the same item give two frames, where the stock window was reused.
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 2);
}

TEST(MainWindowDataMenus, EachItemOpensItsWindowOnItsOwnConnection)
{
    Shared() = SharedState();
    FakeDialogs dialogs;
    TempDataFolder data;
    ASSERT_TRUE(data.ok()) << data.error().toStdString();
    QTemporaryDir dir;
    // A real data folder is used, since each item opens a window on the database.
    writeAppPath(dir, data.folder().toUtf8());
    TMAIN main(dir.path());
    main.setItemAllowed(QStringLiteral("mmref"), true);
    main.setItemAllowed(QStringLiteral("mmreport"), true);
    const struct
    {
        const char *item, *window;
        int listingKind; // the goods-in or goods-out listing the item opens, else 0
    } windows[] = {
        {"N27", "TRef_Supply_Sql", 0}, {"N44", "TRef_Cust_Sql", 0},     {"N28", "TRef_Sale_Sql", 0},
        {"SQL1", "TRef_Part_Sql", 0},  {"N23", "TRef_Project", 0},      {"mmoffice", "TRef_Office_Sql", 0},
        {"N46", "TRef_Sys_Sql", 0},    {"N20", "TBest_Buy", 1},         {"N24", "TBest_Buy", 2},
        {"N26", "TPoint", 0},          {"N29", "TExpire", 0},           {"mmscotkcard", "TStock_Card", 0},
        {"mmanalysis_all", "TRavg_in_out", 0}, {"mmanalysis", "Trep_product", 0}, {"mmhistory", "Trep_history_na", 0},
        {"N25", "TrProject", 0},       {"N30", "Tfind_product_code", 0},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.item);
        QAction *item = main.item(QString::fromLatin1(w.item));
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QMdiSubWindow *active = main.mdiArea()->subWindowList().last();
        // Each window's objectName is its class name, which tells which window an item opened.
        EXPECT_EQ(active->widget()->objectName(), QString::fromLatin1(w.window));
        if (w.listingKind) {
            // N20 and N24 open the same TBest_Buy, told apart by ListingKind and the window's
            // mode.
            EXPECT_EQ(Shared().ListingKind, w.listingKind);
            EXPECT_EQ(qobject_cast<TBest_Buy *>(active->widget())->mode(), w.listingKind);
        }
        active->close(); // at most five connections are open at a time
        // Flushing makes the close take effect before the next item opens its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One of the items above leaves ProjectReportMode at "2".
    EXPECT_EQ(Shared().ProjectReportMode, QStringLiteral("2"));
    // The register listings open no window of their own: their preview shows at once.
    for (const auto &[item, title] : {std::pair{"N8", "รายงานทะเบียนผู้นำเข้า"}, std::pair{"N7", "รายงานทะเบียนผู้เบิก"},
                                      std::pair{"N3", "รายงานพนักงาน"}}) {
        main.item(QString::fromLatin1(item))->trigger();
        // Each register listing shows only a ReportPreview, whose first page holds a "title" item
        // with the expected text.
        ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1) << item;
        QMdiSubWindow *frame = main.mdiArea()->subWindowList().first();
        auto *preview = qobject_cast<ReportPreview *>(frame->widget());
        ASSERT_TRUE(preview) << item;
        EXPECT_EQ(preview->document().pages.first().find(QStringLiteral("title"))->text, QString::fromUtf8(title));
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(dialogs.shown(), QStringList());
}

TEST(MainWindowDocumentMenu, TheThreeItemsOpenTheStockDocumentWindowOfTheirKind)
{
    Shared() = SharedState();
    FakeDialogs dialogs;
    TempDataFolder data;
    ASSERT_TRUE(data.ok()) << data.error().toStdString();
    QTemporaryDir dir;
    writeAppPath(dir, data.folder().toUtf8());
    TMAIN main(dir.path());
    main.show();
    // The user level is set to 1 before the stock window is opened.
    Shared().CurrentUserLevel = 1;
    for (const char *name : {"mminstock", "mmoutstock", "mmorder"})
        main.setItemAllowed(QString::fromLatin1(name), true);
    for (const auto &[item, caption] : {std::pair{"mminstock", " นำเข้า"}, std::pair{"mmoutstock", " จำหน่ายสินค้า"},
                                        std::pair{"mmorder", "ใบสั่งสินค้า"}}) {
        main.item(QString::fromLatin1(item))->trigger();
        ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1) << item;
        QWidget *window = main.mdiArea()->subWindowList().first()->widget();
        EXPECT_EQ(window->objectName(), QStringLiteral("Tstock")) << item;
        // The caption tells the three kinds apart: In Stock, Out Stock and Order.
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(caption)) << item;
        EXPECT_TRUE(Shared().StockWindowOpen);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // StockWindowOpen is true while the window is open and false once it has been closed and
        // deleted, so the next item can open its own.
        EXPECT_FALSE(Shared().StockWindowOpen) << item;
    }
    EXPECT_EQ(dialogs.shown(), QStringList());
}

TEST_F(MainWindowFixture, DatabaseToolsBeforeLoginAndTheDataFolderByRight)
{
    TMAIN main(dir.path());
    main.resize(1000, 700);
    main.show();
    // mmdatatools can be chosen before login, but mmdatabase cannot until it is allowed.
    EXPECT_TRUE(Choosable(main.item(QStringLiteral("mmdatatools"))));
    EXPECT_FALSE(Choosable(main.item(QStringLiteral("mmdatabase"))));
    main.item(QStringLiteral("mmdatatools"))->trigger();
    main.setItemAllowed(QStringLiteral("mmdatabase"), true); // as level 1's rights do
    main.item(QStringLiteral("mmdatabase"))->trigger();
    const QList<QMdiSubWindow *> frames = main.mdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames.at(0)->widget()->objectName(), QStringLiteral("Tdata_tools"));
    EXPECT_EQ(frames.at(1)->widget()->objectName(), QStringLiteral("TRef_Database"));
    // Centred on the client area; the data-folder window has only a close box.
    for (QMdiSubWindow *frame : frames) {
        const QPoint centre = frame->geometry().center();
        // Each frame's centre must lie within 2 pixels of the MDI area's centre, allowing for
        // rounding.
        EXPECT_LE(std::abs(centre.x() - main.mdiArea()->width() / 2), 2) << frame->widget()->objectName().toStdString();
        EXPECT_LE(std::abs(centre.y() - main.mdiArea()->height() / 2), 2) << frame->widget()->objectName().toStdString();
    }
    // The frame of the data-folder window must keep the close button and lack the minimise and
    // maximise buttons.
    const Qt::WindowFlags flags = frames.at(1)->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint) || flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(MainWindowFixture, TheAboutWindowIsCentredOnTheScreen)
{
    TMAIN main(dir.path());
    // A main window that is not centred on its screen, so the two centres differ.
    main.setGeometry(0, 0, 1000, 700);
    main.show();
    main.item(QStringLiteral("About1"))->trigger();
    const QList<QMdiSubWindow *> frames = main.mdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 1);
    QMdiSubWindow *frame = frames.first();
    EXPECT_EQ(frame->widget()->objectName(), QStringLiteral("TAboutMe"));
    EXPECT_EQ(frame->widget()->windowTitle(), QStringLiteral("Talvoraworks"));
    const QPoint screenCentre = main.screen()->geometry().center();
    const QPoint frameCentre = frame->mapToGlobal(frame->rect().center());
    ASSERT_GT((screenCentre - main.mdiArea()->mapToGlobal(main.mdiArea()->rect().center())).manhattanLength(), 20);
    // The about frame is centred on the screen, not on the client area, to within 4 pixels.
    EXPECT_LE((frameCentre - screenCentre).manhattanLength(), 4)
        << frameCentre.x() << "," << frameCentre.y() << " against " << screenCentre.x() << "," << screenCentre.y();
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << "fixed in size";
}

TEST(MainWindowCaption, MarksDemonstrationData)
{
    FakeDialogs dialogs;
    // Each pass builds a new data folder, shop or demo, and the caption gains demoMark only for
    // the demo one.
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "shop");
        Shared() = SharedState();
        QTemporaryDir working;
        QTemporaryDir data;
        QString error;
        ASSERT_TRUE(CreateDataFolder(data.path(), demo, &error)) << error.toStdString();
        // The slash is added because the folder text is used as written, with no separator put
        // before data.abs.
        writeAppPath(working, (data.path() + u'/').toUtf8());
        TMAIN main(working.path());
        EXPECT_EQ(main.windowTitle(), TMAIN::caption() + (demo ? TMAIN::demoMark() : QString()));
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

TEST(HelpPages, AreTakenFromTheWorkingFolderFirstThenFromTheInstallation)
{
    QTemporaryDir working;
    QDir(working.path()).mkpath(QStringLiteral("Product"));
    QFile page(working.filePath(QStringLiteral("Product/product.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // A page that exists in the working folder is taken from there first.
    EXPECT_EQ(HelpPagePath(working.path(), QStringLiteral("Product/product.html")), page.fileName());
    // A page the working folder lacks is looked for where an installation keeps the pages: beside
    // the program, in share/larderon/help of its installation folder.
    const QString installedFolder = InstalledHelpFolders().first();
    EXPECT_EQ(QDir::cleanPath(installedFolder),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/larderon/help")));
    // The name includes the process id, so it cannot match a page left in the installation folder
    // by another process.
    const QString name = QStringLiteral("page-%1.html").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(installedFolder));
    QFile installed(QDir(installedFolder).filePath(name));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    EXPECT_EQ(HelpPagePath(working.path(), name), QDir::cleanPath(installed.fileName()));
    installed.remove();
    // When the page exists nowhere, the working folder's path is returned anyway.
    EXPECT_EQ(HelpPagePath(working.path(), name), working.filePath(name)) << "found nowhere: the working folder's name";
}
