// The database tools window: compaction, repair, backup and restore as the user meets them.
#include "admin/data_tools.h"
#include "admin_fixture.h"
#include "common/app_path_file.h"
#include "common/shared_state.h"
#include "test_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace {

class DataToolsTest : public AdminFixture
{
protected:
    void SetUp() override
    {
        // The fixture's own SetUp has to run before the window is built, because the window is
        // made over workingFolder() and the data the fixture prepares there.
        AdminFixture::SetUp();
        window = std::make_unique<Tdata_tools>(workingFolder());
        // Showing the window matters here, since later checks read isVisible() and geometry, which
        // only a shown widget reports as on screen.
        window->show();
    }

    // Compact, Repair, Backup, Restore.
    std::vector<bool> enabled() const
    {
        // The order is fixed as Compact, Repair, Backup, Restore, so kAllEnabled and the literal
        // {false, false, true, true} below mean Compact and Repair off while Backup and Restore
        // stay on.
        return {window->compactButton()->isEnabled(), window->repairButton()->isEnabled(),
                window->backupButton()->isEnabled(), window->restoreButton()->isEnabled()};
    }

    // Reads the name straight from the settings table on a connection of its own, apart from the
    // window, so a match with companyBox shows the window loaded the stored value. EXPECT_TRUE is
    // used because gtest's ASSERT macros cannot be used in a function that returns a value; on
    // failure the variant is invalid and an empty string comes back.
    QString companyName() const
    {
        const auto connection = connect();
        QSqlQuery query(connection->database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT OF_NAME FROM orvexsys")) && query.next());
        return query.value(0).toString();
    }

    std::unique_ptr<Tdata_tools> window;
};

// What enabled() returns when every operation button can be used.
const std::vector<bool> kAllEnabled = {true, true, true, true};

TEST_F(DataToolsTest, RepairWithNoProblemsShowsOnlyFinished)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Data Tools"));
    EXPECT_TRUE(window->companyBox()->text().isEmpty()) << "the name shows once an operation has finished";
    // DatabasePath is cleared first, so the check after the click proves Repair reads it again
    // from app_path.txt instead of keeping the value set when the window opened.
    Shared().DatabasePath.clear();
    window->repairButton()->click();
    // A repair of undamaged data shows exactly one dialog, the completion text, and no findings at
    // all.
    EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("เสร็จแล้ว ...")});
    EXPECT_EQ(Shared().DatabasePath, folder.folder() + QStringLiteral("data.abs")) << "read again from app_path.txt";
    EXPECT_EQ(window->companyBox()->text(), companyName());
    EXPECT_FALSE(window->companyBox()->text().isEmpty());
    EXPECT_EQ(enabled(), kAllEnabled);
}

TEST_F(DataToolsTest, CompactionFinishes)
{
    // Compaction ends like a clean repair: one completion dialog, the name filled in, and all four
    // buttons still enabled.
    window->compactButton()->click();
    EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("เสร็จแล้ว ...")});
    EXPECT_EQ(window->companyBox()->text(), companyName());
    EXPECT_EQ(enabled(), kAllEnabled);
}

TEST_F(DataToolsTest, AFailedCompactionLeavesCompactAndRepairDisabled)
{
    // A second connection held open makes the compaction fail; it is a named local so it stays
    // open until the test ends, which a temporary would not.
    const auto other = connect(); // another window keeps the data open
    window->compactButton()->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The failure text is recorded once as a message and once as an error, so both lists hold the
    // same single entry.
    ASSERT_EQ(dialogs.errors(), dialogs.messages()) << "the text as a message, then in the error box";
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("in use"))) << dialogs.errors().first().toStdString();
    EXPECT_EQ(window->companyBox()->text(), companyName());
    // Only Compact and Repair are turned off by the failure; Backup and Restore stay usable.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true}));

    // They stay disabled after other work, until the window is opened again.
    window->backupButton()->click();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true}));
    // A new window over the same folder starts with Compact enabled again, so the disabled state
    // is held by that one window instance.
    Tdata_tools again(workingFolder());
    EXPECT_TRUE(again.compactButton()->isEnabled());
}

