/*
 * Builds the program's main window: a multiple-document area under a menu bar whose items are
 * QActions kept by name. An item is enabled only when it is offered and the rights allow it. For
 * most items, offered means a handler is registered; for the three document items it means the
 * stock window factory is set. The constructor builds the menu, wraps window factories into
 * handlers, publishes the window as host and main menu, and then starts in the logged-out state.
 * showChild frames each child as an MDI subwindow, keeps the child's own position, size and fixed
 * size, and fits the frame into the viewport. The stock document window and the guide viewer are
 * remembered, so a second request reuses them instead of opening another.
 */
#include "app/main_window.h"

#include "access/passwd_full.h"
#include "admin/data_tools.h"
#include "spreadsheet/import_window.h"
#include "admin/ref_database.h"
#include "app/about_window.h"
#include "app/app_path.h"
#include "app/help_pages.h"
#include "app/window_placement.h"
#include "common/shared_state.h"
#include "db/data_folder.h"
#include "documents/stock_window.h"
#include "guide/guide_pages.h"
#include "guide/help_viewer.h"
#include "purchasing/purchase_window_actions.h"
#include "audit/audit_window.h"
#include "stockcount/count_window.h"
#include "registers/office_window.h"
#include "registers/party_registers.h"
#include "registers/product_register.h"
#include "registers/project_register.h"
#include "registers/system_settings_window.h"
#include "registers/register_sticker_sheet.h"
#include "reports/best_buy.h"
#include "reports/expiry_window.h"
#include "reports/find_product_code.h"
#include "reports/r_project.h"
#include "reports/ravg_in_out.h"
#include "reports/register_listing_reports.h"
#include "reports/reorder_window.h"
#include "reports/rep_history_na.h"
#include "reports/rep_product.h"
#include "reports/stock_card.h"
#include "stickers/print_barcode.h"
#include "stickers/sticker_sheet.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// Submenus that the rights switch as a whole; their items follow them.
const QStringList kSubmenus = {QStringLiteral("mmlogin"), QStringLiteral("mmback"), QStringLiteral("mmref"),
                               QStringLiteral("mmreport"), QStringLiteral("mmtools"), QStringLiteral("mmabout")};

} // namespace

