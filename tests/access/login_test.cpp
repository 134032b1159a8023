// Logging in and out through the login window, with the rights landing on a real main window.
#include "access_test_support.h"

#include "access/account_store.h"
#include "access/login_rights.h"
#include "access/login_throttle.h"
#include "app/program_font.h"
#include "common/shared_state.h"
#include "db/data_connection.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Opens its own data connection to look up the employee. It returns an empty name when none is
// found, and a failed lookup records a non-fatal test failure carrying the error.
QString EmployeeName(const QString &code)
{
    QString error;
    auto connection = OpenDataConnection(&error);
    std::optional<Employee> employee;
    EXPECT_TRUE(AccountStore(connection->database()).findEmployee(code, &employee, &error)) << error.toStdString();
    return employee ? employee->name : QString();
}

// Asks the main window whether the rights allow the named menu item.
bool Allowed(MenuHarness &harness, const char *item)
{
    return harness.main().itemAllowed(QString::fromLatin1(item));
}

// The five flags are the expected rights on mminstock, mmoutstock, mmdatatools, mmref and mmreport
// after this login.
struct LoginCase
{
    const char *label;
    QString name;
    QString password;
    int level;
    QString employee; // "" when the login fails
    bool inStock, outStock, dataTools, registers, reports;
};

// gtest uses this overload to print the parameter in failure messages: the label only.
void PrintTo(const LoginCase &c, std::ostream *os)
{
    *os << c.label;
}

class LoginTest : public ::testing::TestWithParam<LoginCase>
{
};

TEST_P(LoginTest, SetsTheLevelTheGreetingAndTheRights)
{
    const LoginCase &c = GetParam();
    MenuHarness harness(DemoFolder());
    Tpasswd_full window;
    window.show();
    // Starting from 99, every case, including the failures that expect 0, must have its level set
    // by the login itself.
    Shared().CurrentUserLevel = 99;

    Login(window, c.name, c.password);

    EXPECT_EQ(Shared().CurrentUserLevel, c.level);
    EXPECT_EQ(Allowed(harness, "mminstock"), c.inStock);
    EXPECT_EQ(Allowed(harness, "mmoutstock"), c.outStock);
    EXPECT_EQ(Allowed(harness, "mmdatatools"), c.dataTools);
    EXPECT_EQ(Allowed(harness, "mmref"), c.registers);
    EXPECT_EQ(Allowed(harness, "mmreport"), c.reports);
    // Logging in and About stay allowed whatever the outcome.
    EXPECT_EQ(Allowed(harness, "mmlogin"), true);
    EXPECT_EQ(Allowed(harness, "mmabout"), true);
    const bool succeeded = !c.employee.isEmpty();
    // After a success, Hello2 reads "code : name", checked against the name read separately from
    // the store. After a failure it is empty.
    EXPECT_EQ(Text(window, "Hello2"), succeeded ? c.employee + QStringLiteral(" : ") + EmployeeName(c.employee) : QString());
    EXPECT_EQ(Text(window, "Hello1").startsWith(QStringLiteral("Hello ")), succeeded);
    // The way to work appears only after a success, and the admin part only at level 1.
    EXPECT_EQ(Child<QWidget>(window, "GoToWork")->isHidden(), !succeeded);
    EXPECT_EQ(Child<QWidget>(window, "AdminPart")->isHidden(), c.level != 1);
    // Focus lands on GoToWork after a success and goes back to the name box after a failure.
    EXPECT_EQ(window.focusWidget(), Child<QWidget>(window, succeeded ? "GoToWork" : "LoginName"));
    // Neither a good nor a bad login says anything, but the administrator still has the
    // announced password and is asked to change it.
    EXPECT_EQ(harness.dialogs().shown(),
              c.level == 1 ? QStringList{Tpasswd_full::defaultPasswordQuestion()} : QStringList());
}

