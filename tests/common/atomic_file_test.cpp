/*
 * Checks WriteFileWhole, which creates or replaces a file as a whole, using a fixture that gives
 * each test a fresh temporary folder and helpers to read, write and list its files. Each test sets
 * up files, links, nodes or process limits, then calls WriteFileWhole with plain bytes or with a
 * write step and an optional verify step. It then checks the returned flag, the error text, the
 * target's content and metadata, and that the folder holds no extra entries. Tests that change
 * process-wide state (umask, RLIMIT_FSIZE, the SIGXFSZ handler, Shared().DatabasePath) put it back
 * after the call under test.
 */
#include "common/atomic_file.h"
#include "common/shared_state.h"

#include <gtest/gtest.h>

#include "file_nodes.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <optional>

namespace {

// Each test gets its own QTemporaryDir, and SetUp stops any test whose folder could not be made.
class WholeFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Joins a name to the test folder. A name with a slash, such as real/app_path.txt, needs its
    // subfolder made first with mkpath.
    QString file(const QString &name) const { return dir.filePath(name); }

    // A file that is absent or unreadable reads as the marker (missing), so a comparison then
    // fails visibly instead of matching an empty file.
    static QByteArray read(const QString &name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // Creates or truncates the file. The ASSERT only returns from this helper, so the calling test
    // goes on after a failed open.
    static void put(const QString &name, const QByteArray &content)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Every file of the folder: nothing but what a test made may remain.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name); }

    // Removed together with its contents when the fixture is destroyed, so every test starts with
    // an empty folder.
    QTemporaryDir dir;
};

// A well-behaved write step that succeeds only when all five bytes of hello were written to the
// path it is handed.
const FileStep kWriteHello = [](const QString &path, QString *) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("hello") == 5;
};

// The mode 0640 is set before the write and must still be there after it, so the replacement takes
// over the old permissions.
TEST_F(WholeFile, ReplacesAFileKeepingItsPermissionsAndLeavesNoTemporary)
{
    const QString target = file(QStringLiteral("app_path.txt"));
    put(target, "old text");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    QString error;
    ASSERT_TRUE(WriteFileWhole(target, QByteArray("/data/shop/"), &error)) << error.toStdString();
    EXPECT_EQ(read(target), QByteArray("/data/shop/"));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // Masks off the file-type bits so that only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("app_path.txt")});
}

// Covers both points where a step can fail: a write that stops after writing part of its output,
// and a verify step that rejects a complete write.
TEST_F(WholeFile, AFailedStepLeavesTheOldFileAndNoTemporary)
{
    // Writes half to the path it is handed. The later check that the target still reads old shows
    // that this path is not the target itself.
    const FileStep failingWrite = [](const QString &path, QString *error) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("half");
        *error = QStringLiteral("the writer gave up");
        return false;
    };
    const FileStep failingCheck = [](const QString &, QString *error) {
        *error = QStringLiteral("the check found it short");
        return false;
    };
    const struct
    {
        const char *name;
        FileStep write;
        FileStep verify;
        const char *reason;
    } cases[] = {
        {"write fails", failingWrite, nullptr, "the writer gave up"},
        {"check fails", kWriteHello, failingCheck, "the check found it short"},
    };
    const QString target = file(QStringLiteral("report.pdf"));
    put(target, "old");
    // Both cases use the same target, so the second case also shows that the first left the file
    // as it was.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WriteFileWhole(target, c.write, c.verify, ExistingFile::Replace, &error));
        // Only containment is checked, so the step's reason may be wrapped in other text.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_EQ(read(target), QByteArray("old"));
        EXPECT_EQ(entries(), QStringList{QStringLiteral("report.pdf")});
    }
}

