#pragma once

#include "engine/server_config.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// The maintenance of a data folder's data on a server, with the file's rule that nothing else is
// connected while it runs (it holds every connection slot): compaction is the server's
// VACUUM (ANALYZE), repair its REINDEX of each of the program's tables. programTables are the
// names the schema defines: other tables in the same schema (another program's, or one made by
// someone who may create tables there) are never touched. report gets one line per step.
bool CompactServerDatabase(const QString &databasePath, const ServerConfig &server, const QStringList &programTables,
                           QString *report, QString *error);
bool RepairServerDatabase(const QString &databasePath, const ServerConfig &server, const QStringList &programTables,
                          QString *report, QString *error);

// Reads every row of each of the program's tables through and finds their indexes that are not
// valid (and, where the database has the amcheck extension, checks each of their B-tree indexes
// with it), through one connection of maxConnections. A program table the server lacks is a
// problem. Then checkData, when given, on the same connection. findings: one line per table and per
// problem.
bool CheckServerDatabase(const QString &databasePath, const ServerConfig &server, const QStringList &programTables,
                         int maxConnections, QStringList *findings, bool *sound, QString *error,
                         const std::function<bool(QSqlDatabase, QStringList *, bool *, QString *)> &checkData = {});