// buildMenu runs first so that each later registration finds its action and enables it at once;
// FormCreate runs last, after every handler exists.
TMAIN::TMAIN(const QString &workingFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_workingFolder(workingFolder)
{
    setObjectName(QStringLiteral("TMAIN"));
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(QColor(0, 64, 64)); // 4210688, dark teal
    setCentralWidget(m_mdi);
    buildMenu();
    // A factory may give no window at all; registerWindow then shows nothing.
    registerWindow(QStringLiteral("mmlogin1"), [] { return Tpasswd_full::open(); });
    registerReferenceWindows();
    registerWindow(QStringLiteral("N55"), [] { return new Tprint_barcode; });
    // The stock factory is kept apart from the handlers because three items share it, each setting
    // a document mode before it runs.
    registerStockWindow([] {
        auto *window = new Tstock;
        AttachPurchasing(window);
        return window;
    });
    registerWindow(QStringLiteral("mmstockcount"), [] { return new TStock_Count; });
    registerWindow(QStringLiteral("mmaudit"), [] { return new TAudit_Trail; });
    registerReportWindows();
    // These open through setHandler rather than registerWindow so that they are centred in the
    // area; the database and tools windows are given the working folder.
    setHandler(QStringLiteral("mmdatabase"), [this] { showCentred(new TRef_Database(m_workingFolder)); });
    setHandler(QStringLiteral("mmdatatools"), [this] { showCentred(new Tdata_tools(m_workingFolder)); });
    setHandler(QStringLiteral("mmimport"), [this] { showCentred(new Timport_data); });
    SetRegisterStickerSheetOpener(OpenRegisterStickerSheet);
    SetWindowHost(this);
    SetMainMenu(this);
    FormCreate();
}

// The shared host and main menu are cleared only while they still point at this window, so a newer
// window's registration is not erased.
TMAIN::~TMAIN()
{
    if (CurrentWindowHost() == this)
        SetWindowHost(nullptr);
    if (CurrentMainMenu() == this)
        SetMainMenu(nullptr);
}

QString TMAIN::caption()
{
    return QStringLiteral(" Talvora Larderon  3.0  โปรแกรมบริหารระบบสต๊อคสินค้า");
}

QString TMAIN::demoMark()
{
    return QStringLiteral("   [ข้อมูลตัวอย่าง DEMO]");
}

QString TMAIN::backupReminder()
{
    return QStringLiteral("       หลังจากปิดโปรแกรมนี้แล้ว  ควรสำรองข้อมูล ด้วย...   \n"
                          "                  อ่านวิธีสำรองข้อมูลได้ที่ HELP");
}

void TMAIN::FormCreate()
{
    // Without a folder nothing can be opened; the windows say so when they need the data.
    QString dataFolder, error;
    // When the read fails, the error is shown and the folder is left empty; connection settings
    // are still applied, with the empty folder, and the title gets no demo mark.
    if (!ReadDataFolder(m_workingFolder, &dataFolder, &error)) {
        Dialogs().error(nullptr, error);
        dataFolder.clear();
    }
    ApplyConnectionSettings(dataFolder);
    setLoggedOutState();
    // Made-up data is never taken for the shop's own: its caption says so.
    setWindowTitle(caption() + (!dataFolder.isEmpty() && IsDemoDataFolder(dataFolder) ? demoMark() : QString()));
}

// The submenu's own action is stored under the submenu's name like any item, so the rights can
// switch a whole submenu through setItemAllowed.
QMenu *TMAIN::addSubmenu(const QString &name, const QString &caption)
{
    QMenu *menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    m_items.insert(name, menu->menuAction());
    m_allowed.insert(name, true);
    return menu;
}

QAction *TMAIN::addItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    m_items.insert(name, action);
    m_allowed.insert(name, true);
    // The handler is looked up when the item is triggered, not when it is added, so a handler set
    // later takes effect; a name with no handler gives an empty function and nothing happens.
    connect(action, &QAction::triggered, this, [this, name] {
        if (const auto handler = m_handlers.value(name))
            handler();
    });
    return action;
}

