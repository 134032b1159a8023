#include "engine/maintenance.h"

#include "engine/data_store.h"
#include "engine/server_backup.h"
#include "engine/server_maintenance.h"

#include "common/atomic_file.h"
#include "engine/connection.h"
#include "engine/damage_mark.h"
#include "engine/database_fault.h"
#include "engine/server_session.h"
#include "engine/connection_slots.h"
#include "engine/copy_proof.h"
#include "engine/raw_database.h"
#include "engine/salvage.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// How often a backup of the file tries its read again when it met only the writers' locks (each
// try waits up to the busy timeout).
constexpr int kBackupAttempts = 10;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool removeWorkFile(const QString &workFile, QString *error)
{
    for (const QString &name : {workFile, workFile + QStringLiteral("-journal")}) {
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (info.isDir() || !QFile::remove(name))
            return fail(error, QStringLiteral("Cannot remove the old work file '%1'").arg(name));
    }
    return true;
}

// The original's write lock, held from before its copy is taken until the copy is in its place:
// a writer that got past the connection slots (a slots file removed under a running copy of the
// program) waits and then fails, instead of committing into a file about to be replaced.
class WriteHold
{
public:
    ~WriteHold()
    {
        if (m_db)
            m_db->exec(QStringLiteral("ROLLBACK"), nullptr);
    }

    bool take(const QString &path, QString *error)
    {
        auto db = std::make_unique<RawDatabase>(path, RawDatabase::Access::ReadWrite);
        QString failure = db->openError();
        if (!db->isOpen() || !db->exec(QStringLiteral("BEGIN IMMEDIATE"), &failure))
            return fail(error, QStringLiteral("Database file '%1' cannot be locked for maintenance: %2").arg(path, failure));
        m_db = std::move(db);
        return true;
    }

private:
    std::unique_ptr<RawDatabase> m_db;
};

// A database file taken for compaction or repair.
struct MaintainedFile
{
    QString path; // as given
    QString real; // the file a symbolic link leads to: the one that is replaced
    QString work; // real + ".tmp"
    TemporaryFile workFile; // made new and locked by this run, never reached through a link
    ConnectionSlot allSlots;
    WriteHold hold;
    DatabaseFacts facts;
};

// A fresh, empty work file of this run (an old one is removed first): the engine writes its copy
// into it, and it takes the original's place only while it is still this very file.
bool makeWorkFile(MaintainedFile &file, QString *error)
{
    file.workFile.discard();
    return removeWorkFile(file.work, error) && file.workFile.createAt(file.work, error);
}

// Removes the work file of this run after a failure; never one of another run (which holds the
// slots while it works, and whose refusal of this run must not cost it its copy).
void dropWorkFile(MaintainedFile &file)
{
    if (!file.workFile.isOpen())
        return;
    QFile::remove(file.work + QStringLiteral("-journal"));
    file.workFile.discard();
}

bool checkFileExists(const QString &databasePath, QString *error)
{
    if (QFileInfo(databasePath).isFile())
        return true;
    return fail(error, QStringLiteral("Database file '%1' does not exist").arg(databasePath));
}

bool readFacts(const QString &path, DatabaseFacts *facts, QString *error)
{
    RawDatabase source(path, RawDatabase::Access::ReadOnly);
    if (!source.isOpen())
        return fail(error, source.openError());
    QString failure;
    if (!ReadDatabaseFacts(source, QStringLiteral("main"), facts, &failure))
        return fail(error, QStringLiteral("the schema cannot be read: %1").arg(failure));
    return true;
}

// The file exists and is acceptable, no connection is open on it (every slot and the write lock
// are taken), no old work file is in the way, and its schema is known.
bool takeFile(const QString &databasePath, const MaintenanceOptions &options, MaintainedFile &file, QString *error)
{
    file.path = databasePath;
    file.real = FileBehindLinks(databasePath);
    file.work = MaintenanceWorkFile(databasePath);
    return checkFileExists(databasePath, error) && CheckDatabaseFile(file.real, options.checkFile, error)
           && file.allSlots.acquireAll(databasePath, error) && makeWorkFile(file, error)
           && file.hold.take(file.real, error) && readFacts(file.real, &file.facts, error);
}

