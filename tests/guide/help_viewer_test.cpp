/*
 * Drives the help viewer and the main window's help menu by emitting their signals by hand. Each
 * test checks which page is shown, which contents entries stay visible and which messages the fake
 * dialogs record. Viewer tests read the source help folder directly. Menu tests either copy that
 * folder into a temporary working folder or leave the folder empty, to see how a missing page is
 * reported. Each test starts from a fresh viewer, or resets the shared state before building the
 * main window.
 */
#include "guide_support.h"

#include "app/help_pages.h"
#include "app/main_window.h"
#include "common/shared_state.h"
#include "guide/guide_pages.h"
#include "guide/help_viewer.h"
#include "ui/fake_dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Returns the first contents entry whose text matches the title exactly, or nullptr when there is
// none, so callers assert on null before using it.
QListWidgetItem *ContentsItem(const THelpViewer &viewer, const QString &title)
{
    const QList<QListWidgetItem *> found = viewer.contents()->findItems(title, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Collects contents titles in row order and skips hidden rows, which is how the filtering done by
// a search is observed.
QStringList ShownTitles(const THelpViewer &viewer)
{
    QStringList titles;
    for (int row = 0; row < viewer.contents()->count(); ++row)
        if (!viewer.contents()->item(row)->isHidden())
            titles.append(viewer.contents()->item(row)->text());
    return titles;
}

// The fake dialogs are declared before the viewer, so they are constructed first and destroyed
// last. This lets them catch any message the viewer shows at any point in its life.
class HelpViewerTest : public ::testing::Test
{
protected:
    FakeDialogs dialogs;
    THelpViewer viewer{SourceHelpFolder()};
};

} // namespace

TEST_F(HelpViewerTest, ShowsThePagesOfTheContentsAndFollowsLinks)
{
    ASSERT_TRUE(viewer.openPage(GuideHomePage()));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("คู่มือการใช้งาน Larderon")));
    // The contents list holds one entry for each guide page.
    EXPECT_EQ(viewer.contents()->count(), GuidePages().size());

    QListWidgetItem *reports = ContentsItem(viewer, QStringLiteral("ระบบรายงาน"));
    ASSERT_NE(reports, nullptr);
    // The current item is set first and then the click signal is emitted, as a real click in a
    // list widget does both.
    viewer.contents()->setCurrentItem(reports);
    emit viewer.contents()->itemClicked(reports);
    EXPECT_EQ(viewer.currentPage(), QStringLiteral("guide/reports.html"));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("Stock Card")));

    // A link is taken relative to the page that holds it: "../HB_Larderon30.html" from guide/.
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("../HB_Larderon30.html")));
    EXPECT_EQ(viewer.currentPage(), QStringLiteral("HB_Larderon30.html"));
    // From the top-level page this link needs no ../ prefix. The contents selection then follows
    // the new page to the backup entry.
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("guide/backup.html")));
    EXPECT_EQ(viewer.currentPage(), QStringLiteral("guide/backup.html"));
    EXPECT_EQ(viewer.contents()->currentItem()->text(), QStringLiteral("สำรอง กู้คืน และซ่อมแซมข้อมูล"));
    // None of these steps may raise a dialog; on failure the shown messages are printed, one per
    // line.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
}

TEST_F(HelpViewerTest, SearchKeepsThePagesThatHoldTheText)
{
    // The search starts on the backup page, which does not hold the search text, so Enter must
    // move to another page.
    ASSERT_TRUE(viewer.openPage(QStringLiteral("guide/backup.html")));
    viewer.searchBox()->setText(QStringLiteral("ระยะกั้นบน"));
    const QStringList found = ShownTitles(viewer);
    EXPECT_TRUE(found.contains(QStringLiteral("สติกเกอร์บาร์โค้ด"))) << found.join(u',').toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("ข้อมูลสถานประกอบการและการตั้งค่า")));
    EXPECT_FALSE(found.contains(QStringLiteral("สำรอง กู้คืน และซ่อมแซมข้อมูล")));
    // The result label counts the entries left visible, so it must agree with the number of shown
    // titles.
    EXPECT_EQ(viewer.searchResult()->text(), QStringLiteral("พบใน %1 หน้า").arg(found.size()));

    // Enter goes on to a page that holds the text when the page shown does not.
    emit viewer.searchBox()->returnPressed();
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("ระยะกั้นบน")));
    EXPECT_TRUE(viewer.browser()->textCursor().hasSelection());

    // A phrase absent from every page hides every entry and switches the label to its not-found
    // text. Clearing the box brings back all entries.
    viewer.searchBox()->setText(QStringLiteral("คำนี้ไม่มีในคู่มือเลย"));
    EXPECT_TRUE(ShownTitles(viewer).isEmpty());
    EXPECT_TRUE(viewer.searchResult()->text().startsWith(QStringLiteral("ไม่พบคำว่า")));
    viewer.searchBox()->clear();
    EXPECT_EQ(ShownTitles(viewer).size(), GuidePages().size());
}

