// The data-folder window: which shared value changes when, the test of a folder, and app_path.txt.
#include "admin/database_choice.h"
#include "admin/database_tools.h"
#include "admin/ref_database.h"
#include "admin_fixture.h"
#include "common/shared_state.h"
#include "db/data_version.h"
#include "db/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Each test gets a TRef_Database window over the fixture's working folder, shown before the test
// body runs.
class RefDatabaseTest : public AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        window = std::make_unique<TRef_Database>(workingFolder());
        window->show(); // first activation reads app_path.txt
    }

    // Replaces the whole box text as if typed; a trailing line break stands for Enter and is not
    // part of the folder.
    void type(const QString &text) { window->folderBox()->setPlainText(text); }

    std::unique_ptr<TRef_Database> window;
};

TEST_F(RefDatabaseTest, FirstActivationShowsTheFolderAndSetsBothValues)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Talvora_Database"));
    EXPECT_EQ(window->size(), QSize(457, 273));
    // folder.folder() ends in a separator, so DatabasePath is that text with data.abs added.
    EXPECT_EQ(window->folderBox()->toPlainText(), folder.folder());
    EXPECT_EQ(Shared().DataFolder, folder.folder());
    EXPECT_EQ(Shared().DatabasePath, folder.folder() + QStringLiteral("data.abs"));
    EXPECT_TRUE(window->resultLine()->isHidden());
}

TEST_F(RefDatabaseTest, SaveWithoutTestChangesDataFolderButNotDatabasePath)
{
    const QString elsewhere = QStringLiteral("/srv/shop-data/");
    type(elsewhere);
    // Save writes the folder to app_path.txt and DataFolder and closes the window; DatabasePath
    // keeps the old folder.
    window->saveButton()->click();
    EXPECT_EQ(Shared().DataFolder, elsewhere);
    EXPECT_EQ(Shared().DatabasePath, folder.folder() + QStringLiteral("data.abs"));
    EXPECT_EQ(appPathText(), elsewhere);
    EXPECT_FALSE(window->isVisible()) << "saving closes the window";
}

TEST_F(RefDatabaseTest, DefaultThenSaveStoresTheHomeFolderAndSetsBothValues)
{
    const QString home = QDir::homePath() + QStringLiteral("/Larderon30/");
    // Default puts ~/Larderon30/ in the box and sets DatabasePath at once, while DataFolder waits
    // for Save.
    window->defaultButton()->click();
    EXPECT_EQ(window->folderBox()->toPlainText(), home);
    EXPECT_EQ(Shared().DatabasePath, home + QStringLiteral("data.abs"));
    EXPECT_EQ(Shared().DataFolder, folder.folder()) << "the default alone does not change DataFolder";
    window->saveButton()->click();
    EXPECT_EQ(appPathText(), home);
    EXPECT_EQ(Shared().DataFolder, home);
    EXPECT_EQ(Shared().DatabasePath, home + QStringLiteral("data.abs"));
}

TEST_F(RefDatabaseTest, TestShowsWhetherTheSettingsTableGivesARow)
{
    window->testButton()->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(window->resultLine()->isHidden());
    EXPECT_EQ(window->resultLine()->text(), QStringLiteral("ติดต่อได้ ..."));

    // With no rows in the settings table the file still opens, yet the test reports failure in the
    // result line.
    exec(QStringLiteral("DELETE FROM orvexsys"));
    window->testButton()->click();
    EXPECT_EQ(window->resultLine()->text(), QStringLiteral("ติดต่อไม่ได้ ..."));
}

TEST_F(RefDatabaseTest, AFolderWithoutTheSeparatorIsGluedToTheFileName)
{
    QString glued = folder.folder();
    // chop(1) drops the trailing separator, so /tmp/d/ becomes /tmp/d and the path tested is
    // /tmp/ddata.abs, which does not exist.
    glued.chop(1);
    type(glued + u'\n'); // Enter in the box adds a line break, which does not count
    window->testButton()->click();
    EXPECT_EQ(Shared().DatabasePath, glued + QStringLiteral("data.abs"));
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(dialogs.errors().first(),
              QStringLiteral("เปิดฐานข้อมูลไม่ได้\n(Database file '%1data.abs' does not exist)").arg(glued));
    EXPECT_TRUE(window->resultLine()->isHidden()) << "the result line is left as it was";
}

TEST_F(RefDatabaseTest, AnEmptyBoxIsNoFolderToTest)
{
    const QString before = Shared().DatabasePath;
    // A lone line break counts as an empty box, so nothing is tested.
    type(QStringLiteral("\n"));
    window->testButton()->click();
    EXPECT_EQ(dialogs.shown(), QStringList{NoFolderTypedText()});
    EXPECT_EQ(Shared().DatabasePath, before) << "never a data.abs of whatever folder the program runs in";
    EXPECT_TRUE(window->resultLine()->isHidden());
}

// The test looks at the data and lets go of them: data of the build before stay as they are, and
// compaction runs while the window is still open.
TEST_F(RefDatabaseTest, TheTestNeitherChangesNorHoldsTheData)
{
    QString error;
    // Data are turned back to the previous schema version, so any upgrade done by the test would
    // show in the checks below.
    ASSERT_TRUE(MakePreviousDataVersion(folder, &error)) << error.toStdString();
    const auto version = [this] {
        const auto connection = Connection::open({folder.databasePath(), 5, true}, nullptr);
        int value = -1;
        QString ignored;
        EXPECT_TRUE(connection && ReadDataVersion(connection->database(), &value, &ignored));
        return value;
    };
    const auto bytes = [this] {
        QFile file(folder.databasePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();

    window->testButton()->click();
    EXPECT_EQ(dialogs.shown(), QStringList());
    EXPECT_EQ(window->resultLine()->text(), QStringLiteral("ติดต่อได้ ..."));
    // The stored version is still kSchemaVersion - 1 and no upgrade backup exists, so the test
    // upgraded nothing.
    EXPECT_EQ(version(), kSchemaVersion - 1);
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(QFileInfo::exists(UpgradeBackupPath(folder.databasePath(), kSchemaVersion - 1)));

    // Compaction succeeding while the window is open shows the test kept no connection to the
    // data.
    ASSERT_TRUE(CompactData(folder.databasePath(), &error)) << error.toStdString();
}

TEST_F(RefDatabaseTest, AFolderThatCannotBeSavedChangesNothing)
{
    // app_path.txt cannot be replaced when a folder has taken its name.
    const QString appPath = QDir(workingFolder()).filePath(QStringLiteral("app_path.txt"));
    // A folder named app_path.txt takes the file's place, so Save fails, DataFolder keeps its
    // value and the window stays open.
    ASSERT_TRUE(QFile::remove(appPath));
    ASSERT_TRUE(QDir().mkdir(appPath));
    type(QStringLiteral("/srv/elsewhere/"));
    window->saveButton()->click();
    EXPECT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(Shared().DataFolder, folder.folder());
    EXPECT_TRUE(window->isVisible());
}

} // namespace
