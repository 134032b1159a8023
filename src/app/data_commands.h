#pragma once

#include <QString>
#include <QStringList>

// The database tools from scripts, through the same data classes as the tools window:
//   larderon backup DATA_DIR [--to DIR]   a checked backup into DATA_DIR/backup (or DIR), newest 30 kept
//   larderon restore DATA_DIR FILE        the data given back the contents of a backup
//   larderon check DATA_DIR               integrity and data version, nothing changed
//   larderon compact DATA_DIR             compaction (on a server VACUUM (ANALYZE))
//   larderon repair DATA_DIR              repair (on a server REINDEX)
// Each takes the arguments after its name and returns the exit code: 0 done (check: sound), 1
// failed (one line on standard error, Thai with an English gloss), 2 bad usage.
int BackupCommand(const QStringList &arguments);
int RestoreCommand(const QStringList &arguments);
int CheckCommand(const QStringList &arguments);
int CompactCommand(const QStringList &arguments);
int RepairCommand(const QStringList &arguments);
// The user guide as one PDF.
int GuideCommand(const QStringList &arguments);

// For these commands: points the shared state at the data folder dir and says where its data is;
// false after reporting a folder that holds no data.
bool UseCommandDataFolder(const char *command, const QString &dir, QString *databasePath);