void TMAIN::buildMenu()
{
    // The home icon sits directly on the menu bar, so it is stored and wired by hand instead of
    // through addItem, which needs a menu.
    QAction *serv = menuBar()->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString());
    serv->setObjectName(QStringLiteral("Serv"));
    serv->setToolTip(QStringLiteral("Product/product.html"));
    m_items.insert(serv->objectName(), serv);
    m_allowed.insert(serv->objectName(), true);
    connect(serv, &QAction::triggered, this, [this] { m_handlers.value(QStringLiteral("Serv"))(); });
    // This handler goes straight into m_handlers rather than through setHandler; the refresh of
    // every item at the end of this method enables its action.
    m_handlers.insert(serv->objectName(), [this] { openGuide(QStringLiteral("Product/product.html")); });

    QMenu *login = addSubmenu(QStringLiteral("mmlogin"), QStringLiteral("เริ่ม / เลิก"));
    addItem(login, QStringLiteral("mmlogin1"), QStringLiteral("Login / Logout"));
    login->addSeparator();
    addItem(login, QStringLiteral("EXIT1"), QStringLiteral("เ&ลิกการทำงาน ( EXIT )"));

    QMenu *back = addSubmenu(QStringLiteral("mmback"), QStringLiteral("รายการ"));
    addItem(back, QStringLiteral("mminstock"), QStringLiteral("นำเข้า (In Stock)"));
    addItem(back, QStringLiteral("mmoutstock"), QStringLiteral("จำหน่าย (Out Stock)"));
    addItem(back, QStringLiteral("mmorder"), QStringLiteral("ใบสั่งนำเข้าสินค้า (Order)"));
    addItem(back, QStringLiteral("mmstockcount"), QStringLiteral("ตรวจนับสินค้า"));
    back->addSeparator();
    addItem(back, QStringLiteral("mmdatabase"), QStringLiteral("เลือกฐานข้อมูล"));
    addItem(back, QStringLiteral("mmdatatools"), QStringLiteral("ตรวจสอบ/แก้ไข ฐานข้อมูล"));
    addItem(back, QStringLiteral("mmimport"), QStringLiteral("นำเข้าข้อมูล"));
    addItem(back, QStringLiteral("mmaudit"), QStringLiteral("ประวัติการแก้ไขข้อมูล"));

    QMenu *ref = addSubmenu(QStringLiteral("mmref"), QStringLiteral("ข้อมูลอ้างอิง"));
    addItem(ref, QStringLiteral("N27"), QStringLiteral("ทะเบียนผู้จำหน่าย"));
    addItem(ref, QStringLiteral("N44"), QStringLiteral("ทะเบียนผู้เบิก"));
    addItem(ref, QStringLiteral("N28"), QStringLiteral("ทะเบียนพนักงาน - เจ้าหน้าที่"));
    addItem(ref, QStringLiteral("SQL1"), QStringLiteral("ทะเบียนสินค้า"));
    addItem(ref, QStringLiteral("N23"), QStringLiteral("ทะเบียนโครงการ"));
    ref->addSeparator();
    addItem(ref, QStringLiteral("mmoffice"), QStringLiteral("หน่วยงาน - สถานประกอบการ"));
    addItem(ref, QStringLiteral("N46"), QStringLiteral("การตั้งค่าระบบการทำงาน"));

    QMenu *report = addSubmenu(QStringLiteral("mmreport"), QStringLiteral("ระบบรายงาน"));
    addItem(report, QStringLiteral("N30"), QStringLiteral("ทะเบียนสินค้า"));
    addItem(report, QStringLiteral("N20"), QStringLiteral("สินค้าที่นำเข้า"));
    addItem(report, QStringLiteral("N24"), QStringLiteral("สินค้าที่จำหน่าย"));
    addItem(report, QStringLiteral("N26"), QStringLiteral("สินค้าที่ถึงจุดต้องนำเข้า"));
    addItem(report, QStringLiteral("N29"), QStringLiteral("สินค้าที่หมดอายุ"));
    report->addSeparator();
    addItem(report, QStringLiteral("mmhistory"), QStringLiteral("สินค้าที่นำเข้า - จำหน่าย โดยชื่อผู้นำเข้า"));
    addItem(report, QStringLiteral("N25"), QStringLiteral("รายการเบิกเพื่อใช้ในโครงการ"));
    report->addSeparator();
    addItem(report, QStringLiteral("N8"), QStringLiteral("ผู้นำเข้า"));
    addItem(report, QStringLiteral("N7"), QStringLiteral("ผู้เบิก"));
    addItem(report, QStringLiteral("N3"), QStringLiteral("พนักงาน"));
    report->addSeparator();
    addItem(report, QStringLiteral("mmscotkcard"), QStringLiteral("สินค้าและวัตถุดิบ  Stock Card"));
    addItem(report, QStringLiteral("mmanalysis_all"), QStringLiteral("วิเคราะห์สรุปสินค้าที่นำเข้า - จำหน่าย"));
    addItem(report, QStringLiteral("mmanalysis"), QStringLiteral("วิเคราะห์สินค้าที่นำเข้า - จำหน่าย รายตัว"));

    QMenu *tools = addSubmenu(QStringLiteral("mmtools"), QStringLiteral("เครื่องมือ"));
    addItem(tools, QStringLiteral("N55"), QStringLiteral("พิมพ์บาร์โค๊ดบน STICKER"));

    QMenu *help = addSubmenu(QStringLiteral("mmabout"), QStringLiteral("Help"));
    addItem(help, QStringLiteral("N19"), QStringLiteral("วิธีใช้งาน"));
    addItem(help, QStringLiteral("LAN1"), QStringLiteral("คำถามที่ถามบ่อย (FAQ)"));
    addItem(help, QStringLiteral("CannotReadTHAI1"), QStringLiteral("Cannot Read THAI"));
    help->addSeparator();
    addItem(help, QStringLiteral("About1"), QStringLiteral("เกี่ยวกับเรา"));

    // Items that work without any other window.
    setHandler(QStringLiteral("EXIT1"), [this] { close(); });
    setHandler(QStringLiteral("N19"), [this] { openGuide(GuideHomePage()); });
    setHandler(QStringLiteral("LAN1"), [this] { openGuide(QStringLiteral("FAQ_Larderon30.html")); });
    setHandler(QStringLiteral("CannotReadTHAI1"), [this] { openGuide(QStringLiteral("Thai_Langque/index.html")); });
    setHandler(QStringLiteral("About1"), [this] { showScreenCentred(new TAboutMe); });
    // openDocumentWindow treats mode 5 (the order item) differently from modes 3 and 1 while a
    // document window is already open.
    setHandler(QStringLiteral("mminstock"), [this] { openDocumentWindow(3); });
    setHandler(QStringLiteral("mmoutstock"), [this] { openDocumentWindow(1); });
    setHandler(QStringLiteral("mmorder"), [this] { openDocumentWindow(5); });
    // This pass also settles the submenus, which are always offered, and every item still without
    // a handler, which stays disabled until one is registered.
    for (const QString &name : m_items.keys())
        refreshEnabled(name);
}

