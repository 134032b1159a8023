/*
 * Checks the help guide against the program and against its own files: the contents and the pages
 * on disk must agree, every file a page links to must exist, and every picture must be named by
 * some page. Every main-menu caption, every window title the menu opens, every command and every
 * catalogued message must also appear in the pages. The window tests build a TMAIN after resetting
 * Shared(), so the user and rights an earlier test set do not carry over.
 */
#include "guide_support.h"

#include "access/login_rights.h"
#include "app/main_window.h"
#include "cli/command_table.h"
#include "common/shared_state.h"
#include "guide/guide_pages.h"
#include "guide/message_catalogue.h"
#include "temp_data_folder.h"
#include "ui/fake_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Plain text of all pages, one page per line, so a caption or title can be looked for in the whole
// guide with a single contains().
QString AllPagesText()
{
    QString text;
    for (const QString &page : HelpFilesOnDisk())
        text += PlainTextOf(page) + u'\n';
    return text;
}

} // namespace

TEST(GuidePages, TheContentsListsEveryPageAndOnlyPagesThatExist)
{
    QStringList listed;
    for (const GuidePage &page : GuidePages())
        listed.append(page.file);
    // Sorting makes the order of the contents irrelevant; after that the two lists must match name
    // for name, so a page listed twice or a file left out both fail and print the whole
    // difference.
    listed.sort();
    EXPECT_EQ(listed.join(u'\n').toStdString(), HelpFilesOnDisk().join(u'\n').toStdString());
    EXPECT_EQ(GuideHomePage(), QStringLiteral("HB_Larderon30.html")) << "the Help menu's first item opens it";
}

TEST(GuidePages, EveryPictureAndEveryLinkAPageNamesExists)
{
    // src="..." and href="..." naming a file of the guide (web addresses and man: links go to the desktop).
    static const QRegularExpression reference(QStringLiteral("(?:src|href)\\s*=\\s*\"([^\"]*)\""));
    // A target that opens with a lowercase scheme, such as "http:" or "man:", is not looked for on
    // disk.
    static const QRegularExpression scheme(QStringLiteral("^[a-z]+:"));
    QStringList missing;
    int pictures = 0;
    for (const QString &page : HelpFilesOnDisk()) {
        // Targets are resolved against the page's own folder, so guide/x.html naming images/a.png
        // is looked for as guide/images/a.png.
        const QString folder = QFileInfo(QDir(SourceHelpFolder()).filePath(page)).absolutePath();
        const QString html = ReadText(QDir(SourceHelpFolder()).filePath(page));
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            // The fragment is cut off, so "page.html#part" checks page.html, and a bare "#part"
            // becomes empty and is skipped.
            const QString target = it.next().captured(1).section(u'#', 0, 0);
            if (target.isEmpty() || scheme.match(target).hasMatch())
                continue;
            // Counting pictures proves that the pattern found references at all; a pattern that
            // matched nothing would otherwise pass with nothing missing.
            pictures += target.endsWith(QLatin1String(".png")) ? 1 : 0;
            if (!QFileInfo(QDir(folder).filePath(target)).isFile())
                missing.append(page + QStringLiteral(" -> ") + target);
        }
    }
    EXPECT_EQ(missing.join(u'\n').toStdString(), "");
    EXPECT_GE(pictures, 20) << "the guide shows the windows it explains";
}