TEST_F(HelpViewerTest, AMissingPageIsNamedAndThePageShownStays)
{
    ASSERT_TRUE(viewer.openPage(GuideHomePage()));
    // openPage reports the failure, the error names the relative path, and the page shown before
    // stays shown.
    EXPECT_FALSE(viewer.openPage(QStringLiteral("guide/gone.html")));
    EXPECT_EQ(dialogs.errors(), QStringList{MissingHelpFileMessage(QStringLiteral("guide/gone.html"))});
    EXPECT_EQ(viewer.currentPage(), GuideHomePage());
    // A link to a missing page, even one with a fragment, follows the same path: a second error
    // naming the file, and no change of page.
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("guide/also-gone.html#part")));
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_TRUE(dialogs.errors().last().contains(QStringLiteral("guide/also-gone.html")));
    EXPECT_EQ(viewer.currentPage(), GuideHomePage());
}

TEST(HelpMenu, OpensTheGuideInOneWindowInsideTheProgram)
{
    // Resets the shared state so that earlier tests leave nothing behind for the main window.
    Shared() = SharedState();
    FakeDialogs dialogs;
    QTemporaryDir working;
    // The main window gets a working folder holding a copy of the help tree, so its help items
    // find their pages there.
    ASSERT_TRUE(CopyFolder(SourceHelpFolder(), working.path()));
    TMAIN main(working.path());
    dialogs.clear(); // the working folder names no data folder: said at start
    // N19 opens a viewer on the home page. The later help items reuse that single viewer rather
    // than opening a second one.
    main.item(QStringLiteral("N19"))->trigger();
    ASSERT_EQ(main.findChildren<THelpViewer *>().size(), 1);
    EXPECT_EQ(main.findChild<THelpViewer *>()->currentPage(), GuideHomePage());
    // After LAN1 and then CannotReadTHAI1, the one viewer shows the page requested last.
    main.item(QStringLiteral("LAN1"))->trigger();
    main.item(QStringLiteral("CannotReadTHAI1"))->trigger();
    ASSERT_EQ(main.findChildren<THelpViewer *>().size(), 1);
    EXPECT_EQ(main.findChild<THelpViewer *>()->currentPage(), QStringLiteral("Thai_Langque/index.html"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
}

TEST(HelpMenu, AGuideMissingFromTheInstallationIsNamedAndTheProgramGoesOn)
{
    // This test runs only where HelpFolderFor finds no guide without a working folder; otherwise
    // the menu would open the installed copy.
    if (!HelpFolderFor(QString(), GuideHomePage()).isEmpty())
        GTEST_SKIP() << "the guide is installed on this machine";
    Shared() = SharedState();
    FakeDialogs dialogs;
    QTemporaryDir working;
    // The working folder is left empty, so neither help item can find its page.
    TMAIN main(working.path());
    dialogs.clear();
    main.item(QStringLiteral("N19"))->trigger();
    main.item(QStringLiteral("LAN1"))->trigger();
    EXPECT_EQ(dialogs.errors(), (QStringList{MissingHelpFileMessage(GuideHomePage()),
                                             MissingHelpFileMessage(QStringLiteral("FAQ_Larderon30.html"))}));
    // A failed open leaves no viewer behind.
    EXPECT_TRUE(main.findChildren<THelpViewer *>().isEmpty());
    // The program goes on: another item of the menu still opens its window.
    main.item(QStringLiteral("About1"))->trigger();
    // About1 adds no error, so the count stays at the two from before.
    EXPECT_EQ(dialogs.errors().size(), 2);
}
