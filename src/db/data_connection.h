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

// Opens a window's connection to the data file from the shared settings and makes sure the file
// carries this program's tables (upgrading a file of an earlier build). A file of another program
// or of a newer build is refused before it is opened. Data that cannot be written is opened to be
// read as it is. nullptr with the error text on failure.
std::unique_ptr<Connection> OpenDataConnection(QString *error);
std::unique_ptr<Connection> OpenDataConnection(const ConnectionSettings &settings, QString *error);