TEST_F(DataToolsTest, AMissingDatabaseIsReportedAndNothingElseHappens)
{
    QTemporaryDir empty;
    // app_path.txt now names an empty temporary folder; the trailing slash is needed because the
    // folder text and data.abs are joined as plain strings.
    writeAppPath(empty.path() + u'/');
    for (QPushButton *button : {window->compactButton(), window->repairButton()}) {
        // Recorded dialogs are cleared for each button, so each pass checks only what that one
        // click showed.
        dialogs.clear();
        button->click();
        // The expected text places the folder in front of /data.abs; for a folder /tmp/x the
        // message names /tmp/x/data.abs.
        EXPECT_EQ(dialogs.shown(),
                  QStringList{QStringLiteral("เปิดฐานข้อมูลไม่ได้\n(Database file '%1/data.abs' does not exist)").arg(empty.path())});
        // A file that is not there is not handled like a failed compaction: every button stays
        // enabled and the company box stays empty.
        EXPECT_EQ(enabled(), kAllEnabled);
        EXPECT_TRUE(window->companyBox()->text().isEmpty());
    }
}

TEST_F(DataToolsTest, TheWindowOpensAtItsSizeWithItsButtonsInOrder)
{
    EXPECT_EQ(window->size(), QSize(473, 191));
    // Compact, Repair and เลิก one under the other, then the company's caption and box; each
    // whole inside the window.
    QList<QWidget *> order = {window->compactButton(), window->repairButton(), window->closeButton(),
                              window->findChild<QWidget *>(QStringLiteral("CompanyCaption")), window->companyBox()};
    // findChild gives null when no child carries that object name; asserting first keeps the loop
    // below from using a null pointer.
    ASSERT_FALSE(order.contains(nullptr));
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_TRUE(window->rect().contains(order[i]->geometry())) << i;
        // Each widget's top must be at or below the previous widget's bottom edge, which checks
        // the top-to-bottom order Compact, Repair, close, caption, box.
        if (i > 0)
            EXPECT_GE(order[i]->y(), order[i - 1]->geometry().bottom()) << i;
    }
    EXPECT_EQ(window->compactButton()->text(), QStringLiteral("Compact"));
    EXPECT_EQ(window->repairButton()->text(), QStringLiteral("Repair"));
    EXPECT_EQ(window->closeButton()->text(), QStringLiteral("เลิก"));
    // The Tab order follows the same order as on screen.
    EXPECT_EQ(window->compactButton()->nextInFocusChain(), window->repairButton());
    EXPECT_EQ(window->repairButton()->nextInFocusChain(), window->closeButton());

    // Backup and restore wait below, shown on demand.
    EXPECT_FALSE(window->backupButton()->isVisible());
    // The backup part button toggles: the first click grows the window from 191 to 431 high and
    // shows backup, restore and the list; the second click shrinks it back.
    window->backupPartButton()->click();
    EXPECT_EQ(window->size(), QSize(473, 431));
    for (QWidget *shown : {static_cast<QWidget *>(window->backupButton()), static_cast<QWidget *>(window->restoreButton()),
                           static_cast<QWidget *>(window->backupList())}) {
        EXPECT_TRUE(shown->isVisible());
        // The bottom-right corner is mapped into window coordinates, because these widgets may sit
        // inside a container whose geometry() is relative to that container.
        EXPECT_TRUE(window->rect().contains(shown->mapTo(window.get(), shown->rect().bottomRight())));
    }
    window->backupPartButton()->click();
    EXPECT_EQ(window->size(), QSize(473, 191));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DataToolsTest, AnUnknownDataFolderOrAnUnlistableBackupFolderIsSaidAtOnce)
{
    // Saved so that each failed lookup below can be shown to leave DatabasePath untouched.
    const QString before = Shared().DatabasePath;
    // Each call clears the recorded dialogs and returns a new shown window, so the errors raised
    // on opening are counted on their own; assigning the result to tools destroys the window
    // before it.
    const auto open = [this] {
        dialogs.clear();
        auto tools = std::make_unique<Tdata_tools>(workingFolder());
        tools->show();
        return tools;
    };

    // No app_path.txt: said when the window opens and at every operation; no data.abs of the
    // folder the program runs in is ever looked at.
    ASSERT_TRUE(QFile::remove(QDir(workingFolder()).filePath(QStringLiteral("app_path.txt"))));
    auto tools = open();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("อ่านไฟล์"))) << dialogs.errors().first().toStdString();
    dialogs.clear();
    tools->compactButton()->click();
    // Compact names app_path.txt in its error and does not fall back on any database path.
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("app_path.txt")));
    EXPECT_EQ(Shared().DatabasePath, before);

    // An app_path.txt that names no folder.
    writeAppPath(QStringLiteral("\n"));
    tools = open();
    EXPECT_EQ(dialogs.errors(), QStringList{NoDataFolderMessage()});
    dialogs.clear();
    tools->repairButton()->click();
    EXPECT_EQ(dialogs.errors(), QStringList{NoDataFolderMessage()});
    EXPECT_EQ(Shared().DatabasePath, before);

    // A folder whose backups cannot be listed: it holds both kinds of data.
    QTemporaryDir both;
    // Empty files are enough, since only their presence in the folder is looked at.
    for (const char *name : {"data.abs", "server.ini"}) {
        QFile file(QDir(both.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    writeAppPath(both.path() + u'/');
    // The listing error appears when the window opens, before any button is pressed.
    tools = open();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("อ่านรายการข้อมูลสำรองไม่ได้\n(")))
        << dialogs.errors().first().toStdString();
}

