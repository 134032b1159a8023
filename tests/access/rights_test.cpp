// The rights of each level on the main menu, and the arithmetic of the login pause.
#include "access_test_support.h"

#include "access/login_rights.h"
#include "access/login_throttle.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// One row per menu item, giving whether that item is allowed at each level from 0 to 5.
struct RightsCase
{
    const char *item;
    bool level0, level1, level2, level3, level4, level5;

    bool at(int level) const
    {
        const bool byLevel[] = {level0, level1, level2, level3, level4, level5};
        // Valid only for levels 0 to 5, the six the array holds.
        return byLevel[level];
    }
};

// Level 0 is the state after a failed login.
const RightsCase kRightsTable[] = {
    //  item              0      1     2      3      4      5
    {"mmlogin",        true,  true, true,  true,  true,  true},
    {"mmback",         true,  true, true,  true,  true,  true},
    {"mminstock",      false, true, true,  true,  true,  false},
    {"mmoutstock",     false, true, true,  true,  false, true},
    {"mmorder",        false, true, true,  true,  false, false},
    {"mmstockcount",   false, true, true,  true,  true,  true},
    {"mmdatabase",     false, true, false, false, false, false},
    {"mmdatatools",    false, true, true,  true,  true,  true},
    {"mmimport",       false, true, false, false, false, false},
    {"mmaudit",        false, true, true,  false, false, false},
    {"mmref",          false, true, true,  true,  false, false},
    {"mmreport",       false, true, true,  false, false, false},
    {"mmscotkcard",    false, true, true,  true,  true,  false},
    {"mmanalysis_all", false, true, true,  true,  true,  false},
    {"mmanalysis",     false, true, true,  true,  true,  false},
    {"mmtools",        false, true, true,  true,  false, false},
    {"mmabout",        true,  true, true,  true,  true,  true},
};

class RightsTableTest : public ::testing::TestWithParam<int>
{
};

