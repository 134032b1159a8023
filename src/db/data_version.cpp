#include "db/data_version.h"

#include "db/schema.h"
#include "engine/data_store.h"
#include "engine/server_backup.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Takes the first column of the first row; a failed statement and one that returns no rows both
// fail with the query's last error text.
bool Scalar(QSqlDatabase db, const QString &sql, QVariant *value, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next()) {
        *error = query.lastError().text();
        return false;
    }
    *value = query.value(0);
    return true;
}

} // namespace

bool ReadDataVersion(QSqlDatabase db, int *version, QString *error)
{
    QVariant value;
    if (EngineOf(db) == EngineKind::File) {
        if (!Scalar(db, QStringLiteral("PRAGMA user_version"), &value, error))
            return false;
    } else {
        if (!Scalar(db, QStringLiteral("SELECT to_regclass('larderon_schema') IS NOT NULL"), &value, error))
            return false;
        if (!value.toBool()) {
            *version = 0; // a database without the table holds no data of this program
            return true;
        }
        if (!Scalar(db, QStringLiteral("SELECT max(version) FROM larderon_schema"), &value, error))
            return false;
    }
    *version = value.toInt();
    return true;
}

bool AcceptDataVersion(int version, const QString &where, QString *error)
{
    DatabaseFileHeader header;
    header.path = where;
    header.database = true;
    header.userVersion = version;
    return CheckDataFileHeader(header, error);
}

std::function<bool(const QString &, QString *)> ServerBackupVersionCheck()
{
    return [](const QString &backupFile, QString *error) {
        QStringList rows;
        if (!ReadServerBackupRows(backupFile, QStringLiteral("larderon_schema"), &rows, error))
            return false;
        // A backup with no larderon_schema rows counts as version 0, judged like any data that
        // carries no version.
        return AcceptDataVersion(rows.isEmpty() ? 0 : rows.first().toInt(), backupFile, error);
    };
}
