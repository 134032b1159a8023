/*
 * Tests the first-run setup: how the working folder is found from the environment and the current
 * folder, how FirstRunSetup makes a new shop, accepts existing data or a demo, and refuses bad
 * input, and how the TFirstRun window drives the same paths. Each fixture test starts from a reset
 * shared state and a temporary home whose working folder does not exist yet. Success is judged by
 * app_path.txt in the working folder holding exactly the chosen data folder, and refusal by that
 * file being absent. ReadShop opens the resulting data.abs through a connection of its own to
 * check what was written.
 */
#include "firstrun/first_run.h"
#include "firstrun/first_run_window.h"
#include "firstrun/working_folder.h"

#include "db/passwords.h"
#include "test_engine.h"
#include "common/shared_state.h"
#include "db/data_connection.h"
#include "db/data_folder.h"
#include "temp_data_folder.h"
#include "ui/fake_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An unreadable or absent file yields "(missing)" rather than an empty array, so a comparison with
// an expected folder fails and shows why.
QByteArray FileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Sets environment variables for the life of a test and gives back what was there.
class Environment
{
public:
    // Puts back each saved variable: a null saved value means the variable was unset before, so it
    // is unset again. The current folder is restored only if enter was called.
    ~Environment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
        if (!m_currentFolder.isEmpty())
            QDir::setCurrent(m_currentFolder);
    }
    // A null QString unsets the variable, while an empty but non-null one sets it to empty. The
    // working-folder cases rely on this to tell "no LARDERON_HOME" from "an empty LARDERON_HOME".
    void set(const char *name, const QString &value)
    {
        keep(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    // Only the first call records the folder to return to, so several calls still restore the one
    // that was current before the test.
    void enter(const QString &folder)
    {
        if (m_currentFolder.isEmpty())
            m_currentFolder = QDir::currentPath();
        QDir::setCurrent(folder);
    }

private:
    // Only the first value seen for a name is kept, so setting the same variable twice still
    // restores what was there before. An unset variable is stored as a null array, which the
    // destructor reads as "unset".
    void keep(const char *name)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    // Variable name to its value before the test, null where it was unset.
    QHash<QByteArray, QByteArray> m_saved;
    QString m_currentFolder;
};

// What a data folder holds, read through a connection of its own.
struct ShopData
{
    QString businessName;
    // An empty digest, as left when the admin row could not be read, never matches, so a failed
    // read cannot pass for a right password.
    bool adminPasswordIs(const QString &password) const { return !adminDigest.isEmpty() && VerifyPassword(password, adminDigest); }
    QString adminDigest;
    int products = 0;
};

// A failed open is recorded as a test failure but still returns a default ShopData, so the
// caller's checks fail instead of crashing. Each query stands alone: one that fails leaves its
// field at the default.
ShopData ReadShop(const QString &folder)
{
    ShopData shop;
    QString error;
    // The folder must already end with '/', since data.abs is appended directly; at() and the
    // setup's stored folders supply that slash.
    const auto connection = OpenDataConnection(ConnectionSettings{folder + QStringLiteral("data.abs"), 5, true, DataFileCheck()}, &error);
    EXPECT_NE(connection, nullptr) << error.toStdString();
    if (!connection)
        return shop;
    QSqlQuery query(connection->database());
    if (query.exec(QStringLiteral("select OF_NAME from orvexsys")) && query.next())
        shop.businessName = query.value(0).toString();
    if (query.exec(QStringLiteral("select PASSWD from market where USRNAME = 'admin'")) && query.next())
        shop.adminDigest = query.value(0).toString();
    if (query.exec(QStringLiteral("select count(*) from product")) && query.next())
        shop.products = query.value(0).toInt();
    return shop;
}

class FirstRunTest : public ::testing::Test
{
protected:
    // Resetting Shared() keeps state from an earlier test out of this one. The working folder is
    // only named here, not made.
    void SetUp() override
    {
        Shared() = SharedState();
        ASSERT_TRUE(home.isValid());
        // The working folder does not exist yet: the first run makes it.
        working = home.filePath(QStringLiteral("config/larderon"));
    }
    QString appPath() const { return AppPathFileIn(working); }
    // The trailing slash matches the form the setup stores in app_path.txt, so byte-for-byte
    // comparisons hold.
    QString at(const QString &relative) const { return home.filePath(relative) + u'/'; }

    QTemporaryDir home;
    QString working;
    FakeDialogs dialogs;
};

} // namespace