void TMAIN::registerReferenceWindows()
{
    registerWindow(QStringLiteral("N27"), [] { return new TRef_Supply_Sql; });
    registerWindow(QStringLiteral("N44"), [] { return new TRef_Cust_Sql; });
    registerWindow(QStringLiteral("N28"), [] { return new TRef_Sale_Sql; });
    registerWindow(QStringLiteral("SQL1"), [] { return new TRef_Part_Sql; });
    registerWindow(QStringLiteral("N23"), [] { return new TRef_Project; });
    registerWindow(QStringLiteral("mmoffice"), [] { return new TRef_Office_Sql; });
    registerWindow(QStringLiteral("N46"), [] { return new TRef_Sys_Sql; });
}

void TMAIN::registerReportWindows()
{
    // The same window class serves both items; ListingKind, 1 for the in-stock item and 2 for the
    // out-stock item, is in the shared state before the window is constructed.
    registerWindow(QStringLiteral("N20"), [] {
        Shared().ListingKind = 1;
        return new TBest_Buy;
    });
    registerWindow(QStringLiteral("N24"), [] {
        Shared().ListingKind = 2;
        return new TBest_Buy;
    });
    registerWindow(QStringLiteral("N26"), [] { return new TPoint; });
    registerWindow(QStringLiteral("N29"), [] { return new TExpire; });
    registerWindow(QStringLiteral("mmscotkcard"), [] { return new TStock_Card; });
    registerWindow(QStringLiteral("mmanalysis_all"), [] { return new TRavg_in_out; });
    registerWindow(QStringLiteral("mmanalysis"), [] { return new Trep_product; });
    registerWindow(QStringLiteral("mmhistory"), [] { return new Trep_history_na; });
    // ProjectReportMode is likewise set to "2" before the project report window is constructed.
    registerWindow(QStringLiteral("N25"), [] {
        Shared().ProjectReportMode = QStringLiteral("2");
        return new TrProject;
    });
    registerWindow(QStringLiteral("N30"), [] { return new Tfind_product_code; });
    // The register listings have no window: their preview opens at once.
    setHandler(QStringLiteral("N8"), [this] { Trep_supply().show(this); });
    setHandler(QStringLiteral("N7"), [this] { Trep_customer().show(this); });
    setHandler(QStringLiteral("N3"), [this] { TrepSale().show(this); });
}

void TMAIN::setHandler(const QString &itemName, std::function<void()> handler)
{
    // A second handler for the same name replaces the first, and the item's enabled state is
    // refreshed at once.
    m_handlers.insert(itemName, std::move(handler));
    refreshEnabled(itemName);
}

void TMAIN::registerWindow(const QString &itemName, WindowFactory factory)
{
    // A factory that gives no window has said why.
    setHandler(itemName, [this, factory] {
        if (QWidget *window = factory())
            showChild(window);
    });
}

void TMAIN::registerStockWindow(WindowFactory factory)
{
    // Setting or clearing the factory enables or disables all three document items together.
    m_stockFactory = std::move(factory);
    for (const QString &name : {QStringLiteral("mminstock"), QStringLiteral("mmoutstock"), QStringLiteral("mmorder")})
        refreshEnabled(name);
}

