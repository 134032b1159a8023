#include "count_fixture.h"
#include "test_engine.h"

#include "access/edit_authority.h"
#include "common/shared_state.h"
#include "report/barcode.h"
#include "stockcount/count_messages.h"
#include "stockcount/count_window.h"
#include "ui/fake_dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

// The scanner types the code and Enter into the code box: each scan is saved at once as an entry of
// the quantity box (1 by default) and the grid shows the running total of the product; an unknown
// code is refused with a message and adds nothing. A level 3 user counts, and posts with the name
// and password of a level 1 or 2 user.
TEST_F(CountFixture, TheWindowSavesEachScanAndShowsTheRunningTotal)
{
    addProduct(QStringLiteral("885000000001X"), 5);
    addProduct(QStringLiteral("A1"), 2);
    FakeDialogs dialogs;
    Shared().CurrentUserName = QStringLiteral("counter");
    Shared().CurrentUserLevel = 3;
    auto *window = new TStock_Count;
    window->show();
    ASSERT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();

    window->nameBox()->setText(QStringLiteral("ชั้น 1"));
    QTest::keyClicks(window->groupsBox(), QStringLiteral("A"));
    window->startButton()->click();
    ASSERT_EQ(window->countBox()->count(), 1) << dialogs.shown().join(u'\n').toStdString();
    ASSERT_TRUE(window->currentCount() && window->currentCount()->open());

    const QString scanned = Ean13WithCheckDigit(QStringLiteral("885000000001"));
    for (const QString &code : {scanned, scanned, QStringLiteral("A1")}) {
        QTest::keyClicks(window->codeBox(), code);
        QTest::keyClick(window->codeBox(), Qt::Key_Return);
    }
    window->quantityBox()->setText(QStringLiteral("3"));
    QTest::keyClick(window->quantityBox(), Qt::Key_Return);
    EXPECT_TRUE(window->codeBox()->hasFocus() || !window->isActiveWindow());
    QTest::keyClicks(window->codeBox(), scanned);
    QTest::keyClick(window->codeBox(), Qt::Key_Return);
    EXPECT_EQ(window->quantityBox()->text(), QStringLiteral("1"));

    dialogs.clear();
    QTest::keyClicks(window->codeBox(), QStringLiteral("NOPE"));
    QTest::keyClick(window->codeBox(), Qt::Key_Return);
    EXPECT_EQ(dialogs.errors(), QStringList{CountMessages::unknownCode(QStringLiteral("NOPE"))});
    EXPECT_TRUE(window->codeBox()->text().isEmpty());

    QTableWidget *grid = window->entryGrid();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("885000000001X"));
    EXPECT_EQ(grid->item(3, 2)->text(), QStringLiteral("3"));
    EXPECT_EQ(grid->item(3, 3)->text(), QStringLiteral("5")); // 1 + 1 + 3
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from stkcount2")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("select usrname from stkcount2 where auto = (select min(auto) from stkcount2)")).toString(),
              QStringLiteral("counter"));

    // Level 3 posts with the name and password of a level 1 or 2 user.
    dialogs.clear();
    window->postButton()->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
    ASSERT_FALSE(window->authorityPanel()->isHidden());
    window->authorityUserBox()->setText(QStringLiteral("admin"));
    window->authorityPasswordBox()->setText(QStringLiteral("wrong"));
    window->authorityButton()->click();
    EXPECT_EQ(dialogs.errors(), QStringList{EditAuthority::refusedMessage()});
    EXPECT_TRUE(window->currentCount()->open());

    dialogs.clear();
    dialogs.answerYesNo(true);
    window->authorityPasswordBox()->setText(QStringLiteral("9806"));
    window->authorityButton()->click();
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'\n').toStdString();
    EXPECT_TRUE(window->authorityPanel()->isHidden());
    EXPECT_EQ(scalar(QStringLiteral("select post_user from stkcount")).toString(), QStringLiteral("admin"));
    EXPECT_FALSE(window->currentCount()->open());
    EXPECT_FALSE(window->codeBox()->isEnabled());
    EXPECT_EQ(balance(QStringLiteral("885000000001X")), 5);
    EXPECT_EQ(balance(QStringLiteral("A1")), 1);
    window->close();
    Shared().CurrentUserLevel = 0;
    Shared().CurrentUserName.clear();
}

// A supervisor gives up an open count after saying yes; the window then shows it cancelled and
// takes no more scans. The button is not offered to a level 3 user.
TEST_F(CountFixture, ASupervisorCancelsAnOpenCountFromTheWindow)
{
    addProduct(QStringLiteral("A1"), 2);
    const CountInfo count = start(QStringLiteral("ผิดชุด"));
    FakeDialogs dialogs;
    Shared().CurrentUserName = QStringLiteral("counter");
    Shared().CurrentUserLevel = 3;
    {
        auto *window = new TStock_Count;
        EXPECT_FALSE(window->cancelButton()->isEnabled());
        window->close();
    }
    Shared().CurrentUserName = QStringLiteral("boss");
    Shared().CurrentUserLevel = 2;
    auto *window = new TStock_Count;
    window->show();
    ASSERT_TRUE(window->cancelButton()->isEnabled());
    dialogs.answerYesNo(false);
    window->cancelButton()->click();
    EXPECT_TRUE(window->currentCount()->open());

    dialogs.answerYesNo(true);
    window->cancelButton()->click();
    EXPECT_EQ(dialogs.shown(), (QStringList{CountMessages::confirmCancel(count.name), CountMessages::confirmCancel(count.name)}));
    ASSERT_TRUE(window->currentCount());
    EXPECT_TRUE(window->currentCount()->cancelled());
    EXPECT_TRUE(window->countBox()->currentText().contains(QStringLiteral("ยกเลิกแล้ว")));
    EXPECT_FALSE(window->codeBox()->isEnabled());
    EXPECT_FALSE(window->cancelButton()->isEnabled());
    window->close();
}
