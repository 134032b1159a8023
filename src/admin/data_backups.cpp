#include "admin/data_backups.h"

#include "admin/database_tools.h"
#include "audit/audit_trail.h"

#include "common/atomic_file.h"
#include "common/dates.h"
#include "db/data_connection.h"
#include "db/data_version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kNamePrefix = QStringLiteral("larderon-");
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString BackupName(const QDateTime &taken, int sequence, const QString &suffix)
{
    return kNamePrefix + taken.toString(kStampFormat) + (sequence > 1 ? QStringLiteral("-%1").arg(sequence) : QString())
           + suffix;
}

bool ReadBackupName(const QString &fileName, const QString &suffix, BackupFile *backup)
{
    const QRegularExpression pattern(u'^' + QRegularExpression::escape(kNamePrefix) + QStringLiteral("(\\d{8}-\\d{6})(?:-(\\d+))?")
                                     + QRegularExpression::escape(suffix) + u'$');
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return false;
    backup->taken = QDateTime::fromString(match.captured(1), kStampFormat);
    backup->sequence = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    return backup->taken.isValid() && backup->sequence >= 1;
}

// Removes the backups beyond the newest kBackupsKept, never keep.
void ApplyKeepRule(const QString &databasePath, const QString &folder, const QString &keep, BackupOutcome *outcome)
{
    QList<BackupFile> backups;
    QString error;
    if (!ListBackups(databasePath, folder, &backups, &error)) {
        outcome->notRemoved.append(error);
        return;
    }
    const QString kept = QFileInfo(keep).absoluteFilePath();
    for (qsizetype i = kBackupsKept; i < backups.size(); ++i) {
        const QString &path = backups.at(i).path;
        if (!keep.isEmpty() && QFileInfo(path).absoluteFilePath() == kept)
            continue;
        QFile file(path);
        if (file.remove())
            outcome->removed.append(path);
        else
            outcome->notRemoved.append(QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
}

// The folder's own backup folder, "backup/" beside the data.
bool isOwnBackupFolder(const QString &databasePath, const QString &folder)
{
    const auto clean = [](const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    return clean(folder) == clean(BackupFolder(databasePath));
}

// The folder's own backup folder is made without following a link planted under its name (anyone
// who may write the data folder could point it anywhere); a folder the user names is taken as it is.
bool makeBackupFolder(const QString &databasePath, const QString &folder, QString *error)
{
    if (isOwnBackupFolder(databasePath, folder)) {
        bool made = false;
        return MakeOwnFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), &made, error);
    }
    if (QDir().mkpath(folder))
        return true;
    *error = QStringLiteral("Cannot make the backup folder '%1'").arg(folder);
    return false;
}

} // namespace

QString BackupFolder(const QString &databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("backup")) + u'/';
}

bool ListBackups(const QString &databasePath, const QString &folder, QList<BackupFile> *backups, QString *error)
{
    backups->clear();
    QString suffix;
    if (!BackupSuffix(databasePath, &suffix, error))
        return false;
    if (isOwnBackupFolder(databasePath, folder) && QFileInfo(QDir::cleanPath(folder)).isSymLink()) {
        *error = LinkRefusal(QDir::cleanPath(folder));
        return false;
    }
    const QDir dir(folder);
    // A symbolic link named like a backup is no backup of this folder: it is never listed (and so
    // never removed by the keep rule, nor offered for a restore).
    for (const QFileInfo &info : dir.entryInfoList({kNamePrefix + u'*' + suffix}, QDir::Files | QDir::NoSymLinks)) {
        BackupFile backup;
        if (!ReadBackupName(info.fileName(), suffix, &backup))
            continue;
        backup.path = info.absoluteFilePath();
        backup.size = info.size();
        backups->append(backup);
    }
    std::sort(backups->begin(), backups->end(), [](const BackupFile &a, const BackupFile &b) {
        return a.taken != b.taken ? a.taken > b.taken : a.sequence > b.sequence;
    });
    return true;
}

namespace {

bool makeBackup(const QString &databasePath, const QString &folder, BackupOutcome *outcome, QString *error,
                const QString &keep)
{
    *outcome = {};
    QString suffix;
    if (!BackupSuffix(databasePath, &suffix, error))
        return false;
    if (!makeBackupFolder(databasePath, folder, error))
        return false;
    // What runs of a backup that were killed left behind (and no live run still holds).
    RemoveLeftovers(folder, TemporariesOf(kNamePrefix + u'*' + suffix));
    const QDateTime taken = QDateTime::currentDateTime();
    const QDir dir(folder);
    // The first free name of this second; a name taken meanwhile by another run moves on to the next.
    constexpr int kNamesPerSecond = 100;
    for (int sequence = 1; outcome->file.path.isEmpty(); ++sequence) {
        if (sequence > kNamesPerSecond) {
            *error = QStringLiteral("No free backup name in '%1' for %2").arg(folder, taken.toString(kStampFormat));
            return false;
        }
        const QString target = dir.absoluteFilePath(BackupName(taken, sequence, suffix));
        const auto nameInUse = [&target] { return QFileInfo::exists(target) || QFileInfo(target).isSymLink(); };
        if (nameInUse())
            continue;
        if (BackupData(databasePath, target, error, DataMaintenanceOptions()))
            outcome->file = {target, QDateTime::fromString(taken.toString(kStampFormat), kStampFormat), sequence,
                             QFileInfo(target).size()};
        else if (!nameInUse())
            return false;
    }
    ApplyKeepRule(databasePath, folder, keep, outcome);
    return true;
}

} // namespace