// A full disk, as RLIMIT_FSIZE makes one: the write fails when it is flushed, not silently.
TEST_F(WholeFile, FullDiskIsAFailure)
{
    const QString target = file(QStringLiteral("Report_Product.csv"));
    put(target, "old");
    struct rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, writing past the limit makes the write call fail with an error instead
    // of ending the test process.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // A 4096-byte soft limit against a 100000-byte payload makes the write fail partway. Only the
    // soft limit changes, so setrlimit can restore saved afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The limit and the handler are restored right after this call, so the checks below and later
    // tests write under the usual limit.
    const bool written = WriteFileWhole(target, QByteArray(100000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(target), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Report_Product.csv")});
}

TEST_F(WholeFile, KeepNeverOverwritesNotEvenANameThatAppearsMeanwhile)
{
    const QString target = file(QStringLiteral("backup.abs"));
    // The step creates the target itself before writing its own bytes. Another writer therefore
    // takes the name between the start and the end of the write, and Keep must then fail and leave
    // the other's content.
    const FileStep writeWhileAnotherAppears = [&](const QString &path, QString *error) {
        put(target, "the other's");
        return kWriteHello(path, error);
    };
    QString error;
    EXPECT_FALSE(WriteFileWhole(target, writeWhileAnotherAppears, nullptr, ExistingFile::Keep, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << error.toStdString();
    EXPECT_EQ(read(target), QByteArray("the other's"));
    // A second Keep call against the now-existing name must fail as well, and neither call may
    // leave a temporary file.
    EXPECT_FALSE(WriteFileWhole(target, kWriteHello, nullptr, ExistingFile::Keep, &error));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("backup.abs")});
}

TEST_F(WholeFile, AFileBehindASymbolicLinkIsReplacedAndTheLinkStays)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real")));
    const QString real = file(QStringLiteral("real/app_path.txt"));
    const QString link = file(QStringLiteral("app_path.txt"));
    put(real, "old");
    // Creates app_path.txt as a link to the real file, so the write goes through the link.
    // Afterwards the link must stay a link and the real file must hold the new bytes.
    ASSERT_TRUE(QFile::link(real, link));
    QString error;
    ASSERT_TRUE(WriteFileWhole(link, QByteArray("new"), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read(real), QByteArray("new"));
}

TEST_F(WholeFile, DatabaseFilesAreNeverAnOutput)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shop")));
    const QString database = file(QStringLiteral("shop/data.abs"));
    put(database, "the data");
    // alias.pdf is a link to data.abs, so refusal has to look through links and not only at the
    // name.
    ASSERT_TRUE(QFile::link(database, file(QStringLiteral("alias.pdf"))));
    const QString oddDatabase = file(QStringLiteral("shop/other.db"));
    put(oddDatabase, "other data");
    // Pointing the shared setting at other.db makes the configured database path refused as well,
    // whatever its suffix.
    Shared().DatabasePath = oddDatabase;
    // The names data.abs (in any letter case, in any folder, even where no such file exists) and
    // the configured path are refused, as are those names with the journal, wal, shm, slots, tmp
    // or new suffixes. A further extension such as .pdf or .bak after them is allowed.
    const struct
    {
        const char *name;
        bool refused;
    } cases[] = {
        {"shop/data.abs", true},         {"shop/DATA.ABS", true},           {"data.abs", true},
        {"shop/data.abs-journal", true}, {"shop/data.abs-wal", true},       {"shop/data.abs-shm", true},
        {"shop/data.abs.slots", true},   {"shop/data.abs.tmp", true},       {"shop/data.abs.tmp-journal", true},
        {"shop/data.abs.new", true},     {"shop/data.abs.new-1f2e", true},  {"alias.pdf", true},
        {"shop/other.db", true},         {"shop/other.db-journal", true},   {"shop/data.abs.pdf", false},
        {"shop/data.abs.bak", false},    {"shop/data.pdf", false},          {"shop/other.db.pdf", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = file(QString::fromUtf8(c.name));
        EXPECT_EQ(IsDatabaseFile(target), c.refused);
        // Allowed names are only classified, never written.
        if (!c.refused)
            continue;
        QString error;
        EXPECT_FALSE(WriteFileWhole(target, QByteArray("%PDF-"), &error));
        // The error must equal DatabaseFileRefusal's text exactly, not merely contain it.
        EXPECT_EQ(error, DatabaseFileRefusal(target));
    }
    // Cleared so that the shared setting does not carry over into later tests.
    Shared().DatabasePath.clear();
    EXPECT_EQ(read(database), QByteArray("the data"));
    EXPECT_EQ(read(oddDatabase), QByteArray("other data"));
}

// An existing device or FIFO the user names is written into, never renamed over or removed: the
// null device takes the file, the full device's failure is reported, a FIFO's reader gets exactly
// the bytes (also when the file is made by steps, through a private temporary file), and a link to
// such a node leads to it.
TEST_F(WholeFile, AnExistingDeviceOrFifoIsWrittenIntoAndStaysWhatItWas)
{
    const QByteArray content("%PDF- the whole document");
    const struct
    {
        Node node;
        bool throughLink;
        bool bySteps;
        bool written;
    } cases[] = {
        {Node::Null, false, false, true}, {Node::Full, false, false, false}, {Node::Fifo, false, false, true},
        {Node::Fifo, true, false, true},  {Node::Fifo, false, true, true},   {Node::Full, true, true, false},
    };
    // Numbers the nodes node0, node1 and so on, so each case gets a fresh name.
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(NodeName(c.node)) + (c.throughLink ? " through a link" : "") + (c.bySteps ? " by steps" : ""));
        const QString node = file(QStringLiteral("node%1").arg(made++));
        if (!MakeNode(node, c.node)) {
            // A FIFO needs no special rights, so only device cases may be skipped.
            ASSERT_NE(c.node, Node::Fifo);
            continue; // devices need the superuser
        }
        QString target = node;
        if (c.throughLink) {
            // The link gets a .pdf name and points at the node, so the write reaches the node
            // through a link.
            target = node + QStringLiteral(".pdf");
            ASSERT_TRUE(QFile::link(node, target));
        }
        // The reader is made before the write and queried after it. The expectation below compares
        // everything it received with the content.
        std::optional<FifoReader> reader;
        if (c.node == Node::Fifo)
            reader.emplace(node);
        // Both steps capture content by reference and are used only in the bySteps cases.
        const FileStep write = [&content](const QString &path, QString *error) { return WriteBytes(path, content, error); };
        const FileStep verify = [&content](const QString &path, QString *error) { return HoldsBytes(path, content, error); };
        QString error;
        const bool written = c.bySteps ? WriteFileWhole(target, write, verify, ExistingFile::Replace, &error)
                                       : WriteFileWhole(target, content, &error);
        EXPECT_EQ(written, c.written) << error.toStdString();
        if (!c.written)
            EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();
        if (reader)
            EXPECT_EQ(reader->bytes(), content);
        // The node must still be of its kind after the write, whether or not the write succeeded.
        EXPECT_TRUE(IsNode(node, c.node));
        if (c.throughLink)
            EXPECT_TRUE(QFileInfo(target).isSymLink());
    }
    // Leftover temporaries are recognised by the .part suffix, the form the leftover test below
    // uses.
    for (const QString &name : entries())
        EXPECT_FALSE(name.endsWith(QStringLiteral(".part"))) << name.toStdString();
}