bool vacuumInto(RawDatabase &db, const QString &target, QString *error)
{
    return db.exec(QStringLiteral("VACUUM INTO :target"), error, {{QStringLiteral("target"), target}});
}

// The quick copy: the engine's own rebuild, then fresh indexes (damaged index pages are copied as
// they are) and sound counters.
bool quickCopy(const MaintainedFile &file, bool reindex, QString *error)
{
    {
        RawDatabase source(file.real, RawDatabase::Access::ReadOnly);
        if (!source.isOpen())
            return fail(error, source.openError());
        if (!vacuumInto(source, file.work, error))
            return false;
    }
    RawDatabase copy(file.work, RawDatabase::Access::ReadWrite);
    if (!copy.isOpen())
        return fail(error, copy.openError());
    return (!reindex || copy.exec(QStringLiteral("REINDEX"), error)) && SetSequences(copy, file.facts, error);
}

// Puts the proven work file in place of the original with one atomic rename. The copy gets the
// permissions, the group and (for the superuser) the owner of the file it replaces, so that every
// user who could write the data before still can; a data.abs that was missing (a restore into a
// folder that lost it) gets the umask's permissions and the folder's group.
bool install(MaintainedFile &file, QString *error)
{
    if (!file.allSlots.stillInPlace())
        return fail(error, QStringLiteral("the connection slot file was removed or replaced meanwhile, so a connection may have been opened"));
    if (!file.workFile.stillInPlace())
        return fail(error, QStringLiteral("the work file '%1' was removed or replaced meanwhile").arg(file.work));
    file.workFile.takeOwnersAndModeOf(file.real);
    if (!file.workFile.sync())
        return fail(error, QStringLiteral("the work file '%1' cannot be flushed to disk").arg(file.work));
    if (std::rename(QFile::encodeName(file.work).constData(), QFile::encodeName(file.real).constData()) != 0)
        return fail(error, QStringLiteral("'%1' cannot be replaced with the rebuilt copy").arg(file.real));
    file.workFile.close();
    SyncFolder(QFileInfo(file.real).absolutePath());
    return true;
}

// A proven file took the place of a damaged one: writes may go on.
bool clearMark(const QString &databasePath, QString *error)
{
    QString failure;
    if (ClearDamageMark(databasePath, &failure))
        return true;
    return fail(error, QStringLiteral("the proven file is in place, but %1: remove it by hand").arg(failure));
}

// The lines of a repair's report that say nothing was wrong.
const QString kNoDamage = QStringLiteral("Integrity check: no damage found");
const QString kIndexesRebuilt = QStringLiteral("Indexes rebuilt");
const QString kFileRebuilt = QStringLiteral("File rebuilt");

// damaged, when asked for: the check found damage, or could not run because of damage (not
// because of a lock, say).
QStringList integrityFindings(const QString &path, bool *sound = nullptr, bool *damaged = nullptr)
{
    if (sound)
        *sound = false;
    if (damaged)
        *damaged = false;
    RawDatabase source(path, RawDatabase::Access::ReadOnly);
    QStringList check;
    QString failure = source.openError();
    if (!source.isOpen() || !source.column(QStringLiteral("PRAGMA integrity_check"), &check, &failure)) {
        if (damaged)
            *damaged = FaultOfText(failure) == DatabaseFault::Damaged;
        return {QStringLiteral("Integrity check could not run: %1").arg(failure)};
    }
    if (damaged)
        *damaged = check != QStringList{QStringLiteral("ok")};
    if (check == QStringList{QStringLiteral("ok")}) {
        if (sound)
            *sound = true;
        return {kNoDamage};
    }
    constexpr qsizetype kShown = 20;
    QStringList findings;
    for (const QString &line : check.mid(0, kShown))
        findings.append(QStringLiteral("Integrity check: %1").arg(line));
    if (check.size() > kShown)
        findings.append(QStringLiteral("Integrity check: %1 more problems").arg(check.size() - kShown));
    return findings;
}