// The label becomes the test name. The rows show that names match regardless of case but neither
// name nor password is trimmed, and any failure gives level 0 with all five rights withdrawn.
INSTANTIATE_TEST_SUITE_P(
    Accounts, LoginTest,
    ::testing::Values(
        //        label                 name             password    lvl employee  in     out    tools  ref    reports
        LoginCase{"Admin",              "admin",         "9806",     1, "E0001", true,  true,  true,  true,  true},
        LoginCase{"NameIgnoresCase",    "ADMIN",         "9806",     1, "E0001", true,  true,  true,  true,  true},
        LoginCase{"Manager",            "Manager",       "2222",     2, "E0002", true,  true,  true,  true,  true},
        LoginCase{"SupervisorNoReports", "supervisor",   "3333",     3, "E0003", true,  true,  true,  true,  false},
        LoginCase{"StaffInStockOnly",   "staff",         "4444",     4, "E0004", true,  false, true,  false, false},
        LoginCase{"CounterOutStockOnly", "counter",      "5555",     5, "E0005", false, true,  true,  false, false},
        LoginCase{"WrongPassword",      "manager",       "2223",     0, "",      false, false, false, false, false},
        LoginCase{"PasswordNotTrimmed", "admin",         "9806 ",    0, "",      false, false, false, false, false},
        LoginCase{"NameNotTrimmed",     "admin ",        "9806",     0, "",      false, false, false, false, false},
        LoginCase{"UnknownName",        "nobody",        "9806",     0, "",      false, false, false, false, false},
        LoginCase{"EmptyName",          "",              "",         0, "",      false, false, false, false, false}),
    [](const ::testing::TestParamInfo<LoginCase> &info) { return std::string(info.param.label); });

// The mmlogin1 menu item opens the login window as the only MDI subwindow, at a fixed place and
// height, logged out.
TEST(LoginWindowTest, OpensFromTheMenuAtItsPlaceInTheLoggedOutState)
{
    MenuHarness harness(DemoFolder());
    TMAIN &main = harness.main();
    ASSERT_TRUE(main.item(QStringLiteral("mmlogin1"))->isEnabled());

    main.item(QStringLiteral("mmlogin1"))->trigger();

    const QList<QMdiSubWindow *> frames = main.mdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 1);
    auto *window = qobject_cast<Tpasswd_full *>(frames.first()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(frames.first()->pos(), QPoint(100, 10));
    EXPECT_EQ(window->height(), 337);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" รหัสผ่าน  Login Name : admin    Password : 9806"));
    EXPECT_EQ(window->mode(), QStringLiteral("normal"));
    EXPECT_TRUE(Enabled(*window, "Login"));
    EXPECT_TRUE(Child<QWidget>(*window, "AdminPart")->isHidden());
    EXPECT_TRUE(Child<QWidget>(*window, "GoToWork")->isHidden());
    EXPECT_TRUE(Child<QWidget>(*window, "SearchPart")->isHidden());
    EXPECT_EQ(Text(*window, "Hello1"), QString());
    EXPECT_EQ(window->focusWidget(), Child<QWidget>(*window, "LoginName"));
    frames.first()->close();
}

TEST(LoginWindowTest, EnterMovesFromNameToPasswordToLoginWhichEnterThenPresses)
{
    MenuHarness harness(DemoFolder());
    Tpasswd_full window;
    window.show();
    auto *name = Child<QWidget>(window, "LoginName");
    auto *password = Child<QWidget>(window, "Password");
    auto *login = Child<QWidget>(window, "Login");

    SetText(window, "LoginName", QStringLiteral("staff"));
    // Enter in each box moves the focus along the chain: name, then password, then the Login
    // button.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), password);
    SetText(window, "Password", QStringLiteral("4444"));
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), login);
    EXPECT_EQ(Shared().CurrentUserLevel, 0) << "Enter in the password box only moves the focus";
    // Only Enter on the Login button itself logs in, giving staff level 4.
    QTest::keyClick(login, Qt::Key_Return);
    EXPECT_EQ(Shared().CurrentUserLevel, 4);
}

