#pragma once

#include "engine/maintenance.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Backups of a data folder's data, kept in the folder's "backup/" (or a folder the caller names):
// one file per backup, named by the local date and time it was taken,
// "larderon-yyyyMMdd-HHmmss.abs" for a copy of the file and "...pgdump" for a server's archive
// (a second backup within the same second gets "-2", "-3" ... before the ending). A backup counts
// only once it is checked; then the newest kBackupsKept of the folder are kept and older ones
// removed. Files of other names are never touched. Nothing here shows a dialog. A backup is no more
// open than the data file (its group, and none of the permissions the data file lacks). The
// folder's own "backup/" is never a symbolic link (one planted there is refused), and a link named
// like a backup is no backup; the temporaries that killed backups left are removed by the next one.

inline constexpr int kBackupsKept = 30;

struct BackupFile
{
    QString path;
    QDateTime taken; // local date and time, from the name
    int sequence = 1; // the backups of one second, in order
    qint64 size = 0;
};

// "<data folder>/backup/" for the databasePath "<data folder>/data.abs".
QString BackupFolder(const QString &databasePath);

// The backups of the data of databasePath (of its engine's kind) in folder, newest first; none
// when the folder does not exist.
bool ListBackups(const QString &databasePath, const QString &folder, QList<BackupFile> *backups, QString *error);

struct BackupOutcome
{
    BackupFile file;
    QStringList removed;    // older backups removed by the keep rule
    QStringList notRemoved; // older backups that could not be removed, with the reason
    // Why the audit trail could not record the backup (another copy kept the data locked past the
    // wait): the backup stands, and the message says so. Empty when it was recorded.
    QString notRecorded;
};

// Writes a backup of the data of databasePath into folder (made when missing) while others keep
// working, and then applies the keep rule, which never removes keep.
bool MakeBackup(const QString &databasePath, const QString &folder, BackupOutcome *outcome, QString *error,
                const QString &keep = {});

// Restores backupFile (see RestoreData): on the file the replaced data.abs stays as
// data.abs.before-restore, on a server a backup into BackupFolder is taken first.
bool RestoreBackup(const QString &databasePath, const QString &backupFile, RestoreOutcome *outcome, QString *error);

// Texts for the user.
QString SizeText(qint64 bytes);                       // "1.2 MB (1,234,567 ไบต์)"
QString BackupDateText(const BackupFile &backup);     // dd/mm/yyyy, Buddhist era
QString BackupTimeText(const BackupFile &backup);     // hh:mm:ss
QString BackupDoneText(const BackupOutcome &outcome);
QString BackupFailedText();
QString RestoreQuestion(const BackupFile &backup);
QString RestoreDoneText(const RestoreOutcome &outcome);
QString RestoreFailedText(const RestoreOutcome &outcome); // says so when another connection was open
QString NoBackupChosenText();
