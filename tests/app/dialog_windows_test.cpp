// The windows that act as dialogs: Esc does what their Cancel does, and nothing else closes on it.
#include "access/passwd_full.h"
#include "admin/data_tools.h"
#include "admin/ref_database.h"
#include "app/about_window.h"
#include "app/main_window.h"
#include "common/shared_state.h"
#include "documents/edit_authority_panel.h"
#include "documents/stock_window.h"
#include "registers/party_registers.h"
#include "report/report_preview.h"
#include "temp_data_folder.h"
#include "ui/fake_dialogs.h"
#include "ui/search_panel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A main window whose app_path.txt names a fresh data folder, with the dialogs answered by a fake.
class DialogWindowsTest : public ::testing::Test
{
protected:
    // SetUp resets the process-wide state first, so no login level or data folder carries over
    // from an earlier test. It then writes app_path.txt into working before TMAIN is built,
    // because the main window reads that file when it is constructed.
    void SetUp() override
    {
        Shared() = SharedState();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no window is
        // built on a broken data folder.
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        QFile appPath(working.filePath(QStringLiteral("app_path.txt")));
        ASSERT_TRUE(appPath.open(QIODevice::WriteOnly));
        // The folder is written with no line break, and ReadAppPath keeps it as written.
        appPath.write(folder.folder().toUtf8());
        // Closing flushes the bytes to disk before TMAIN opens the file.
        appPath.close();
        main = std::make_unique<TMAIN>(working.path());
        main->resize(1000, 700);
        // The main window is shown so that focus, activation and key clicks reach its child
        // windows.
        main->show();
    }

    // Shows window as a child window and presses Esc where the focus is, or on the window.
    QPointer<QWidget> showAndEscape(QWidget *window)
    {
        // The guard is taken before showing, so the caller can tell afterwards whether Esc
        // destroyed the widget: the QPointer turns null when it is deleted.
        const QPointer<QWidget> shown = window;
        main->showChild(window);
        // Activating main puts the focus inside it, which pressEscape relies on to find the
        // focused widget.
        QApplication::setActiveWindow(main.get());
        pressEscape(window);
        return shown;
    }

    static void pressEscape(QWidget *window)
    {
        QWidget *focus = QApplication::focusWidget();
        // Esc goes to the focused widget only when it lies inside window, because a panel such as
        // the search box reacts to Esc only where it has focus. Otherwise Esc goes to the window
        // itself, and a stray focus elsewhere never receives it.
        QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, Qt::Key_Escape);
        // Closed widgets are deleted later, so flushing DeferredDelete lets a QPointer read null
        // straight after the key press.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so main goes before working and folder, whose
    // folders it still uses. Meanwhile dialogs records every dialog the windows try to show.
    TempDataFolder folder;
    QTemporaryDir working;
    FakeDialogs dialogs;
    std::unique_ptr<TMAIN> main;
};

} // namespace

TEST_F(DialogWindowsTest, EscClosesTheWindowsThatActAsDialogs)
{
    // Each entry pairs a label for failure messages with a factory, so every window is built fresh
    // when its turn comes.
    const QList<QPair<const char *, std::function<QWidget *()>>> windows = {
        {"login window", [] { return new Tpasswd_full; }},
        {"about window", [] { return new TAboutMe; }},
        {"data-folder window", [this] { return new TRef_Database(working.path()); }},
        {"database tools", [this] { return new Tdata_tools(working.path()); }},
        {"print preview", [] { return new ReportPreview(std::make_shared<ReportDocument>()); }},
    };
    for (const auto &[name, make] : windows) {
        const QPointer<QWidget> window = showAndEscape(make());
        EXPECT_TRUE(window.isNull()) << name;
        // The QMdiSubWindow frame must vanish together with its widget, not remain empty.
        EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty()) << name << ": the frame goes with it";
    }
    EXPECT_EQ(dialogs.shown(), QStringList());
    // The data-folder window closing on Esc must leave Shared().DataFolder as SetUp set it.
    EXPECT_EQ(Shared().DataFolder, folder.folder()) << "Esc saved nothing";
}