// The cases run in the order of priority. Each gets its own Environment, so its variables and
// current folder are undone before the next case.
TEST(WorkingFolder, IsLarderonHomeThenTheCurrentFolderWithAppPathThenTheUsersConfiguration)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString named = root.filePath(QStringLiteral("named"));
    const QString withFile = root.filePath(QStringLiteral("with-file"));
    const QString without = root.filePath(QStringLiteral("without-file"));
    const QString config = root.filePath(QStringLiteral("config"));
    const QString userHome = root.filePath(QStringLiteral("home"));
    for (const QString &folder : {named, withFile, without, config, userHome})
        ASSERT_TRUE(QDir().mkpath(folder));
    // Only withFile holds app_path.txt, so the current folder counts only in the cases that enter
    // withFile.
    QFile file(AppPathFileIn(withFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // holdsAppPath is whether the found folder already has app_path.txt: false for the named
    // folder even while the current folder has one, because LARDERON_HOME is taken without looking
    // there.
    const struct
    {
        const char *label;
        QString larderonHome, current, xdgConfig;
        QString expected;
        bool holdsAppPath;
    } cases[] = {
        {"LARDERON_HOME first, even without app_path.txt", named, withFile, config, named, false},
        {"then the current folder holding app_path.txt", {}, withFile, config, withFile, true},
        {"an empty LARDERON_HOME counts as none", QStringLiteral(""), withFile, config, withFile, true},
        {"then larderon/ in XDG_CONFIG_HOME", {}, without, config, config + QStringLiteral("/larderon"), false},
        {"by default ~/.config/larderon", {}, without, {}, userHome + QStringLiteral("/.config/larderon"), false},
    };
    // In the last case XDG_CONFIG_HOME is null and so unset, which leaves only HOME to build the
    // default path from.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Environment environment;
        environment.set("HOME", userHome);
        environment.set("LARDERON_HOME", c.larderonHome);
        environment.set("XDG_CONFIG_HOME", c.xdgConfig);
        environment.enter(c.current);
        const WorkingFolder found = FindWorkingFolder();
        EXPECT_EQ(found.path, c.expected);
        EXPECT_EQ(found.holdsAppPath, c.holdsAppPath);
    }
}

// The business name is given with spaces around it and must be stored trimmed. The final listing,
// hidden entries included, checks that only the data folder is left beside it, with no work files.
TEST_F(FirstRunTest, NewShopIsMadeWholeWithItsNameAndPasswordThenNamedInAppPath)
{
    FirstRunSetup setup(working);
    const QString folder = at(QStringLiteral("Larderon/data"));
    ASSERT_TRUE(setup.createShop({folder, QStringLiteral("  ร้านสมใจการค้า "), QStringLiteral("Sh0p-2024"), QStringLiteral("Sh0p-2024")}))
        << setup.message().toStdString();
    EXPECT_EQ(setup.dataFolder(), folder);
    EXPECT_EQ(FileText(appPath()), folder.toUtf8()) << "app_path.txt holds the folder and nothing else";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("data.abs")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("logo.bmp")));
    EXPECT_FALSE(IsDemoDataFolder(folder));
    const ShopData shop = ReadShop(folder);
    EXPECT_EQ(shop.businessName, QStringLiteral("ร้านสมใจการค้า"));
    EXPECT_TRUE(shop.adminPasswordIs(QStringLiteral("Sh0p-2024")));
    // The stored digest must not also match the announced password, so the new shop never keeps
    // it.
    EXPECT_FALSE(shop.adminPasswordIs(QStringLiteral("9806"))) << "the announced password is never live";
    // Nothing of the work is left beside the folder.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("Larderon"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("data")});
}