TEST(GuidePages, EveryPictureInTheFolderIsShownByAPage)
{
    // A picture no page names is a window the guide forgot, or a leftover that swells the package.
    QString html;
    for (const QString &page : HelpFilesOnDisk())
        html += ReadText(QDir(SourceHelpFolder()).filePath(page));
    QStringList unused;
    QDirIterator it(SourceHelpFolder(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        // A picture counts as shown when a page holds "/name\"", its file name after a slash and
        // before a closing quote. A src with no folder before the name does not count, and two
        // pictures with the same file name in different folders count as one.
        if (!html.contains(u'/' + name + u'"'))
            unused.append(name);
    }
    EXPECT_EQ(unused.join(u'\n').toStdString(), "");
}

TEST(GuidePages, EveryItemOfTheMainMenuIsExplainedInAPage)
{
    // Every window the program opens is opened from its main menu: each item's caption must be
    // found in the guide, so a window added to the menu without a page fails here.
    Shared() = SharedState();
    FakeDialogs dialogs;
    QTemporaryDir working;
    // This test only reads the captions of the actions, so TMAIN is built in an empty temporary
    // folder.
    TMAIN main(working.path());
    const QString guide = AllPagesText();
    QStringList unexplained;
    for (QAction *action : main.findChildren<QAction *>()) {
        // Ampersands mark keyboard shortcuts in Qt captions, so "&Backup" is looked for as
        // "Backup".
        const QString caption = action->text().remove(u'&').simplified();
        if (action->objectName().isEmpty() || caption.isEmpty())
            continue;
        if (!guide.contains(caption))
            unexplained.append(action->objectName() + QStringLiteral(" \"") + caption + u'"');
    }
    EXPECT_EQ(unexplained.join(u'\n').toStdString(), "");
}

TEST(GuidePages, EveryWindowTheMenuOpensIsNamedInAPage)
{
    // The administrator on the demo data opens every item of the menu; the title of each window
    // that opens (a preview's before the document it shows) must be named in the guide.
    Shared() = SharedState();
    FakeDialogs dialogs;
    TempDataFolder data(true);
    ASSERT_TRUE(data.ok()) << data.error().toStdString();
    QTemporaryDir working;
    QFile appPath(QDir(working.path()).filePath(QStringLiteral("app_path.txt")));
    ASSERT_TRUE(appPath.open(QIODevice::WriteOnly));
    // The data folder's path goes into app_path.txt in the working folder before TMAIN is built
    // from that folder.
    appPath.write(data.folder().toUtf8());
    appPath.close();
    TMAIN main(working.path());
    main.show();
    Shared().CurrentUserLevel = 1;
    Shared().CurrentUserName = QStringLiteral("admin");
    // Level 1 is set in the shared state and the same level is applied to the menu, because
    // disabled actions are skipped below and a lower level would open fewer windows.
    ApplyLoginRights(main, 1);
    auto *mdi = main.findChild<QMdiArea *>();
    const QString guide = AllPagesText();
    QStringList unnamed;
    int windows = 0;
    for (QAction *action : main.findChildren<QAction *>()) {
        // Submenus only hold further items and disabled actions cannot run; EXIT1 is never
        // triggered.
        if (action->objectName().isEmpty() || action->menu() || !action->isEnabled() || action->objectName() == u"EXIT1")
            continue;
        // New top-level widgets are told apart from old ones by this snapshot; only those that are
        // visible count.
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        action->trigger();
        QApplication::processEvents();
        QList<QWidget *> opened;
        // Every subwindow in the MDI area counts, because the previous round closed them all.
        for (QMdiSubWindow *frame : mdi->subWindowList())
            opened.append(frame->widget());
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (!before.contains(widget) && widget->isVisible())
                opened.append(widget);
        for (QWidget *window : opened) {
            ++windows;
            // Only the part before the first " - " is compared, so "Preview - Invoice 12" is
            // looked up as "Preview".
            const QString title = window->windowTitle().section(QStringLiteral(" - "), 0, 0).simplified();
            if (!guide.contains(title))
                unnamed.append(action->objectName() + QStringLiteral(" \"") + title + u'"');
        }
        // Closing all that this action opened before the next trigger keeps one action's windows
        // from being credited to the next; processEvents lets the closes take effect.
        mdi->closeAllSubWindows();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (!before.contains(widget))
                widget->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(unnamed.join(u'\n').toStdString(), "");
    // At least 30 windows must have opened, so that rights or data that block the menu cannot pass
    // unnoticed.
    EXPECT_GE(windows, 30);
}

TEST(GuidePages, TheCommandLinePageNamesEveryCommand)
{
    const QString page = PlainTextOf(QStringLiteral("guide/command_line.html"));
    QStringList unnamed;
    for (const CommandInfo &command : Commands())
        if (!page.contains(QStringLiteral("larderon ") + command.name + u' '))
            unnamed.append(command.name);
    EXPECT_EQ(unnamed.join(u'\n').toStdString(), "");
}

TEST(MessagesPage, IsTheOneMadeFromTheProgramsMessages)
{
    EXPECT_EQ(ReadText(QDir(SourceHelpFolder()).filePath(QStringLiteral("guide/messages.html"))), MessagesPageHtml())
        << "make it again: larderon-guide-tool messages help/guide/messages.html";
}

TEST(MessagesPage, TheCatalogueHoldsEveryMessageOfTheMessageHeaders)
{
    // The functions declared at the top level of each header (not members, which are indented).
    static const QRegularExpression function(QStringLiteral("^(?:inline )?QString (\\w+)\\("),
                                             QRegularExpression::MultilineOption);
    // A header function is known when its source's prefix plus its name equals a catalogued
    // caption or the source of a message.
    QStringList known = CatalogueCaptions();
    for (const CatalogueMessage &message : MessageCatalogue()) {
        known.append(message.source);
        EXPECT_FALSE(message.text.isEmpty()) << message.source.toStdString();
        EXPECT_FALSE(message.advice.isEmpty()) << message.source.toStdString();
    }
    QStringList left;
    int found = 0;
    for (const CatalogueSource &source : CatalogueSources()) {
        const QString header = ReadText(QStringLiteral(LARDERON_SOURCE_DIR "/") + source.header);
        ASSERT_FALSE(header.isEmpty()) << source.header.toStdString();
        for (auto it = function.globalMatch(header); it.hasNext();) {
            ++found;
            const QString name = source.prefix + it.next().captured(1);
            if (!known.contains(name))
                left.append(name);
        }
    }
    EXPECT_EQ(left.join(u'\n').toStdString(), "") << "give each a meaning and what to do in the message catalogue";
    // At least 60 functions must be found, so that a broken pattern or unread headers cannot pass
    // with nothing left.
    EXPECT_GE(found, 60);
}