// Each level 0 to 5 runs as its own test case.
TEST_P(RightsTableTest, EachItemOfTheMenuFollowsTheLevel)
{
    const int level = GetParam();
    MenuHarness harness(DemoFolder());
    TMAIN &main = harness.main();
    // Start from the opposite of every expected state, so each one must be set by the rights.
    for (const RightsCase &c : kRightsTable)
        main.setItemAllowed(QString::fromLatin1(c.item), !c.at(level));

    // The rights must set both the recorded permission and each menu action's enabled state,
    // without opening any dialog.
    ApplyLoginRights(main, level);

    for (const RightsCase &c : kRightsTable) {
        const QString item = QString::fromLatin1(c.item);
        EXPECT_EQ(main.itemAllowed(item), c.at(level)) << c.item << " at level " << level;
        ASSERT_NE(main.item(item), nullptr) << c.item;
        // The action's enabled flag must agree with the table as well as with itemAllowed.
        EXPECT_EQ(main.item(item)->isEnabled(), c.at(level)) << c.item << " at level " << level;
    }
    EXPECT_EQ(harness.dialogs().shown(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Levels, RightsTableTest, ::testing::Values(0, 1, 2, 3, 4, 5));

// QStringList equality depends on order, so RightsItemNames must list exactly the table's items in
// the table's order.
TEST(LoginRightsTest, CoversExactlyTheItemsOfTheMenuThatTheLevelsSwitch)
{
    QStringList expected;
    for (const RightsCase &c : kRightsTable)
        expected.append(QString::fromLatin1(c.item));
    EXPECT_EQ(RightsItemNames(), expected);
    // A level outside 1..5 has the rights of a failed login.
    const QList<MenuRight> failed = LoginRights(0);
    // Each out-of-range level must give the same item and allowed pair, position by position, as
    // level 0.
    for (int level : {-1, 6, 99}) {
        const QList<MenuRight> rights = LoginRights(level);
        ASSERT_EQ(rights.size(), failed.size()) << level;
        for (int i = 0; i < rights.size(); ++i) {
            EXPECT_EQ(rights[i].item, failed[i].item);
            EXPECT_EQ(rights[i].allowed, failed[i].allowed) << rights[i].item.toStdString() << " at " << level;
        }
    }
}

// Integers 1 to 5 pass through. Any other number, a null value or an empty string gives 0, while
// the string "2" converts to 2.
TEST(LoginRightsTest, LevelOfAnAccountComesFromAc1OnlyWhenItIsOneToFive)
{
    const struct
    {
        QVariant ac1;
        int level;
    } cases[] = {
        {QVariant(1), 1}, {QVariant(3), 3}, {QVariant(5), 5}, {QVariant(0), 0}, {QVariant(6), 0},
        {QVariant(-1), 0}, {QVariant(), 0}, {QVariant(QStringLiteral("2")), 2}, {QVariant(QString()), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LevelFromAc1(c.ac1), c.level) << c.ac1.toString().toStdString();
}

// No pause before the third failure. The pause then doubles from 1000 ms: 3 gives 1000 and 7 gives
// 16000, and 8 would double to 32000 but is capped at 30000. The cap still holds at 1000000
// failures.
TEST(LoginThrottleTest, PauseGrowsFromTheThirdFailureUpToThirtySeconds)
{
    const struct
    {
        int failures;
        int pauseMs;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1000}, {4, 2000}, {5, 4000}, {6, 8000},
                 {7, 16000}, {8, 30000}, {9, 30000}, {40, 30000}, {1000000, 30000}};
    for (const auto &c : cases)
        EXPECT_EQ(LoginThrottle::pauseAfter(c.failures), c.pauseMs) << c.failures << " failures";
}

// The clock starts at 5000 ms. recordFailure returns the pause it starts, and admin, Admin and
// ADMIN count as three failures of one name, so the third returns 1000.
TEST(LoginThrottleTest, CountsEachNameApartAndRestsItForItsPause)
{
    qint64 clock = 5000;
    LoginThrottle throttle([&clock] { return clock; });
    EXPECT_EQ(throttle.recordFailure(QStringLiteral("admin")), 0);
    EXPECT_EQ(throttle.recordFailure(QStringLiteral("Admin")), 0) << "the login ignores case; so does the count";
    EXPECT_EQ(throttle.recordFailure(QStringLiteral("ADMIN")), 1000);
    EXPECT_EQ(throttle.remainingPause(QStringLiteral("admin")), 1000);
    EXPECT_EQ(throttle.remainingPause(QStringLiteral("staff")), 0) << "another name may try at once";
    EXPECT_EQ(throttle.failures(QStringLiteral("staff")), 0);

    // The remaining pause follows the clock: 400 ms in, 600 remain, and at 1000 ms none do.
    clock += 400;
    EXPECT_EQ(throttle.remainingPause(QStringLiteral("admin")), 600);
    clock += 600;
    EXPECT_EQ(throttle.remainingPause(QStringLiteral("admin")), 0);
    // The count survives the pause's end, so the fourth failure returns 2000.
    EXPECT_EQ(throttle.recordFailure(QStringLiteral("admin")), 2000);
    EXPECT_EQ(throttle.remainingPause(QStringLiteral("admin")), 2000);

    // A good login starts the name's count again, and only that name's.
    EXPECT_EQ(throttle.recordFailure(QStringLiteral("staff")), 0);
    // A success clears admin's count and pause only. Staff keeps its single failure.
    throttle.recordSuccess(QStringLiteral("admin"));
    EXPECT_EQ(throttle.failures(QStringLiteral("admin")), 0);
    EXPECT_EQ(throttle.remainingPause(QStringLiteral("admin")), 0);
    EXPECT_EQ(throttle.recordFailure(QStringLiteral("admin")), 0);
    EXPECT_EQ(throttle.failures(QStringLiteral("staff")), 1);
}

} // namespace
