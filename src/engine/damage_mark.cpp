/*
 * Keeps a "damaged" mark as a file beside the data file. NoteDatabaseError and MarkDamaged create
 * it, and MarkDamaged never overwrites an existing mark, so the first finding and its time stay.
 * ClearDamageMark deletes it once a proven file is in place. DamageMarkRefusal wraps
 * kDamageMarkRefusal, which FaultOfText classifies as damage.
 */
#include "engine/damage_mark.h"

#include "common/atomic_file.h"
#include "engine/data_store.h"
#include "engine/database_fault.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

QString DamageMarkFile(const QString &databasePath)
{
    return FileBehindLinks(databasePath) + QStringLiteral(".damaged");
}

bool DamageMarked(const QString &databasePath, QString *what)
{
    QFile mark(DamageMarkFile(databasePath));
    if (!mark.exists())
        return false;
    // A mark that exists but cannot be read still counts as marked; what then gets an empty
    // string.
    if (what)
        *what = mark.open(QIODevice::ReadOnly) ? QString::fromUtf8(mark.readAll()).trimmed() : QString();
    return true;
}

bool MarkDamaged(const QString &databasePath, const QString &what, QString *error)
{
    if (DamageMarked(databasePath))
        return true;
    // The text is "<ISO time> <finding>\n"; simplified() folds any line breaks in the finding, so
    // the mark is one line.
    const QString text = QStringLiteral("%1 %2\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODate), what.simplified());
    return WriteFileWhole(DamageMarkFile(databasePath), text.toUtf8(), error);
}

bool ClearDamageMark(const QString &databasePath, QString *error)
{
    const QString file = DamageMarkFile(databasePath);
    // QFileInfo::exists follows links, so a dangling link named like the mark is checked
    // separately and removed too.
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
        return true;
    QFile mark(file);
    if (mark.remove()) {
        SyncFolder(QFileInfo(file).absolutePath());
        return true;
    }
    if (error)
        *error = QStringLiteral("the damage mark '%1' cannot be removed: %2").arg(file, mark.errorString());
    return false;
}

QString DamageMarkRefusal(const QString &databasePath, const QString &what)
{
    return QStringLiteral("Database file '%1': %2 (%3); nothing is written until it is repaired")
        .arg(databasePath, QLatin1String(kDamageMarkRefusal), what);
}

void NoteDatabaseError(const QSqlDatabase &db, const QSqlError &error)
{
    // Only damage on the file engine marks; server errors and other faults are ignored.
    if (!error.isValid() || EngineOf(db) != EngineKind::File || FaultOf(error) != DatabaseFault::Damaged)
        return;
    // A failure to write the mark is dropped here on purpose.
    MarkDamaged(db.databaseName(), error.text(), nullptr);
}