// A failure after a good login must not leave the earlier rights in place.
TEST(LoginWindowTest, FailedLoginAfterAGoodOneWithdrawsTheRights)
{
    MenuHarness harness(DemoFolder());
    Tpasswd_full window;
    Login(window, QStringLiteral("admin"), QStringLiteral("9806"));
    ASSERT_EQ(Shared().CurrentUserLevel, 1);
    ASSERT_TRUE(Allowed(harness, "mmdatabase"));

    Login(window, QStringLiteral("admin"), QStringLiteral("0000"));

    EXPECT_EQ(Shared().CurrentUserLevel, 0);
    // Every item is compared with LoginRights(0) itself rather than a copied list.
    for (const MenuRight &right : LoginRights(0))
        EXPECT_EQ(harness.main().itemAllowed(right.item), right.allowed) << right.item.toStdString();
    EXPECT_FALSE(Allowed(harness, "mmdatatools")) << "a failed login takes even the database tools";
    EXPECT_TRUE(Child<QWidget>(window, "AdminPart")->isHidden());
    EXPECT_TRUE(Child<QWidget>(window, "GoToWork")->isHidden());
    EXPECT_EQ(Text(window, "Hello1"), QString());
    EXPECT_EQ(Text(window, "Hello2"), QString());
}

TEST(LoginWindowTest, LogoutRestoresTheLoggedOutStateAndClosesTheWindow)
{
    MenuHarness harness(DemoFolder());
    Tpasswd_full window;
    window.show();
    Login(window, QStringLiteral("admin"), QStringLiteral("9806"));
    ASSERT_EQ(Shared().CurrentUserLevel, 1);
    EXPECT_EQ(Shared().CurrentUserName, QStringLiteral("admin")) << "the entries of a stock count carry it";

    Click(window, "Logout");

    EXPECT_EQ(Shared().CurrentUserLevel, 0);
    EXPECT_TRUE(Shared().CurrentUserName.isEmpty());
    // After logout, the database tools, EXIT1 and mmlogin1 stay allowed, unlike after a failed
    // login, which withdraws the tools.
    for (const char *item : {"mmlogin", "mmlogin1", "EXIT1", "mmback", "mmdatatools", "mmabout"})
        EXPECT_TRUE(Allowed(harness, item)) << item;
    for (const char *item : {"mminstock", "mmoutstock", "mmorder", "mmstockcount", "mmdatabase", "mmref", "mmreport", "mmtools"})
        EXPECT_FALSE(Allowed(harness, item)) << item;
    // Logging out also hides the login window.
    EXPECT_FALSE(window.isVisible());
}

// GoToWork hides the window and empties both boxes, but the supervisor's level and rights stay in
// force.
TEST(LoginWindowTest, GoToWorkClearsTheBoxesAndClosesWithTheLoginInForce)
{
    MenuHarness harness(DemoFolder());
    Tpasswd_full window;
    window.show();
    Login(window, QStringLiteral("supervisor"), QStringLiteral("3333"));

    Click(window, "GoToWork");

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Text(window, "LoginName"), QString());
    EXPECT_EQ(Text(window, "Password"), QString());
    EXPECT_EQ(Shared().CurrentUserLevel, 3);
    EXPECT_TRUE(Allowed(harness, "mmref"));
}