QAction *TMAIN::item(const QString &itemName) const
{
    return m_items.value(itemName);
}

bool TMAIN::offers(const QString &itemName) const
{
    // The document items count as offered only through the stock factory, whatever m_handlers
    // holds for them.
    if (itemName == u"mminstock" || itemName == u"mmoutstock" || itemName == u"mmorder")
        return bool(m_stockFactory);
    // Submenus are always offered, so their enabled state follows the rights alone.
    return kSubmenus.contains(itemName) || m_handlers.contains(itemName);
}

void TMAIN::refreshEnabled(const QString &itemName)
{
    // A missing rights entry counts as allowed here; every created item gets an entry as it is
    // added, so this default matters only for names added by hand.
    if (QAction *action = m_items.value(itemName))
        action->setEnabled(offers(itemName) && m_allowed.value(itemName, true));
}

void TMAIN::setItemAllowed(const QString &itemName, bool allowed)
{
    // Rights for names with no menu item are not stored, so itemAllowed keeps answering false for
    // them.
    if (!m_items.contains(itemName))
        return;
    m_allowed.insert(itemName, allowed);
    refreshEnabled(itemName);
}

bool TMAIN::itemAllowed(const QString &itemName) const
{
    // Unknown names answer false here, while refreshEnabled would treat them as allowed.
    return m_allowed.value(itemName, false);
}

void TMAIN::setLoggedOutState()
{
    // Items not named in either list keep their rights; those under mmref, mmreport and mmtools
    // are out of reach because their submenu is disabled.
    for (const QString &name : {QStringLiteral("mmlogin"), QStringLiteral("mmlogin1"), QStringLiteral("EXIT1"),
                                QStringLiteral("mmback"), QStringLiteral("mmdatatools"), QStringLiteral("mmabout")})
        setItemAllowed(name, true);
    for (const QString &name : {QStringLiteral("mminstock"), QStringLiteral("mmoutstock"), QStringLiteral("mmorder"),
                                QStringLiteral("mmstockcount"), QStringLiteral("mmdatabase"), QStringLiteral("mmimport"), QStringLiteral("mmaudit"), QStringLiteral("mmref"), QStringLiteral("mmreport"),
                                QStringLiteral("mmtools")})
        setItemAllowed(name, false);
}

void TMAIN::openDocumentWindow(int documentMode)
{
    if (!m_stockFactory)
        return;
    SharedState &shared = Shared();
    // Only one stock document window is allowed at a time, as told by the shared StockWindowOpen
    // flag, not by m_stockWindow.
    if (shared.StockWindowOpen) {
        // An order request while a document window is open is refused with a message; in-stock and
        // out-stock requests go on to raise the open window.
        if (documentMode == 5) {
            Dialogs().message(this, QStringLiteral("มีข้อมูลรายการเปิดอยู่ กรุณาปิดก่อนทำรายการอื่น"));
            return;
        }
        // The open window keeps its kind; it is only brought back to its normal state.
        if (m_stockWindow) {
            // The frame is the MDI subwindow around the widget; a widget with no parent is shown
            // itself.
            QWidget *frame = m_stockWindow->parentWidget() ? m_stockWindow->parentWidget() : m_stockWindow.data();
            frame->showNormal();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
                m_mdi->setActiveSubWindow(sub);
        }
        return;
    }
    // DocumentMode is in the shared state before the factory builds the window.
    shared.DocumentMode = documentMode;
    QWidget *window = m_stockFactory();
    // Remembered so that a later request can raise this window instead of building another.
    m_stockWindow = window;
    showChild(window);
}

