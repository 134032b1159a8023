#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// The data version of a database, read without changing anything (opening a window's connection
// upgrades older data; the check and the restore must not): PRAGMA user_version of the file, the
// row of larderon_schema on a server; 0 for data that carries none.
bool ReadDataVersion(QSqlDatabase db, int *version, QString *error);

// Whether this build can open data of version (the rule the file's header is held to): not newer
// than kSchemaVersion, and a version some build of the program wrote. where names the data.
bool AcceptDataVersion(int version, const QString &where, QString *error);

// The test a restore runs on a server backup before it replaces anything: the data version the
// backup's larderon_schema holds must be one this build can open.
std::function<bool(const QString &backupFile, QString *error)> ServerBackupVersionCheck();