// A fresh folder's only account has no employee. The login succeeds at level 1, but the way to
// work stays hidden and no greeting appears.
TEST(LoginWindowTest, AccountWithoutEmployeeLogsInButIsNotOfferedTheWay)
{
    TempDataFolder fresh; // only "admin", linked to no employee
    ASSERT_TRUE(fresh.ok()) << fresh.error().toStdString();
    MenuHarness harness(fresh);
    Tpasswd_full window;

    Login(window, QStringLiteral("admin"), QStringLiteral("9806"));

    // The only message is the no-employee notice, the same text the later test keeps as
    // noEmployee.
    EXPECT_EQ(harness.dialogs().messages(), QStringList{QStringLiteral("ยังไม่ได้กำหนดพนักงาน...")});
    EXPECT_EQ(Shared().CurrentUserLevel, 1);
    EXPECT_TRUE(Allowed(harness, "mmdatabase"));
    EXPECT_TRUE(Child<QWidget>(window, "GoToWork")->isHidden());
    EXPECT_FALSE(Child<QWidget>(window, "AdminPart")->isHidden());
    EXPECT_EQ(Text(window, "Hello1"), QString());
    EXPECT_EQ(Text(window, "Hello2"), QString());
}

// The throttle is shared by every login window and reads a fake millisecond clock. The test moves
// the clock and calls LockTimerTimeout by hand instead of waiting.
TEST(LoginWindowTest, ThreeFailuresRestTheNameForTheRunAndCountTheSecondsDown)
{
    MenuHarness harness(DemoFolder());
    qint64 clock = 0;
    LoginThrottle::shared().reset([&clock] { return clock; });
    const auto pauseText = [](Tpasswd_full &window) { return Text(window, "LoginPause"); };
    {
        Tpasswd_full window;
        // The first two failures cost no pause, matching pauseAfter of 1 and 2 being 0.
        for (int failure = 1; failure <= 2; ++failure) {
            Login(window, QStringLiteral("nobody"), QStringLiteral("x"));
            EXPECT_TRUE(Enabled(window, "Login")) << "after failure " << failure;
            EXPECT_EQ(pauseText(window), QString()) << "after failure " << failure;
        }
        // The third failure rests the name for 1000 ms: Login is disabled, the pause text shows
        // one second and the lock timer runs.
        Login(window, QStringLiteral("nobody"), QStringLiteral("x"));
        EXPECT_FALSE(Enabled(window, "Login"));
        EXPECT_EQ(pauseText(window), QStringLiteral("รออีก 1 วินาที"));
        EXPECT_TRUE(Child<QTimer>(window, "LockTimer")->isActive());

        // A press that still arrives does nothing at all.
        Shared().CurrentUserLevel = 42;
        // A call that bypasses the disabled button is still ignored, so the level stays at the
        // marker 42.
        window.LoginClick();
        EXPECT_EQ(Shared().CurrentUserLevel, 42);

        // The rest belongs to the name: another may try at once.
        SetText(window, "LoginName", QStringLiteral("staff"));
        // The pause belongs to the failing name, so typing another name enables Login at once.
        EXPECT_TRUE(Enabled(window, "Login"));
        EXPECT_EQ(pauseText(window), QString());
    }

    // A new login window does not start the count again.
    Tpasswd_full window;
    auto *timer = Child<QTimer>(window, "LockTimer");
    // A new window sees the same pause, and the name is matched regardless of case.
    SetText(window, "LoginName", QStringLiteral("NOBODY"));
    EXPECT_FALSE(Enabled(window, "Login"));
    EXPECT_EQ(pauseText(window), QStringLiteral("รออีก 1 วินาที"));
    // After 1000 ms nothing remains: Login is enabled again, the text clears and the timer stops.
    clock += 1000;
    window.LockTimerTimeout();
    EXPECT_TRUE(Enabled(window, "Login"));
    EXPECT_EQ(pauseText(window), QString());
    EXPECT_FALSE(timer->isActive());

    // The fourth failure rests the name twice as long; the seconds count down.
    Login(window, QStringLiteral("nobody"), QStringLiteral("x"));
    EXPECT_EQ(pauseText(window), QStringLiteral("รออีก 2 วินาที"));
    EXPECT_EQ(timer->interval(), 1000);
    // 1500 ms later, 500 ms remain. The text rounds up to one second, and the interval shrinks to
    // 500 so the next tick falls at the pause's end.
    clock += 1500;
    window.LockTimerTimeout();
    EXPECT_EQ(pauseText(window), QStringLiteral("รออีก 1 วินาที"));
    EXPECT_EQ(timer->interval(), 500);
    clock += 500;
    window.LockTimerTimeout();
    EXPECT_TRUE(Enabled(window, "Login"));

    // A good login starts its name's count again: the next failure costs nothing.
    for (int failure = 1; failure <= 3; ++failure)
        Login(window, QStringLiteral("staff"), QStringLiteral("x"));
    ASSERT_FALSE(Enabled(window, "Login"));
    clock += 1000;
    window.LockTimerTimeout();
    Login(window, QStringLiteral("staff"), QStringLiteral("4444"));
    ASSERT_EQ(Shared().CurrentUserLevel, 4);
    Login(window, QStringLiteral("staff"), QStringLiteral("x"));
    EXPECT_TRUE(Enabled(window, "Login"));
    // None of the failures or pauses opened a dialog.
    EXPECT_EQ(harness.dialogs().shown(), QStringList());
    // The shared throttle outlives this test, so it is reset again without the fake clock before
    // other tests use it.
    LoginThrottle::shared().reset();
}