TEST_F(DialogWindowsTest, EscLeavesAnAccountBeingEditedAndGivesUpTheEmployeeSearch)
{
    auto *login = new Tpasswd_full;
    main->showChild(login);
    QApplication::setActiveWindow(main.get());
    login->findChild<QLineEdit *>(QStringLiteral("LoginName"))->setText(QStringLiteral("admin"));
    login->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("9806"));
    login->LoginClick();
    // Logging in as admin reaches user level 1, which lets AddClick put the account into add mode.
    ASSERT_EQ(Shared().CurrentUserLevel, 1);
    login->AddClick();
    const QPointer<QWidget> window = login;
    // In add mode Esc must not close the login window.
    pressEscape(login);
    ASSERT_FALSE(window.isNull()) << "an account being added stays";
    EXPECT_EQ(login->mode(), QStringLiteral("add"));

    // The employee search closes without taking an employee; the account stays in editing.
    login->FindClick();
    auto *code = login->findChild<QLineEdit *>(QStringLiteral("EmployeeCode"));
    ASSERT_NE(code, nullptr);
    const QString before = code->text();
    pressEscape(login);
    ASSERT_FALSE(window.isNull());
    // Esc shrinks the window back to the class's kHeight, and the employee code and add mode stay
    // as they were.
    EXPECT_EQ(login->height(), Tpasswd_full::kHeight);
    EXPECT_EQ(code->text(), before);
    EXPECT_EQ(login->mode(), QStringLiteral("add"));
    EXPECT_TRUE(login->findChild<QPushButton *>(QStringLiteral("Save"))->isEnabled());

    // CancelClick leaves add mode, so the next Esc closes the window.
    login->CancelClick();
    pressEscape(login);
    EXPECT_TRUE(window.isNull()) << "in normal mode Esc is the close box";
}

TEST_F(DialogWindowsTest, AnEditingWindowNeverClosesOnEscButItsSearchPanelDoes)
{
    folder.use();
    auto *supply = new TRef_Supply_Sql;
    main->showChild(supply);
    QApplication::setActiveWindow(main.get());
    const QPointer<QWidget> window = supply;

    pressEscape(supply);
    // Esc does not close the editing window even before any edit has begun.
    ASSERT_FALSE(window.isNull()) << "not in normal mode either";

    supply->SearchClick();
    auto *panel = supply->findChild<SearchPanel *>();
    ASSERT_TRUE(panel && panel->isVisible());
    // While the search panel is open, the window's Add action is disabled.
    EXPECT_FALSE(supply->findChild<QAction *>(QStringLiteral("Add"))->isEnabled());
    // Focus is put in the search box, so pressEscape sends the key to the panel rather than the
    // window.
    panel->textBox()->setFocus();
    pressEscape(supply);
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(supply->findChild<QAction *>(QStringLiteral("Add"))->isEnabled()) << "the buttons are back";

    supply->findChild<QAction *>(QStringLiteral("Add"))->trigger();
    ASSERT_EQ(supply->mode(), QStringLiteral("add"));
    pressEscape(supply);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(supply->mode(), QStringLiteral("add"));
    EXPECT_EQ(dialogs.shown(), QStringList());
}

TEST_F(DialogWindowsTest, TheDocumentListPageGoesBackOnEscTheDocumentWindowStays)
{
    folder.use();
    // DocumentMode is set before Tstock is built, so the window is created as that kind.
    Shared().DocumentMode = 1;
    auto *stock = new Tstock;
    main->showChild(stock);
    QApplication::setActiveWindow(main.get());
    const QPointer<QWidget> window = stock;
    auto *pages = stock->findChild<QStackedWidget *>();
    auto *list = stock->findChild<QWidget *>(QStringLiteral("DocumentListPage"));
    ASSERT_TRUE(pages && list);
    // The page shown at start is kept to check that Esc returns to it.
    const QWidget *mainPage = pages->currentWidget();

    stock->SearchClick();
    ASSERT_EQ(pages->currentWidget(), list);
    stock->findChild<QWidget *>(QStringLiteral("DocumentList"))->setFocus();
    pressEscape(stock);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(pages->currentWidget(), mainPage);

    pressEscape(stock);
    EXPECT_FALSE(window.isNull()) << "the document window itself never closes on Esc";
    // Esc never closes the document window, so it is closed here and its deletion flushed before
    // the fixture tears down main.
    main->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SearchPanelEscape, PressesThePanelsCancelWhenItHasOne)
{
    SearchPanelDef def;
    def.codeColumn = QStringLiteral("code");
    def.nameColumn = QStringLiteral("name");
    SearchPanel panel(def);
    QPushButton *cancel = panel.addButton(QStringLiteral("PartySearchCancel"), QStringLiteral("ยกเลิก"));
    QSignalSpy cancelled(cancel, &QPushButton::clicked);
    QSignalSpy found(&panel, &SearchPanel::findRequested);
    panel.open(RecordList(), -1);
    // Esc in the text box must click the added cancel button once and never emit findRequested.
    QTest::keyClick(panel.textBox(), Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(found.count(), 0) << "nothing is looked up";
}

TEST(EditAuthorityPanelEscape, IsItsQuit)
{
    QWidget window;
    EditAuthorityPanel panel(nullptr, &window);
    QSignalSpy changed(&panel, &EditAuthorityPanel::authorityChanged);
    window.show();
    panel.open();
    QTest::keyClick(panel.findChild<QLineEdit *>(QStringLiteral("AuthorityUser")), Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    // Esc hides the panel and emits authorityChanged exactly once, with false as its argument.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.first().first().toBool());
}