bool MakeBackup(const QString &databasePath, const QString &folder, BackupOutcome *outcome, QString *error,
                const QString &keep)
{
    if (!makeBackup(databasePath, folder, outcome, error, keep))
        return false;
    // A backup is taken while others keep working: one that their writes keep from being recorded
    // is still a backup, and the message tells that it is missing from the trail.
    QString failure;
    if (!RecordDataEvent(databasePath, AuditAction::Backup, {{QStringLiteral("FILE"), outcome->file.path}}, &failure))
        outcome->notRecorded = failure;
    return true;
}

bool RestoreBackup(const QString &databasePath, const QString &backupFile, RestoreOutcome *outcome, QString *error)
{
    MaintenanceOptions options = DataMaintenanceOptions();
    options.checkServerBackup = ServerBackupVersionCheck();
    // On a server: a backup of what is about to be replaced, which the keep rule leaves the
    // backup being restored.
    options.saveServerData = [&](QString *savedAs, QString *failure) {
        BackupOutcome saved;
        // Recorded with the restore: no connection may open while the restore holds the data.
        if (!makeBackup(databasePath, BackupFolder(databasePath), &saved, failure, backupFile))
            return false;
        *savedAs = saved.file.path;
        return true;
    };
    // The restore records itself after the chain of the data it brought back.
    return RestoreData(databasePath, backupFile, outcome, error, options)
           && RecordDataEvent(databasePath, AuditAction::Restore,
                              {{QStringLiteral("FILE"), backupFile}, {QStringLiteral("KEPT_AS"), outcome->keptAs}}, error);
}

QString SizeText(qint64 bytes)
{
    const QLocale english(QLocale::English);
    const QString exact = QStringLiteral("%1 ไบต์").arg(english.toString(bytes));
    if (bytes < 1024)
        return exact;
    const char *units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    for (; value >= 1024 && unit < 3; ++unit)
        value /= 1024;
    return QStringLiteral("%1 %2 (%3)").arg(english.toString(value, 'f', 1), QLatin1String(units[unit]), exact);
}

QString BackupDateText(const BackupFile &backup)
{
    return DateToText(backup.taken.date());
}

QString BackupTimeText(const BackupFile &backup)
{
    return backup.taken.time().toString(QStringLiteral("HH:mm:ss"));
}

QString BackupDoneText(const BackupOutcome &outcome)
{
    QString text = QStringLiteral("สำรองข้อมูลเรียบร้อยแล้ว\nไฟล์ %1\nขนาด %2")
                       .arg(QDir::toNativeSeparators(outcome.file.path), SizeText(outcome.file.size));
    if (!outcome.removed.isEmpty())
        text += QStringLiteral("\nลบข้อมูลสำรองเก่า %1 ไฟล์ (เก็บไว้ %2 ชุดล่าสุด)").arg(outcome.removed.size()).arg(kBackupsKept);
    if (!outcome.notRemoved.isEmpty())
        text += QStringLiteral("\nลบข้อมูลสำรองเก่าไม่ได้: %1").arg(outcome.notRemoved.join(QStringLiteral("; ")));
    if (!outcome.notRecorded.isEmpty())
        text += QStringLiteral("\nบันทึกการสำรองข้อมูลในประวัติการแก้ไขข้อมูลไม่ได้ (%1)").arg(outcome.notRecorded);
    return text;
}

QString BackupFailedText()
{
    return QStringLiteral("สำรองข้อมูลไม่ได้");
}

QString RestoreQuestion(const BackupFile &backup)
{
    return QStringLiteral("กู้คืนข้อมูลที่สำรองไว้เมื่อวันที่ %1 เวลา %2 (%3) ?\n"
                          "ข้อมูลปัจจุบันทั้งหมดจะถูกแทนที่ด้วยข้อมูลชุดนี้ (ข้อมูลปัจจุบันจะถูกเก็บไว้ก่อน)")
        .arg(BackupDateText(backup), BackupTimeText(backup), SizeText(backup.size));
}

QString RestoreDoneText(const RestoreOutcome &outcome)
{
    QString text = QStringLiteral("กู้คืนข้อมูลเรียบร้อยแล้ว");
    if (!outcome.keptAs.isEmpty())
        text += QStringLiteral("\nข้อมูลก่อนกู้คืนเก็บไว้ที่ %1").arg(QDir::toNativeSeparators(outcome.keptAs));
    return text;
}

QString RestoreFailedText(const RestoreOutcome &outcome)
{
    if (outcome.inUse)
        return QStringLiteral("กู้คืนข้อมูลไม่ได้ เพราะมีหน้าต่างอื่นหรือเครื่องอื่นใช้ฐานข้อมูลอยู่ "
                              "กรุณาปิดทุกหน้าต่างและโปรแกรมบนเครื่องอื่นก่อน แล้วลองอีกครั้ง");
    return QStringLiteral("กู้คืนข้อมูลไม่ได้ ข้อมูลเดิมยังอยู่ครบ");
}

QString NoBackupChosenText()
{
    return QStringLiteral("กรุณาเลือกข้อมูลสำรองที่ต้องการกู้คืน");
}