TEST_F(DataToolsTest, RepairOfADamagedFileShowsTheFindingsTwice)
{
    SKIP_ON_SERVER("the damage is made in the file's bytes");
    // Corrupts the index named product_key inside the database file's bytes.
    DamageIndex(folder.databasePath(), QStringLiteral("product_key"));
    window->repairButton()->click();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(dialogs.messages(), dialogs.errors());
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("Integrity check: "))) << dialogs.errors().first().toStdString();
    EXPECT_FALSE(dialogs.errors().first().contains(QStringLiteral("no damage found")));
    // Repair keeps all 10 product rows of the test data.
    EXPECT_EQ(count(QStringLiteral("product")), 10) << "every product is kept";
    EXPECT_EQ(enabled(), kAllEnabled);
}

TEST_F(DataToolsTest, BackupThenRestoreTheChosenOne)
{
    EXPECT_EQ(window->backupList()->rowCount(), 0);
    window->backupButton()->click();
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    // The success message starts with fixed text and goes on to name the backup file and its size.
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("สำรองข้อมูลเรียบร้อยแล้ว\nไฟล์ ")));
    EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("ขนาด ")));
    ASSERT_EQ(window->backupList()->rowCount(), 1);
    EXPECT_EQ(window->companyBox()->text(), companyName());

    // Every data row is saved before the products are deleted, to be compared once the restore has
    // run.
    const QStringList before = DataRows(connect()->database());
    exec(QStringLiteral("DELETE FROM product"));

    // Without a choice nothing is asked; No changes nothing; Yes restores.
    dialogs.clear();
    window->restoreButton()->click();
    EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("กรุณาเลือกข้อมูลสำรองที่ต้องการกู้คืน")});
    window->backupList()->selectRow(0);
    dialogs.clear();
    // answerYesNo sets the reply to the next yes/no question; with No the products stay deleted.
    dialogs.answerYesNo(false);
    window->restoreButton()->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().first().startsWith(QStringLiteral("กู้คืนข้อมูลที่สำรองไว้เมื่อวันที่ ")));
    EXPECT_EQ(count(QStringLiteral("product")), 0);

    // The row is selected again, so this attempt does not rely on the selection outliving the No
    // reply.
    window->backupList()->selectRow(0);
    dialogs.clear();
    dialogs.answerYesNo(true);
    window->restoreButton()->click();
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("กู้คืนข้อมูลเรียบร้อยแล้ว")));
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(DataRows(connect()->database()), before);
    // On a server a backup is taken before restoring, so the list holds two rows there and one
    // with a local file.
    EXPECT_EQ(window->backupList()->rowCount(), OnServer() ? 2 : 1) << "on a server a backup is taken first";
    EXPECT_EQ(enabled(), kAllEnabled);
}

TEST_F(DataToolsTest, RestoreIsRefusedWhileAnotherWindowIsOpen)
{
    window->backupButton()->click();
    exec(QStringLiteral("DELETE FROM product"));
    // This second open connection is what makes the restore refuse even though the user answers
    // Yes.
    const auto other = connect();
    window->backupList()->selectRow(0);
    dialogs.clear();
    dialogs.answerYesNo(true);
    window->restoreButton()->click();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(
        QStringLiteral("กู้คืนข้อมูลไม่ได้ เพราะมีหน้าต่างอื่นหรือเครื่องอื่นใช้ฐานข้อมูลอยู่")))
        << dialogs.errors().first().toStdString();
    // The refusal changes nothing: the products stay deleted and every button stays enabled.
    EXPECT_EQ(count(QStringLiteral("product")), 0);
    EXPECT_EQ(enabled(), kAllEnabled);
}

} // namespace
