#pragma once

#include "engine/database_file.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Maintenance of a data folder's data. On a server (the folder holds server.ini) compaction and
// repair are the server's VACUUM (ANALYZE) and REINDEX of the data's tables, also only while
// nothing else is connected. Maintenance of a whole database file: Compaction and repair need the file to themselves: they
// take every connection slot and the file's write lock first and refuse while any connection is
// open. They write the new file as "<file>.tmp" beside the file a symbolic link leads to (the link
// stays a link), prove the copy against the original (schema, version, every row by key, the
// auto-increment counters, the integrity check) and put it in place with one atomic rename only
// then, after checking that their hold on the slots is still the hold on the file's slots. A
// failure at any step leaves the original file as it was. A proven file in place (compaction,
// repair, restore) removes the file's damage mark (damage_mark.h).

struct MaintenanceOptions
{
    // Run on the file's header before anything opens it: refuses files of other programs or of
    // newer builds (the data layer supplies one).
    DatabaseFileCheck checkFile = {};
    // Repair only: asked, with the repair text, before a copy that lacks rows which could not be
    // read from a damaged file replaces it. Without it such a copy is never put in place.
    std::function<bool(const QString &report)> acceptLoss = {};
    // Restore on a server only: run on the backup before anything is held or replaced (the data
    // layer checks its data version; on the file checkFile does that from the header).
    std::function<bool(const QString &backupFile, QString *error)> checkServerBackup = {};
    // Restore on a server only, and required there: writes a backup of the data about to be
    // replaced, while nothing else is connected, and says where it is.
    std::function<bool(QString *savedAs, QString *error)> saveServerData = {};
    // On a server, required there: the program's own tables (the names the schema defines). Check,
    // compaction, repair, backup and restore work on these and never on other tables of the schema.
    QStringList serverTables = {};
    // Check only: the data layer's own checks (the data version, ...), run on the data as the check
    // sees it (on the file the state it checked, a journal an interrupted write left rolled back).
    // They add findings and clear *sound for a problem; false when they cannot run.
    std::function<bool(QSqlDatabase db, QStringList *findings, bool *sound, QString *error)> checkData = {};
};

struct RestoreOutcome
{
    QString keptAs;     // where the replaced data is kept (empty when there was none)
    bool inUse = false; // refused because another window or another computer is connected
};

// Rebuilds the file without free space.
bool CompactDatabase(const QString &databasePath, QString *error, const MaintenanceOptions &options = {});

// Checks the file and rebuilds it with fresh indexes: first by a quick copy, and whenever that
// copy cannot be proven, row by row from what can still be read. report receives the findings,
// one per line, including every row that could not be read, by table. Returns false (original
// untouched, reason in error) when no proven copy could be made, when the copy could not be
// written in full (a full disk is never taken for damage) or when a loss was not accepted.
bool RepairDatabase(const QString &databasePath, QString *report, QString *error,
                    const MaintenanceOptions &options = {});

// Writes a consistent copy of the file to targetPath, which must not exist and may not name a
// file of a database. Other connections may stay open; the copy reflects the last committed
// state. The copy is made under a temporary name and renamed to targetPath only once it is
// checked, so targetPath is never left half-written.
bool BackupDatabase(const QString &databasePath, const QString &targetPath, QString *error,
                    const MaintenanceOptions &options = {});

// "<file>.tmp" beside the file databasePath leads to: the work file of compaction and repair.
QString MaintenanceWorkFile(const QString &databasePath);

// True when a successful repair's report found nothing wrong (no damage, nothing saved row by row).
bool RepairFoundNoProblems(const QString &report);

// The same for the data of a folder on either engine: BackupDatabase on the file, pg_dump on a
// server (server_backup.h). targetPath must not exist and is written whole, checked, or not at all.
bool BackupData(const QString &databasePath, const QString &targetPath, QString *error,
                const MaintenanceOptions &options = {});

// How the names of the backups of a folder's data end: ".abs" for copies of the file, ".pgdump"
// for the server's archives.
bool BackupSuffix(const QString &databasePath, QString *suffix, QString *error);

// Gives the folder's data back the contents of backupFile, in one step, only while nothing else is
// connected (every connection slot and, on the file, its write lock are held throughout). On the
// file the backup is copied to the work file, proven to hold every row, key and counter of the
// backup, the replaced file is kept as BeforeRestoreFile() (an older one of that name is first
// renamed after its date), and the copy takes the file's place with one rename; a missing data.abs
// is restored too. On a server options.saveServerData keeps the data first (server_backup.h).
// Whatever fails, the data is left as it was.
bool RestoreData(const QString &databasePath, const QString &backupFile, RestoreOutcome *outcome, QString *error,
                 const MaintenanceOptions &options = {});

// "<file>.before-restore" beside the file databasePath leads to.
QString BeforeRestoreFile(const QString &databasePath);

// Checks the folder's data without changing it, through one connection of maxConnections: on the
// file the engine's integrity check, on a server every row of every table read through and every
// index valid (and checked by the amcheck extension where the database has it); then
// options.checkData. findings get one line per step; *sound says whether nothing was found wrong.
// False when the check cannot run.
//
// On the file: a journal left by an interrupted write is rolled back first, as any opening of the
// data does (a finding says so); where the folder cannot be written, it is rolled back on a copy
// of the file made for the check, and the data is left as it is. Damage found marks the file
// (damage_mark.h); a file that carries the mark is not sound until it is repaired. Data on a
// read-only medium is checked without a connection slot.
bool CheckData(const QString &databasePath, int maxConnections, QStringList *findings, bool *sound, QString *error,
               const MaintenanceOptions &options = {});
