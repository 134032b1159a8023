#pragma once

#include "engine/maintenance.h"
#include "engine/server_config.h"

#include <QString>
#include <QStringList>

#include <functional>

// Backups of a data folder's data on a server, through PostgreSQL's own client programs (pg_dump,
// pg_restore, psql; Debian package postgresql-client). They reach the server the way the program's
// connections do: the settings of server.ini go to them as libpq environment variables, and the
// password stays where libpq finds it (~/.pgpass, PGPASSFILE, PGPASSWORD), never on a command line.

// Writes a consistent copy of the program's tables (programTables: the names the schema defines, in
// the schema the server's search path gives) in pg_dump's custom format to targetPath, which must
// not exist, while other connections keep working (pg_dump reads one snapshot). Other tables of the
// schema are not the program's and stay out. The copy is made under a temporary name and renamed
// to targetPath only once CheckServerBackup accepts it. With accessLike (the folder's server.ini)
// the new file is no more open than that file.
bool BackupServerDatabase(const ServerConfig &server, const QStringList &programTables, const QString &targetPath,
                          QString *error, const QString &accessLike = {});

// The backup reads back whole (every entry, every table's data) and holds table data. False with
// the reason for a file that is no such backup, or is cut short or damaged.
bool CheckServerBackup(const QString &backupFile, QString *error);

// The rows of one table in a backup, each as pg_dump writes it (COPY text, columns separated by
// tabs); empty when the backup holds no such table.
bool ReadServerBackupRows(const QString &backupFile, const QString &table, QStringList *rows, QString *error);

struct ServerRestoreSteps
{
    // Run on the backup before anything is held or replaced (the data layer checks its version).
    std::function<bool(const QString &backupFile, QString *error)> checkBackup;
    // Writes a backup of the data about to be replaced, while nothing else is connected, and says
    // where. Required: without it nothing is restored.
    std::function<bool(QString *savedAs, QString *error)> saveCurrent;
    // The program's own tables (the names the schema defines): the ones dropped and made again.
    QStringList programTables;
};

// Gives the database back the contents of backupFile while nothing else is connected (every slot
// a window may take is held): first the backup is checked, then saveCurrent keeps what is there,
// then the program's tables are dropped and the backup's tables, rows, keys and counters are
// made again, all in one transaction, so that a failure leaves the database as it was. outcome
// says where saveCurrent kept the data, or that another connection was open.
bool RestoreServerDatabase(const QString &databasePath, const ServerConfig &server, const QString &backupFile,
                           const ServerRestoreSteps &steps, RestoreOutcome *outcome, QString *error);