// Copies the bytes of from into the file to (made when missing), which is never reached through a
// link.
bool copyBytes(const QString &from, const QString &to, QString *error)
{
    QFile in(from), out;
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read '%1': %2").arg(from, in.errorString()));
    // The temporary of a backup exists already; the check's private copy is made here.
    if (!OpenToWriteWithoutLinks(to, &out, nullptr))
        return fail(error, QStringLiteral("cannot write '%1'").arg(to));
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return fail(error, QStringLiteral("cannot write '%1': %2").arg(to, out.errorString()));
    }
    if (in.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("cannot read '%1': %2").arg(from, in.errorString()));
    if (!out.flush())
        return fail(error, QStringLiteral("cannot write '%1': %2").arg(to, out.errorString()));
    return true;
}

bool sameBytes(const QString &copy, const QString &original, QString *error)
{
    QFile a(copy), b(original);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return fail(error, QStringLiteral("the copy of '%1' does not read back").arg(original));
    while (!a.atEnd()) {
        if (a.read(1 << 20) != b.read(1 << 20))
            return fail(error, QStringLiteral("the copy of '%1' does not read back").arg(original));
    }
    return true;
}

// The companions of a database file that belong to its contents.
const QStringList kJournalSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal")};

// Keeps the file about to be replaced as before, with a journal it may have (which then belongs to
// the copy): an older file of that name is first renamed after its modification time, so that no
// earlier state is lost.
bool keepReplacedFile(const QString &real, const QString &before, QString *error)
{
    const QFileInfo older(before);
    if (older.exists() || older.isSymLink()) {
        const QString stamp = older.lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = before + u'.' + stamp;
        for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
            aside = before + u'.' + stamp + u'-' + QString::number(n);
        for (const QString &suffix : QStringList{QString()} + kJournalSuffixes) {
            if (QFileInfo::exists(before + suffix) && !RenameWithoutReplacing(before + suffix, aside + suffix, error))
                return false;
        }
    }
    const auto write = [&real](const QString &temporary, QString *failure) { return copyBytes(real, temporary, failure); };
    const auto verify = [&real](const QString &temporary, QString *failure) { return sameBytes(temporary, real, failure); };
    OutputOptions options;
    options.existing = ExistingFile::Keep;
    options.name = OutputName::Own;
    options.accessLike = real;
    if (!WriteFileWhole(before, write, verify, options, error))
        return false;
    for (const QString &suffix : kJournalSuffixes) {
        if (QFileInfo::exists(real + suffix) && !RenameWithoutReplacing(real + suffix, before + suffix, error))
            return false;
    }
    return true;
}

bool restoreFile(const QString &databasePath, const QString &backupFile, RestoreOutcome *outcome,
                 const MaintenanceOptions &options, QString *error)
{
    MaintainedFile file;
    file.path = databasePath;
    file.real = FileBehindLinks(databasePath);
    file.work = MaintenanceWorkFile(databasePath);
    const QString source = FileBehindLinks(backupFile);
    QString failure;
    const auto failed = [&](const QString &reason) {
        dropWorkFile(file);
        return fail(error, QStringLiteral("Restore of '%1' from '%2' failed: %3; the file is left as it was")
                               .arg(databasePath, backupFile, reason));
    };
    if (!QFileInfo(source).isFile())
        return fail(error, QStringLiteral("Backup file '%1' does not exist").arg(backupFile));
    if (source == file.real)
        return failed(QStringLiteral("the backup is the database file itself"));
    if (!CheckDatabaseFile(source, options.checkFile, &failure))
        return failed(failure);
    if (!file.allSlots.acquireAll(databasePath, &failure, &outcome->inUse))
        return fail(error, failure);
    if (!makeWorkFile(file, &failure))
        return failed(failure);
    // The file being replaced may be damaged or no database at all; a database is locked first so
    // that not even a writer past the slots commits into it meanwhile.
    const bool present = QFileInfo(file.real).isFile();
    DatabaseFileHeader header;
    if (present && ReadDatabaseFileHeader(file.real, &header, nullptr) && header.database
        && !file.hold.take(file.real, &failure))
        return failed(failure);
    if (!readFacts(source, &file.facts, &failure))
        return failed(failure);
    {
        RawDatabase backup(source, RawDatabase::Access::ReadOnly);
        if (!backup.isOpen())
            return failed(backup.openError());
        if (!vacuumInto(backup, file.work, &failure))
            return failed(failure);
    }
    const QString before = BeforeRestoreFile(databasePath);
    if (!ProveCopy(file.work, source, file.facts, ProofLevel::Contents, {}, &failure)
        || (present && !keepReplacedFile(file.real, before, &failure)) || !install(file, &failure))
        return failed(failure);
    if (present)
        outcome->keptAs = before;
    if (!clearMark(databasePath, &failure))
        return fail(error, QStringLiteral("Restore of '%1' from '%2': %3").arg(databasePath, backupFile, failure));
    return true;
}