// While the admin keeps the announced password, every login asks for a new one. Answering No keeps
// the login, and Yes opens the account in edit mode.
TEST(LoginWindowTest, AnnouncedPasswordAsksForANewOneAtEveryLoginUntilItIsChanged)
{
    TempDataFolder fresh; // only "admin", with the announced password and no employee
    ASSERT_TRUE(fresh.ok()) << fresh.error().toStdString();
    MenuHarness harness(fresh);
    const QString noEmployee = QStringLiteral("ยังไม่ได้กำหนดพนักงาน...");
    Tpasswd_full window;
    window.show();

    // No: the login stands and nothing changes.
    Login(window, QStringLiteral("admin"), QStringLiteral("9806"));
    // The question comes after the no-employee notice. With no answer set, the reply is No, so the
    // mode stays normal.
    EXPECT_EQ(harness.dialogs().shown(), QStringList({noEmployee, Tpasswd_full::defaultPasswordQuestion()}));
    EXPECT_EQ(Shared().CurrentUserLevel, 1);
    EXPECT_EQ(window.mode(), QStringLiteral("normal"));

    // Asked again at the next such login; Yes opens the account for a new password.
    harness.dialogs().clear();
    // The next Yes/No question gets Yes, so this login switches to changing the password.
    harness.dialogs().answerYesNo(true);
    Login(window, QStringLiteral("admin"), QStringLiteral("9806"));
    EXPECT_EQ(harness.dialogs().shown(), QStringList({noEmployee, Tpasswd_full::defaultPasswordQuestion()}));
    // Yes puts the window in edit mode on the admin account, with the focus on the new-password
    // box.
    EXPECT_EQ(window.mode(), QStringLiteral("edit"));
    EXPECT_EQ(Text(window, "UserName"), QStringLiteral("admin"));
    EXPECT_EQ(window.focusWidget(), Child<QWidget>(window, "NewPassword"));
    SetText(window, "NewPassword", QStringLiteral("Sh0p-2024"));
    SetText(window, "PasswordAgain", QStringLiteral("Sh0p-2024"));
    Click(window, "Save");
    EXPECT_EQ(window.mode(), QStringLiteral("normal"));

    // Changed: no more question, and the announced password no longer logs in.
    harness.dialogs().clear();
    Login(window, QStringLiteral("admin"), QStringLiteral("Sh0p-2024"));
    EXPECT_EQ(Shared().CurrentUserLevel, 1);
    EXPECT_EQ(harness.dialogs().shown(), QStringList({noEmployee}));
    // Once the password is changed, the announced one is refused and the level falls to 0.
    Login(window, QStringLiteral("admin"), QStringLiteral("9806"));
    EXPECT_EQ(Shared().CurrentUserLevel, 0);
}

