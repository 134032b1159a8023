#include "engine/server_session.h"

#include "engine/connection.h"

#include <QSqlError>
#include <QSqlQuery>

bool HoldServerSlots(QSqlDatabase db, int slotCount, const ServerConfig &server, QString *error, bool *inUse)
{
    if (inUse)
        *inUse = false;
    for (int slot = 1; slot <= slotCount; ++slot) {
        QSqlQuery take(db);
        take.prepare(QStringLiteral("SELECT pg_try_advisory_lock(:key, :slot)"));
        take.bindValue(QStringLiteral(":key"), kServerLockKey);
        take.bindValue(QStringLiteral(":slot"), slot);
        if (!take.exec() || !take.next()) {
            *error = take.lastError().text();
            return false;
        }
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

bool ServerDataTables(QSqlDatabase db, QStringList *tables, QString *error)
{
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename"))) {
        *error = list.lastError().text();
        return false;
    }
    while (list.next())
        tables->append(list.value(0).toString());
    return true;
}