// A name the program chooses in the data folder is never followed or written through: a link
// planted there (to a file of the user running the program, or to nowhere), a FIFO or a device is
// refused, for a replaced file and for a new one alike.
TEST_F(WholeFile, AProgramsOwnNameIsNeverALinkADeviceOrAFifo)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("home")));
    const QString victim = file(QStringLiteral("home/id_private"));
    put(victim, "private key");
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shop")));
    const QString link = file(QStringLiteral("shop/Report_Product.csv"));
    const QString dangling = file(QStringLiteral("shop/Report_In.csv"));
    const QString fifo = file(QStringLiteral("shop/Report_Out.csv"));
    const QString device = file(QStringLiteral("shop/server.ini"));
    ASSERT_TRUE(QFile::link(victim, link));
    // The dangling link points at home/new_file, which does not exist. The check below that it
    // still does not exist shows that no write followed the link to create it.
    ASSERT_TRUE(QFile::link(file(QStringLiteral("home/new_file")), dangling));
    ASSERT_TRUE(MakeNode(fifo, Node::Fifo));
    // Making the null device may fail without superuser rights, in which case the device case is
    // skipped.
    const bool haveDevice = MakeNode(device, Node::Null);
    const struct
    {
        QString target;
        QString refusal;
    } cases[] = {
        {link, LinkRefusal(link)},
        {dangling, LinkRefusal(dangling)},
        {fifo, NotAFileRefusal(fifo)},
        {device, NotAFileRefusal(device)},
    };
    for (const auto &c : cases) {
        if (c.target == device && !haveDevice)
            continue;
        // Both modes are tried. Only Replace has its error text compared; Keep only has to fail.
        for (const ExistingFile existing : {ExistingFile::Replace, ExistingFile::Keep}) {
            SCOPED_TRACE(c.target.toStdString() + (existing == ExistingFile::Keep ? " (new file)" : " (replaced)"));
            OutputOptions options;
            options.existing = existing;
            // OutputName::Own marks the name as one the program chose. This is what makes links
            // and nodes refused here, while the user-named test above writes into them.
            options.name = OutputName::Own;
            QString error;
            EXPECT_FALSE(WriteFileWhole(c.target, QByteArray("exported"), options, &error));
            if (existing == ExistingFile::Replace)
                EXPECT_EQ(error, c.refusal);
        }
    }
    EXPECT_EQ(read(victim), QByteArray("private key"));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("home/new_file"))));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(IsNode(fifo, Node::Fifo));
    // Four entries (three without the device): the link, the dangling link, the FIFO and the
    // device. Any more would be a temporary that was left behind.
    EXPECT_EQ(QDir(file(QStringLiteral("shop"))).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
              haveDevice ? 4 : 3)
        << "no temporary file is left";
}