// With HOME set to the temporary home, "~/shop" must resolve to that home's shop folder. The
// folder already exists but is empty, which is accepted. app_path.txt holds the absolute, slashed
// form.
TEST_F(FirstRunTest, NewShopTakesAnEmptyFolderAndATildeForTheHomeFolder)
{
    Environment environment;
    environment.set("HOME", home.path());
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("shop"))));
    FirstRunSetup setup(working);
    ASSERT_TRUE(setup.createShop({QStringLiteral("~/shop"), QStringLiteral("ร้าน"), QStringLiteral("1234"), QStringLiteral("1234")}))
        << setup.message().toStdString();
    EXPECT_EQ(FileText(appPath()), at(QStringLiteral("shop")).toUtf8());
}

// Every case uses a fresh FirstRunSetup and must fail with a message holding its fragment plus a
// parenthesised gloss. The fresh folder must never be made, even for refusals of the name or
// password that come after the folder passed.
TEST_F(FirstRunTest, NewShopRefusalsWriteNothing)
{
    TempDataFolder existing;
    ASSERT_TRUE(existing.ok()) << existing.error().toStdString();
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("busy"))));
    QFile other(home.filePath(QStringLiteral("busy/notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const QString fresh = at(QStringLiteral("fresh"));
    // The length cases sit one past each limit: 81 characters for a name limit of 80 and 17 for a
    // password limit of 16.
    const struct
    {
        const char *label;
        FirstRunSetup::NewShop shop;
        QString said;
    } cases[] = {
        {"no folder", {QStringLiteral(""), QStringLiteral("ร้าน"), QStringLiteral("1234"), QStringLiteral("1234")}, QStringLiteral("กรุณาระบุโฟลเดอร์ข้อมูล")},
        {"a relative folder", {QStringLiteral("data"), QStringLiteral("ร้าน"), QStringLiteral("1234"), QStringLiteral("1234")}, QStringLiteral("แบบเต็ม")},
        {"a folder holding data", {existing.folder(), QStringLiteral("ร้าน"), QStringLiteral("1234"), QStringLiteral("1234")}, QStringLiteral("มีข้อมูลอยู่แล้ว")},
        {"a folder holding other files", {at(QStringLiteral("busy")), QStringLiteral("ร้าน"), QStringLiteral("1234"), QStringLiteral("1234")}, QStringLiteral("มีไฟล์อื่นอยู่")},
        {"a file", {home.filePath(QStringLiteral("busy/notes.txt")), QStringLiteral("ร้าน"), QStringLiteral("1234"), QStringLiteral("1234")}, QStringLiteral("ไม่ใช่โฟลเดอร์")},
        {"no business name", {fresh, QStringLiteral("   "), QStringLiteral("1234"), QStringLiteral("1234")}, QStringLiteral("กรุณาระบุชื่อร้าน")},
        {"a name wider than the settings take", {fresh, QString(81, u'ก'), QStringLiteral("1234"), QStringLiteral("1234")}, QStringLiteral("ชื่อร้านยาวเกิน 80")},
        {"no password", {fresh, QStringLiteral("ร้าน"), QStringLiteral(""), QStringLiteral("")}, QStringLiteral("กรุณากำหนดรหัสผ่าน")},
        {"passwords that differ", {fresh, QStringLiteral("ร้าน"), QStringLiteral("1234"), QStringLiteral("1235")}, QStringLiteral("รหัสไม่เหมือนกัน")},
        {"the announced password", {fresh, QStringLiteral("ร้าน"), QStringLiteral("9806"), QStringLiteral("9806")}, QStringLiteral("รหัสที่ประกาศไว้")},
        {"a password longer than the login box", {fresh, QStringLiteral("ร้าน"), QString(17, u'x'), QString(17, u'x')}, QStringLiteral("รหัสผ่านยาวเกิน 16")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        FirstRunSetup setup(working);
        EXPECT_FALSE(setup.createShop(c.shop));
        EXPECT_TRUE(setup.message().contains(c.said)) << setup.message().toStdString();
        EXPECT_TRUE(setup.message().contains(u'(')) << "an English gloss follows";
        EXPECT_FALSE(QFile::exists(appPath()));
        EXPECT_FALSE(QFile::exists(fresh)) << "no folder is made for a refused shop";
    }
    // The busy folder still holds only its own file, so a refusal writes nothing into a folder
    // holding other files.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("busy"))).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
}

// The folder is passed without its trailing slash, yet app_path.txt must hold the slashed form, so
// openExisting normalises the path before writing it.
TEST_F(FirstRunTest, ExistingDataIsCheckedBeforeItIsAccepted)
{
    TempDataFolder existing;
    ASSERT_TRUE(existing.ok()) << existing.error().toStdString();
    FirstRunSetup setup(working);
    ASSERT_TRUE(setup.openExisting(existing.folder().chopped(1))) << setup.message().toStdString();
    EXPECT_EQ(FileText(appPath()), existing.folder().toUtf8());
}

TEST_F(FirstRunTest, ExistingDataRefusesFoldersWithoutSoundData)
{
    // Makes a folder under home with the given files and returns its slashed path.
    const auto make = [&](const QString &name, const QList<QPair<QString, QByteArray>> &files) {
        EXPECT_TRUE(QDir().mkpath(home.filePath(name)));
        for (const auto &[file, bytes] : files) {
            QFile out(home.filePath(name + u'/' + file));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        return at(name);
    };
    TempDataFolder sound;
    ASSERT_TRUE(sound.ok());
    // The bytes of a sound database, so the "both" case can fail only because data.abs and
    // server.ini are present together.
    const QByteArray soundFile = FileText(sound.databasePath());
    const struct
    {
        const char *label;
        QString folder;
        QString said;
    } cases[] = {
        {"no such folder", at(QStringLiteral("nowhere")), QStringLiteral("ไม่พบโฟลเดอร์")},
        {"a folder without data", make(QStringLiteral("empty"), {}), QStringLiteral("ไม่พบข้อมูลในโฟลเดอร์")},
        {"a data.abs that is no database", make(QStringLiteral("garbage"), {{QStringLiteral("data.abs"), QByteArray(4096, 'x')}}),
         QStringLiteral("เปิดข้อมูลในโฟลเดอร์")},
        {"both data.abs and server.ini",
         make(QStringLiteral("both"), {{QStringLiteral("data.abs"), soundFile},
                                       {QStringLiteral("server.ini"), "[server]\nhost=localhost\ndbname=x\nuser=y\n"}}),
         QStringLiteral("เปิดข้อมูลในโฟลเดอร์")},
        {"a server that cannot be reached",
         make(QStringLiteral("unreachable"), {{QStringLiteral("server.ini"), "[server]\nhost=/nonexistent-socket-folder\ndbname=x\nuser=y\n"}}),
         QStringLiteral("เปิดข้อมูลในโฟลเดอร์")},
        {"no folder named", QString(), QStringLiteral("กรุณาระบุโฟลเดอร์")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        FirstRunSetup setup(working);
        EXPECT_FALSE(setup.openExisting(c.folder));
        EXPECT_TRUE(setup.message().contains(c.said)) << setup.message().toStdString();
        EXPECT_FALSE(QFile::exists(appPath()));
    }
    // Refusing a folder that does not exist must not create it.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("nowhere")))) << "a refused folder is not made";
}

TEST_F(FirstRunTest, DemoIsMadeMarkedAndUsedAgainButNeverTakenFromRealData)
{
    // The demo folder is expected as a sibling named demo beside the data folder.
    const QString demo = FirstRunSetup::DemoFolderBeside(at(QStringLiteral("Larderon/data")));
    EXPECT_EQ(demo, at(QStringLiteral("Larderon/demo")));
    {
        FirstRunSetup setup(working);
        ASSERT_TRUE(setup.tryDemo(demo)) << setup.message().toStdString();
    }
    EXPECT_EQ(FileText(appPath()), demo.toUtf8());
    EXPECT_TRUE(IsDemoDataFolder(demo));
    EXPECT_GT(ReadShop(demo).products, 0);
    // A later first run (app_path.txt lost) takes the same demo again, as it is.
    QFile::remove(appPath());
    {
        FirstRunSetup setup(working);
        ASSERT_TRUE(setup.tryDemo(demo)) << setup.message().toStdString();
    }
    EXPECT_EQ(FileText(appPath()), demo.toUtf8());

    QFile::remove(appPath());
    TempDataFolder real;
    ASSERT_TRUE(real.ok());
    FirstRunSetup setup(working);
    // A folder with real data is not marked as demo, so tryDemo refuses it and leaves app_path.txt
    // unwritten.
    EXPECT_FALSE(setup.tryDemo(real.folder()));
    EXPECT_TRUE(setup.message().contains(QStringLiteral("ไม่ใช่ข้อมูลตัวอย่าง"))) << setup.message().toStdString();
    EXPECT_FALSE(QFile::exists(appPath()));
}

// Checks the window's defaults first: new shop chosen, the offered folder filled in, and the
// existing-folder box disabled until that choice is made.
TEST_F(FirstRunTest, WindowMakesANewShopAndKeepsWhatWasTypedAfterARefusal)
{
    TFirstRun window(working);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(window.windowTitle(), TFirstRun::caption());
    EXPECT_TRUE(window.newShopChoice()->isChecked());
    EXPECT_EQ(window.newFolderBox()->text(), FirstRunSetup::OfferedDataFolder());
    EXPECT_FALSE(window.existingFolderBox()->isEnabled());

    const QString folder = at(QStringLiteral("Larderon/data"));
    window.newFolderBox()->setText(folder);
    // Enter moves from box to box; it does not press OK.
    window.businessNameBox()->setFocus();
    window.businessNameBox()->setText(QStringLiteral("ร้านทดสอบ"));
    QTest::keyClick(window.businessNameBox(), Qt::Key_Return);
    EXPECT_TRUE(window.passwordBox()->hasFocus());
    QTest::keyClicks(window.passwordBox(), QStringLiteral("secret"));
    QTest::keyClick(window.passwordBox(), Qt::Key_Return);
    QTest::keyClicks(window.passwordAgainBox(), QStringLiteral("secreT"));
    QTest::keyClick(window.passwordAgainBox(), Qt::Key_Return);
    // After the last box, Enter leaves the focus on OK without pressing it, so the window is still
    // open.
    EXPECT_TRUE(window.okButton()->hasFocus());
    EXPECT_TRUE(window.isVisible());

    // The mismatched passwords are refused with exactly one message through the fake dialogs. The
    // window stays open with what was typed kept, and nothing is written.
    window.okButton()->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("รหัสไม่เหมือนกัน")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.businessNameBox()->text(), QStringLiteral("ร้านทดสอบ"));
    EXPECT_FALSE(QFile::exists(appPath()));

    // Correcting only the second password is enough for the same window to accept and write the
    // shop.
    window.passwordAgainBox()->setText(QStringLiteral("secret"));
    window.okButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.dataFolder(), folder);
    EXPECT_EQ(FileText(appPath()), folder.toUtf8());
    EXPECT_TRUE(ReadShop(folder).adminPasswordIs(QStringLiteral("secret")));
}

TEST_F(FirstRunTest, WindowOpensExistingDataChosenInTheFolderPicker)
{
    TempDataFolder existing;
    ASSERT_TRUE(existing.ok()) << existing.error().toStdString();
    TFirstRun window(working);
    QString offeredStart;
    // The injected picker records the folder it is offered to start from and returns the existing
    // folder without its slash. The box must then show the slashed form.
    window.setFolderChooser([&](QWidget *, const QString &start) {
        offeredStart = start;
        return existing.folder().chopped(1);
    });
    window.show();
    window.existingChoice()->click();
    EXPECT_TRUE(window.existingFolderBox()->isEnabled());
    EXPECT_FALSE(window.newFolderBox()->isEnabled());
    window.chooseExistingFolderButton()->click();
    EXPECT_FALSE(offeredStart.isEmpty());
    EXPECT_EQ(window.existingFolderBox()->text(), existing.folder());
    window.okButton()->click();
    // No dialog of any kind may appear when sound existing data is opened.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(FileText(appPath()), existing.folder().toUtf8());
}

TEST_F(FirstRunTest, WindowTriesTheDemoOrIsCancelledWithoutWritingAnything)
{
    {
        TFirstRun window(working);
        window.show();
        window.demoChoice()->click();
        window.cancelButton()->click();
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_FALSE(QFile::exists(appPath()));
    }
    TFirstRun window(working);
    window.show();
    window.demoChoice()->click();
    // A demo folder typed into its box is made there, marked as demo and named in app_path.txt.
    window.demoFolderBox()->setText(at(QStringLiteral("try")));
    window.okButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(IsDemoDataFolder(at(QStringLiteral("try"))));
    EXPECT_EQ(FileText(appPath()), at(QStringLiteral("try")).toUtf8());
}
