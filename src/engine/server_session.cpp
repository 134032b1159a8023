/*
 * Session helpers shared by the server's maintenance code. HoldServerSlots takes one advisory lock
 * per slot number under kServerLockKey, retrying while a time limit lasts. ServerDataTables
 * resolves the program's table names to oids through bound lookups. RunServerStatement sends a
 * statement only after IsOneStatement accepts it.
 */
#include "engine/server_session.h"

#include "engine/connection.h"
#include "engine/sql_text.h"

#include <QSqlError>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QThread>

bool HoldServerSlots(QSqlDatabase db, int slotCount, const ServerConfig &server, QString *error, bool *inUse)
{
    if (inUse)
        *inUse = false;
    // A slot held by a session whose client has just gone is free once the server has ended it.
    QDeadlineTimer patience(kSlotPatienceMs);
    for (int slot = 1; slot <= slotCount; ++slot) {
        QSqlQuery take(db);
        // pg_try_advisory_lock returns at once: false when another session holds that key and
        // slot.
        take.prepare(QStringLiteral("SELECT pg_try_advisory_lock(:key, :slot)"));
        take.bindValue(QStringLiteral(":key"), kServerLockKey);
        take.bindValue(QStringLiteral(":slot"), slot);
        if (!take.exec() || !take.next()) {
            *error = take.lastError().text();
            return false;
        }
        if (!take.value(0).toBool() && !patience.hasExpired()) {
            QThread::msleep(kSlotRetryMs);
            // Undoes the loop's increment, so the same slot is tried again after the sleep.
            --slot;
            continue;
        }
        // Once patience has run out, the first slot still refused ends the attempt.
        if (!take.value(0).toBool()) {
            if (inUse)
                *inUse = true;
            *error = QStringLiteral("The database %1 is in use: close every window and every other copy of the program "
                                    "that uses it first")
                         .arg(server.describe());
            return false;
        }
    }
    return true;
}

bool ServerDataTables(QSqlDatabase db, const QStringList &programTables, QList<ServerTable> *tables,
                      QStringList *missing, QString *error)
{
    tables->clear();
    missing->clear();
    if (programTables.isEmpty()) {
        *error = QStringLiteral("no table of the program's data is named");
        return false;
    }
    for (const QString &table : programTables) {
        // Lower-cased to match the names as the server folds them; the quoted name passed to
        // to_regclass is then taken exactly as given.
        const QString name = table.toLower();
        QSqlQuery find(db);
        find.prepare(QStringLiteral("SELECT CAST(to_regclass(:name) AS oid)"));
        find.bindValue(QStringLiteral(":name"), QuotedName(name));
        if (!find.exec() || !find.next()) {
            *error = find.lastError().text();
            return false;
        }
        // to_regclass gives NULL instead of an error for a table the search path does not find.
        if (find.value(0).isNull())
            missing->append(name);
        else
            tables->append({name, find.value(0).toLongLong()});
    }
    return true;
}

bool RunServerStatement(QSqlDatabase db, const QString &statement, QString *error)
{
    // Statement texts built with quoted names are checked here, so no caller sends several
    // statements in one text.
    if (!IsOneStatement(statement)) {
        *error = QStringLiteral("refused to send more than one statement: %1").arg(statement);
        return false;
    }
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}