void TMAIN::openGuide(const QString &relativePath)
{
    // A page missing from the installation is named; the program goes on without it.
    const QString folder = HelpFolderFor(m_workingFolder, relativePath);
    if (folder.isEmpty()) {
        Dialogs().error(this, MissingHelpFileMessage(relativePath));
        return;
    }
    // One guide window: a second choice from the Help menu turns its page.
    if (m_guide && m_guide->property("helpFolder").toString() != folder) {
        if (QWidget *frame = m_guide->parentWidget())
            frame->close();
        else
            m_guide->close();
        // Cleared so that the next step builds a viewer for the new folder.
        m_guide = nullptr;
    }
    if (!m_guide) {
        auto *viewer = new THelpViewer(folder);
        // The folder is stored on the viewer so that later calls can compare it with
        // HelpFolderFor's cleaned path.
        viewer->setProperty("helpFolder", folder);
        m_guide = viewer;
        showChild(viewer);
    } else if (auto *sub = qobject_cast<QMdiSubWindow *>(m_guide->parentWidget())) {
        sub->showNormal();
        m_mdi->setActiveSubWindow(sub);
    }
    // A new or reused viewer is turned to the requested page; m_guide is only ever given a
    // THelpViewer here, which the cast relies on.
    static_cast<THelpViewer *>(m_guide.data())->openPage(relativePath);
}

Qt::WindowFlags TMAIN::frameFlags(const QWidget *window)
{
    // A window that chose its title bar buttons keeps its choice.
    Qt::WindowFlags flags = window->windowFlags() & Qt::CustomizeWindowHint
        ? window->windowFlags() & ~Qt::WindowType_Mask
        : Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    // A window of fixed size is neither maximised nor minimised: its frame would grow or shrink
    // around a window that keeps its size.
    if (window->minimumSize() == window->maximumSize())
        flags = (flags | Qt::CustomizeWindowHint) & ~Qt::WindowMinMaxButtonsHint;
    // The window's own type bits are masked off above, so SubWindow is the only type the frame
    // gets.
    return Qt::SubWindow | flags;
}

void TMAIN::showChild(QWidget *window)
{
    // The widget and its frame each delete themselves on close, and the widget's destruction
    // closes the frame, so closing either one removes both.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // WA_Moved and WA_Resized show whether the widget was given a position or a size of its own;
    // both, with the values, are read before the widget goes into a frame.
    const bool placed = window->testAttribute(Qt::WA_Moved);
    const QPoint position = window->pos();
    // A window that gave itself a size keeps it inside its frame.
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QSize size = window->size();
    QMdiSubWindow *frame = m_mdi->addSubWindow(window, frameFlags(window));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself takes its frame with it.
    connect(window, &QObject::destroyed, frame, &QMdiSubWindow::close);
    if (placed)
        frame->move(position);
    frame->adjustSize();
    if (sized)
        frame->resize(frame->size() + (size - window->size()));
    if (window->minimumSize() == window->maximumSize())
        frame->setFixedSize(frame->size());
    // Every edge and scroll bar of a child window stays within reach: one larger than the client
    // area shrinks to it, one reaching beyond an edge moves in.
    if (m_mdi->isVisible())
        frame->setGeometry(FitRect(m_mdi->viewport()->rect(), frame->geometry()));
    window->show();
    frame->show();
}

void TMAIN::showCentred(QWidget *window)
{
    showChild(window);
    if (QWidget *frame = window->parentWidget())
        frame->move(std::max(0, (m_mdi->width() - frame->width()) / 2),
                    std::max(0, (m_mdi->height() - frame->height()) / 2));
}

void TMAIN::showScreenCentred(QWidget *window)
{
    showChild(window);
    QWidget *frame = window->parentWidget();
    // The screen's centre is mapped into viewport coordinates and the frame fitted inside the
    // viewport; without a frame or a screen, the window stays where showChild put it.
    QScreen *screen = this->screen();
    if (!frame || !screen)
        return;
    QRect wanted(QPoint(), frame->size());
    wanted.moveCenter(m_mdi->viewport()->mapFromGlobal(screen->geometry().center()));
    frame->setGeometry(FitRect(m_mdi->viewport()->rect(), wanted));
}

void TMAIN::closeEvent(QCloseEvent *event)
{
    // The backup reminder comes on every close, before the children close; the event is then
    // accepted whatever the children do, and the application is told to quit.
    Dialogs().message(this, backupReminder());
    m_mdi->closeAllSubWindows();
    event->accept();
    QApplication::quit();
}