// A file replaced by a user of a shared folder keeps the permissions and the group (and, replaced
// by the superuser, the owner) it had, so that everyone who could write it before still can.
TEST_F(WholeFile, AReplacedFileKeepsItsModeGroupAndOwner)
{
    const bool superuser = ::geteuid() == 0;
    const struct
    {
        mode_t mode;
        uid_t owner;
        gid_t group;
    } cases[] = {
        {0666, superuser ? 65534u : ::geteuid(), superuser ? 12345u : ::getegid()},
        {0660, superuser ? 65534u : ::geteuid(), ::getegid()},
        {0604, ::geteuid(), ::getegid()},
    };
    // Umask 077 would strip the group and other bits from a freshly created file, so the expected
    // 0666, 0660 and 0604 can only come from the old file's mode being carried over.
    const mode_t oldMask = ::umask(077);
    const QString target = file(QStringLiteral("shared.csv"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode));
        put(target, "old");
        const QByteArray name = QFile::encodeName(target);
        ASSERT_EQ(::chown(name.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        QString error;
        EXPECT_TRUE(WriteFileWhole(target, QByteArray("new"), &error)) << error.toStdString();
        struct stat info = {};
        ASSERT_EQ(::stat(name.constData(), &info), 0);
        // Masking with 07777 keeps the setuid, setgid and sticky bits in the comparison.
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_gid, c.group);
    }
    ::umask(oldMask);
}

// A new copy of the data (a backup, an export) is no more open than the data file: it takes the
// data file's group, and lacks what the data file lacks, whatever the umask would give.
TEST_F(WholeFile, ANewFileIsNoMoreOpenThanTheDataItHolds)
{
    const QString data = file(QStringLiteral("data.abs.model"));
    put(data, "the data");
    const bool superuser = ::geteuid() == 0;
    const struct
    {
        mode_t data;
        gid_t group;
        mode_t umask;
        mode_t expected;
    } cases[] = {
        {0600, ::getegid(), 022, 0600},
        {0640, ::getegid(), 022, 0640},
        {0664, ::getegid(), 002, 0664},
        {0666, ::getegid(), 022, 0644},
        {0644, ::getegid(), 077, 0600},
        // A group the writer may not give away keeps the group's bits off.
        {0660, superuser ? 12345u : ::getegid(), 002, 0660},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.data) + " under umask " + std::to_string(c.umask));
        // uid_t(-1) leaves the owner as it is and changes only the group.
        ASSERT_EQ(::chown(QFile::encodeName(data).constData(), uid_t(-1), c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), c.data), 0);
        // Each case gets a new name, because Keep refuses a target that exists.
        const QString target = file(QStringLiteral("backup-%1.abs").arg(n++));
        OutputOptions options;
        options.existing = ExistingFile::Keep;
        // accessLike names the file whose mode and group the new file must not be more open than.
        options.accessLike = data;
        // The umask is changed only around the call and restored before the ASSERT below can end
        // the test.
        const mode_t oldMask = ::umask(c.umask);
        QString error;
        const bool written = WriteFileWhole(target, QByteArray("copy"), options, &error);
        ::umask(oldMask);
        ASSERT_TRUE(written) << error.toStdString();
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
        EXPECT_EQ(info.st_gid, c.group);
    }
}

// A write killed half-way leaves its temporary file; the next write of the same name removes it,
// but never the temporary that a live writer holds, nor files of other names.
TEST_F(WholeFile, LeftoversOfKilledWritesGoButALiveWritersTemporaryStays)
{
    const QString target = file(QStringLiteral("Report_Out.csv"));
    // The stale files carry the target's name, a dot, six characters and .part. The others differ
    // in base name, in having seven characters, or in being locked, and all three must survive.
    const QStringList stale = {QStringLiteral("Report_Out.csv.aB3dE9.part"), QStringLiteral("Report_Out.csv.000000.part")};
    const QStringList others = {QStringLiteral("Report_In.csv.q1w2e3.part"), QStringLiteral("Report_Out.csv.longer1.part"),
                                QStringLiteral("Report_Out.csv.Zz9yX8.part")};
    for (const QString &name : stale + others)
        put(file(name), "half");
    // A writer in another process holds its temporary (the lock belongs to the open file).
    const int held = ::open(QFile::encodeName(file(others.last())).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // The exclusive flock belongs to this open file and is held until the close below.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // While a write runs, its own temporary is locked too: a cleaner leaves it.
    bool ownTemporaryStayed = false;
    // The step runs a cleanup of the target's temporaries while the write is in progress, and
    // records whether its own temporary survived.
    const FileStep write = [&](const QString &path, QString *error) {
        RemoveLeftovers(dir.path(), TemporariesOf(QStringLiteral("Report_Out.csv")));
        ownTemporaryStayed = QFileInfo::exists(path);
        return WriteBytes(path, "new", error);
    };
    QString error;
    ASSERT_TRUE(WriteFileWhole(target, write, nullptr, ExistingFile::Replace, &error)) << error.toStdString();
    EXPECT_TRUE(ownTemporaryStayed);
    ::close(held);
    QStringList expected = others;
    expected.append(QStringLiteral("Report_Out.csv"));
    expected.sort();
    // Only the three others and the new target remain: both stale files are gone and the write's
    // own temporary is not left behind.
    EXPECT_EQ(entries(), expected);
}

} // namespace