// Whether the file has a journal that a reader must roll back first: a connection that may only
// read then meets "attempt to write a readonly database". A journal of a write still going on is
// no such journal (its writer holds the lock) and reading goes on.
bool JournalToRollBack(const QString &path, bool *left, QString *error)
{
    *left = false;
    if (LeftJournal(path).isEmpty())
        return true;
    RawDatabase probe(path, RawDatabase::Access::ReadOnly);
    if (!probe.isOpen())
        return fail(error, probe.openError());
    QSqlQuery read(probe.db());
    if (read.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return true;
    constexpr int kReadOnly = 8;
    if (PrimaryErrorCode(read) != kReadOnly || LeftJournal(path).isEmpty())
        return fail(error, QStringLiteral("Database file '%1' cannot be read: %2").arg(path, read.lastError().text()));
    *left = true;
    return true;
}

// Rolls the journal left beside path back, the way any connection that may write does when it first
// reads.
bool RollBackJournal(const QString &path, QString *error)
{
    RawDatabase data(path, RawDatabase::Access::ReadWrite);
    QString failure = data.openError();
    if (!data.isOpen() || !data.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"), &failure))
        return fail(error, QStringLiteral("The journal left by an interrupted write on '%1' cannot be rolled back: %2")
                               .arg(path, failure));
    return true;
}

} // namespace

QString MaintenanceWorkFile(const QString &databasePath)
{
    return FileBehindLinks(databasePath) + QStringLiteral(".tmp");
}

bool CompactDatabase(const QString &databasePath, QString *error, const MaintenanceOptions &options)
{
    DataStore store;
    if (!LocateDataStore(databasePath, &store, error))
        return false;
    if (store.kind == EngineKind::Server)
        return CompactServerDatabase(databasePath, store.server, options.serverTables, nullptr, error);
    MaintainedFile file;
    QString failure;
    if (!takeFile(databasePath, options, file, &failure)
        || !quickCopy(file, false, &failure)
        || !ProveCopy(file.work, file.real, file.facts, ProofLevel::Contents, {}, &failure)
        || !install(file, &failure)) {
        dropWorkFile(file);
        return fail(error, QStringLiteral("Compaction of '%1' failed: %2").arg(databasePath, failure));
    }
    if (!clearMark(databasePath, &failure))
        return fail(error, QStringLiteral("Compaction of '%1': %2").arg(databasePath, failure));
    return true;
}

bool RepairDatabase(const QString &databasePath, QString *report, QString *error, const MaintenanceOptions &options)
{
    DataStore store;
    if (!LocateDataStore(databasePath, &store, error))
        return false;
    if (store.kind == EngineKind::Server)
        return RepairServerDatabase(databasePath, store.server, options.serverTables, report, error);
    QStringList findings;
    QString failure;
    MaintainedFile file;
    const auto finish = [&](bool ok, const QString &text) {
        if (report)
            *report = findings.join(QLatin1Char('\n'));
        if (!ok) {
            dropWorkFile(file);
            fail(error, text);
        }
        return ok;
    };
    if (!takeFile(databasePath, options, file, &failure))
        return finish(false, QStringLiteral("Repair of '%1' failed: %2").arg(databasePath, failure));
    findings += integrityFindings(file.real);

    if (quickCopy(file, true, &failure) && ProveCopy(file.work, file.real, file.facts, ProofLevel::Contents, {}, &failure)) {
        findings.append(kIndexesRebuilt);
        if (!install(file, &failure))
            return finish(false, QStringLiteral("Repair of '%1' failed: %2; the file is left as it was").arg(databasePath, failure));
        findings.append(kFileRebuilt);
        if (!clearMark(databasePath, &failure))
            return finish(false, QStringLiteral("Repair of '%1': %2").arg(databasePath, failure));
        return finish(true, {});
    }

    findings.append(QStringLiteral("The file could not be copied in one pass (%1); saving row by row").arg(failure));
    SalvageResult salvage;
    if (!makeWorkFile(file, &failure))
        return finish(false, QStringLiteral("Repair of '%1' failed: %2; the file is left as it was").arg(databasePath, failure));
    if (!SalvageInto(file.real, file.work, file.facts, &salvage, &failure)
        || !ProveCopy(file.work, file.real, file.facts, ProofLevel::Contents, salvage.damagedTables, &failure))
        return finish(false, QStringLiteral("Repair of '%1' failed: %2; the file is left as it was").arg(databasePath, failure));
    findings += salvage.findings;
    findings.append(kIndexesRebuilt);
    if (salvage.lostRows > 0 && !(options.acceptLoss && options.acceptLoss(findings.join(QLatin1Char('\n')))))
        return finish(false, QStringLiteral("Repair of '%1' stopped: %2 rows could not be read; the file is left as it was")
                                 .arg(databasePath, QString::number(salvage.lostRows)));
    if (!install(file, &failure))
        return finish(false, QStringLiteral("Repair of '%1' failed: %2; the file is left as it was").arg(databasePath, failure));
    findings.append(QStringLiteral("File rebuilt row by row"));
    if (!clearMark(databasePath, &failure))
        return finish(false, QStringLiteral("Repair of '%1': %2").arg(databasePath, failure));
    return finish(true, {});
}

bool BackupDatabase(const QString &databasePath, const QString &targetPath, QString *error, const MaintenanceOptions &options)
{
    const QString real = FileBehindLinks(databasePath);
    DatabaseFacts facts;
    QString failure;
    if (!checkFileExists(databasePath, &failure) || !CheckDatabaseFile(real, options.checkFile, &failure))
        return fail(error, failure);
    const auto copyOnce = [&](const QString &temporary, QString *stepError) {
        // Read-write, so that a journal left by a crashed writer is rolled back as on any open.
        RawDatabase source(real, RawDatabase::Access::ReadWrite);
        if (!source.isOpen())
            return fail(stepError, source.openError());
        QString schemaError;
        if (!ReadDatabaseFacts(source, QStringLiteral("main"), &facts, &schemaError))
            return fail(stepError, QStringLiteral("the schema cannot be read: %1").arg(schemaError));
        return vacuumInto(source, temporary, stepError);
    };
    const auto write = [&](const QString &temporary, QString *stepError) {
        // A reader of the file waits for the writers in turn; on a busy shop's file it may wait
        // past the busy timeout each time. The copy is only a read: it is tried again for a while.
        for (int attempt = 1;; ++attempt) {
            if (copyOnce(temporary, stepError))
                return true;
            if (attempt == kBackupAttempts || !stepError || FaultOfText(*stepError) != DatabaseFault::Lock
                || !QFile::resize(temporary, 0))
                return false;
        }
    };
    const auto verify = [&](const QString &temporary, QString *stepError) {
        return ProveCopy(temporary, real, facts, ProofLevel::Structure, {}, stepError);
    };
    OutputOptions output;
    output.existing = ExistingFile::Keep;
    output.name = OutputName::Own;
    output.accessLike = real;
    if (!WriteFileWhole(targetPath, write, verify, output, &failure))
        return fail(error, QStringLiteral("Backup of '%1' failed: %2").arg(databasePath, failure));
    return true;
}

bool RepairFoundNoProblems(const QString &report)
{
    for (const QString &line : report.split(u'\n', Qt::SkipEmptyParts)) {
        const bool serverStep = line.startsWith(QLatin1String("REINDEX TABLE ")) && line.endsWith(QLatin1String(": ok"));
        if (!serverStep && line != kNoDamage && line != kIndexesRebuilt && line != kFileRebuilt)
            return false;
    }
    return true;
}

bool BackupData(const QString &databasePath, const QString &targetPath, QString *error, const MaintenanceOptions &options)
{
    DataStore store;
    if (!LocateDataStore(databasePath, &store, error))
        return false;
    if (store.kind == EngineKind::Server)
        return BackupServerDatabase(store.server, options.serverTables, targetPath, error, DataAccessFile(databasePath));
    return BackupDatabase(databasePath, targetPath, error, options);
}

bool BackupSuffix(const QString &databasePath, QString *suffix, QString *error)
{
    DataStore store;
    if (!LocateDataStore(databasePath, &store, error))
        return false;
    *suffix = store.kind == EngineKind::Server ? QStringLiteral(".pgdump") : QStringLiteral(".abs");
    return true;
}

QString BeforeRestoreFile(const QString &databasePath)
{
    return FileBehindLinks(databasePath) + QStringLiteral(".before-restore");
}

bool RestoreData(const QString &databasePath, const QString &backupFile, RestoreOutcome *outcome, QString *error,
                 const MaintenanceOptions &options)
{
    *outcome = {};
    DataStore store;
    if (!LocateDataStore(databasePath, &store, error))
        return false;
    if (store.kind == EngineKind::Server)
        return RestoreServerDatabase(databasePath, store.server, backupFile,
                                     {options.checkServerBackup, options.saveServerData, options.serverTables}, outcome,
                                     error);
    return restoreFile(databasePath, backupFile, outcome, options, error);
}

bool CheckData(const QString &databasePath, int maxConnections, QStringList *findings, bool *sound, QString *error,
               const MaintenanceOptions &options)
{
    findings->clear();
    *sound = false;
    DataStore store;
    if (!LocateDataStore(databasePath, &store, error))
        return false;
    if (store.kind == EngineKind::Server)
        return CheckServerDatabase(databasePath, store.server, options.serverTables, maxConnections, findings, sound,
                                   error, options.checkData);
    const QString real = FileBehindLinks(databasePath);
    if (!checkFileExists(databasePath, error) || !CheckDatabaseFile(real, options.checkFile, error))
        return false;
    ConnectionSlot slot;
    QString withoutSlot;
    if (!TakeConnectionSlot(slot, databasePath, maxConnections, error, &withoutSlot))
        return false;
    if (!withoutSlot.isEmpty())
        findings->append(QStringLiteral("The data folder cannot be written: checked without a connection slot (%1)").arg(withoutSlot));

    // The file as the program would read it: with the journal of an interrupted write rolled back.
    std::optional<QTemporaryDir> copyFolder;
    QString checked = real;
    bool leftJournal = false;
    if (!JournalToRollBack(real, &leftJournal, error))
        return false;
    if (leftJournal) {
        if (DataFileWritable(databasePath)) {
            if (!RollBackJournal(real, error))
                return false;
            findings->append(QStringLiteral("A journal left by an interrupted write was rolled back first, as the program does "
                                            "whenever it opens the data"));
        } else {
            copyFolder.emplace();
            checked = copyFolder->filePath(QFileInfo(real).fileName());
            QString failure = copyFolder->errorString();
            if (!copyFolder->isValid() || !copyBytes(real, checked, &failure)
                || !copyBytes(LeftJournal(databasePath), checked + QStringLiteral("-journal"), &failure)
                || !RollBackJournal(checked, &failure))
                return fail(error, QStringLiteral("A journal left by an interrupted write cannot be rolled back in a data folder "
                                                  "that cannot be written, nor on a copy: %1")
                                       .arg(failure));
            findings->append(QStringLiteral("A journal left by an interrupted write was rolled back on a copy for this check: the "
                                            "data folder cannot be written (the program rolls it back when it opens the data "
                                            "where it can write)"));
        }
    }

    bool intact = false, damaged = false;
    const QStringList integrity = integrityFindings(checked, &intact, &damaged);
    *findings += integrity;
    QString what;
    if (damaged) {
        QString failure;
        if (!MarkDamaged(databasePath, integrity.value(0), &failure))
            findings->append(QStringLiteral("The damage could not be marked beside the data (%1)").arg(failure));
    } else if (intact && DamageMarked(databasePath, &what)) {
        findings->append(QStringLiteral("Marked as damaged (%1): nothing is written until a repair removes the mark").arg(what));
        intact = false;
    }
    *sound = intact;
    if (options.checkData) {
        RawDatabase data(checked, RawDatabase::Access::ReadOnly);
        if (!data.isOpen())
            return fail(error, data.openError());
        if (!options.checkData(data.db(), findings, sound, error))
            return false;
    }
    return true;
}
