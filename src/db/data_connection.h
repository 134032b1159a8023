#pragma once

#include "engine/connection.h"
#include "engine/maintenance.h"

#include <memory>

// The connection settings every window uses, taken from the shared run-time state
// (DatabasePath, DbMaxConnections, DbMultiUser) at the moment the window connects. They refuse
// files of other programs and of newer builds before opening them.
ConnectionSettings CurrentConnectionSettings();

// The test of a data file's header that connections and maintenance run before opening it.
DatabaseFileCheck DataFileCheck();

// What maintenance of the program's data is given: that test, and on a server the program's own
// tables (the only ones it works on).
MaintenanceOptions DataMaintenanceOptions();

// Opens a window's connection to the data from the shared settings, for work: it makes sure the
// data carries this program's tables, upgrading data of an earlier build after a backup copy of it
// (see UpgradeBackupPath). Data of another program or of a newer build is refused before it is
// opened. Data that cannot be written is opened to be read as it is. No data path (no data folder
// known) gives NoDataFolderMessage(). nullptr with the error text on failure.
std::unique_ptr<Connection> OpenDataConnection(QString *error);
std::unique_ptr<Connection> OpenDataConnection(const ConnectionSettings &settings, QString *error);

// Opens the data to look at it only: refused as above, but data of an earlier build is left as it
// is (the test of a data folder must not change what it tests).
std::unique_ptr<Connection> OpenDataConnectionAsIs(const ConnectionSettings &settings, QString *error);

// Where the work opening keeps the data of version fromVersion before it upgrades them: beside
// the file ("data.abs.before-upgrade-v2"; on a server the folder's "data.abs.before-upgrade-v2.pgdump"),
// "-2", "-3" ... added when that name is taken.
QString UpgradeBackupPath(const QString &databasePath, int fromVersion);

// The message of a window whose data cannot be opened, the engine's reason in brackets (a reason
// in Thai alone).
QString CannotOpenDataText(const QString &reason);
