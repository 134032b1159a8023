/*
 * Opens a private SQLite connection under a name unique within the process, with the shared busy
 * timeout and, when asked, read-only access, and wraps the Qt statement calls that maintenance
 * needs. The destructor closes the connection and removes its name. The free functions reduce a
 * failed query's native code to SQLite's primary result code and tell damage from other failures.
 */
#include "engine/raw_database.h"

#include "engine/connection.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace {

// Atomic, so connections opened on different threads at once never get the same name.
QAtomicInteger<quint64> s_counter;

} // namespace

RawDatabase::RawDatabase(const QString &path, Access access)
    : m_name(QStringLiteral("larderon-maintenance-%1").arg(++s_counter))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (access == Access::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    m_open = db.open();
    if (!m_open)
        m_error = db.lastError().text();
}

RawDatabase::~RawDatabase()
{
    {
        // The handle lives in its own scope so that it is released before removeDatabase;
        // otherwise Qt reports the connection as still in use.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase RawDatabase::db() const
{
    return QSqlDatabase::database(m_name, false);
}

bool RawDatabase::exec(const QString &sql, QString *error, const QVariantMap &values)
{
    QSqlQuery query(db());
    bool ok = query.prepare(sql);
    for (auto it = values.cbegin(); ok && it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    ok = ok && query.exec();
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

bool RawDatabase::column(const QString &sql, QStringList *values, QString *error)
{
    values->clear();
    QSqlQuery query(db());
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    while (query.next())
        values->append(query.value(0).toString());
    // A step that fails partway, such as on a damaged page, is reported rather than passing a
    // shortened list off as complete.
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

QVariant RawDatabase::scalar(const QString &sql, QString *error, const QVariantMap &values)
{
    QSqlQuery query(db());
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (auto it = values.cbegin(); ok && it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (ok && query.exec() && query.next())
        return query.value(0).isNull() ? QVariant(0) : query.value(0);
    if (error)
        *error = query.lastError().isValid() ? query.lastError().text() : QStringLiteral("no result");
    return {};
}

int PrimaryErrorCode(const QSqlQuery &query)
{
    // Extended codes keep the primary code in the low byte: 267 & 0xff gives 11 (SQLITE_CORRUPT).
    return query.lastError().nativeErrorCode().toInt() & 0xff;
}

bool IsDamageError(int code)
{
    constexpr int kCorrupt = 11, kNotADatabase = 26;
    return code == kCorrupt || code == kNotADatabase;
}