// Where a widget lies in its window.
QRect RectIn(QWidget &window, QWidget *widget)
{
    // Maps the widget's top-left corner into window coordinates and keeps its size.
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

// The window keeps its fixed size, so it must be laid out for the font it is drawn with: the
// program sets its own at start, and the desktop's default must change nothing.
TEST(LoginWindowTest, LevelLegendKeepsItsTwoLinesApartWhateverTheDesktopFont)
{
    // The application font is saved here and restored after the loop, so the fonts set below do
    // not leak into later tests.
    const QFont programStart = QApplication::font();
    // Two desktop fonts of different families and sizes. ApplyProgramFont must override either
    // one, so the fixed-size window lays out the same.
    for (const QFont &desktop : {QFont(QStringLiteral("DejaVu Sans"), 10), QFont(QStringLiteral("Garuda"), 13)}) {
        SCOPED_TRACE(desktop.family().toStdString());
        QApplication::setFont(desktop);
        ApplyProgramFont();
        MenuHarness harness(DemoFolder());
        Tpasswd_full window;
        window.show();
        Login(window, QStringLiteral("admin"), QStringLiteral("9806"));
        ASSERT_FALSE(Child<QWidget>(window, "AdminPart")->isHidden());
        // Posted layout requests are delivered and the layout is activated, so geometries reflect
        // the admin part that has just been shown.
        QCoreApplication::sendPostedEvents();
        window.layout()->activate();

        auto *first = Child<QLabel>(window, "Legend1");
        auto *second = Child<QLabel>(window, "Legend2");
        ASSERT_TRUE(first && second);
        const QRect firstRect = RectIn(window, first);
        const QRect secondRect = RectIn(window, second);
        // The legend lines must not overlap, and each must be at least as tall as its size hint.
        EXPECT_LE(firstRect.bottom(), secondRect.top()) << "the second line begins below the first";
        for (QLabel *line : {first, second})
            EXPECT_GE(line->height(), line->sizeHint().height()) << line->text().toStdString() << " is cut";
        // The layout's minimum height must fit within the window's fixed height.
        EXPECT_LE(window.layout()->minimumSize().height(), window.height()) << "the parts need more than the window";

        // With the employee search open below, at its greater height.
        Click(window, "Edit");
        Click(window, "Find");
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(window.height(), Tpasswd_full::kHeightWithSearch);
        EXPECT_LE(window.layout()->minimumSize().height(), window.height()) << "the search part needs more room";
        Click(window, "CloseSearch");
    }
    QApplication::setFont(programStart);
}

// An exact spelling wins. Otherwise the first match regardless of case is taken, including
// non-ASCII case. No trimming is done, and no match gives -1.
TEST(AccountStoreTest, LoginNameIgnoresCaseButPrefersTheExactSpelling)
{
    QList<Account> accounts;
    for (const QString &name : {QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("bob"),
                                QStringLiteral("Ärger"), QStringLiteral("สมชาย")})
        accounts.append(Account{name, QString(), QString(), 1, QString()});
    const struct
    {
        QString typed;
        int row;
    } cases[] = {
        {QStringLiteral("admin"), 1}, {QStringLiteral("ADMIN"), 0}, {QStringLiteral("Admin"), 0},
        {QStringLiteral("BOB"), 2},   {QStringLiteral("äRGER"), 3}, {QStringLiteral("สมชาย"), 4},
        {QStringLiteral("bob "), -1}, {QStringLiteral(" bob"), -1}, {QString(), -1},
    };
    // For example, "Admin" has no exact match and falls to row 0, the first match regardless of
    // case, while "admin" takes its exact match at row 1.
    for (const auto &c : cases)
        EXPECT_EQ(AccountStore::findLoginName(accounts, c.typed), c.row) << c.typed.toStdString();
}

} // namespace
