#include "engine/statistics.h"

#include "engine/data_store.h"
#include "engine/server_session.h"
#include "engine/sql_text.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Steps through every row before judging success, so an error raised while rows are fetched is
// caught as well as one from exec; the error text is written only when error is non-null.
bool run(QSqlDatabase db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement)) {
        while (query.next()) {
        }
        if (!query.lastError().isValid())
            return true;
    }
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

bool UpdatePlannerStatistics(QSqlDatabase db, const QStringList &serverTables, QString *error)
{
    if (EngineOf(db) == EngineKind::File)
        return run(db, QStringLiteral("ANALYZE main"), error);
    QList<ServerTable> tables;
    QStringList missing;
    if (!ServerDataTables(db, serverTables, &tables, &missing, error))
        return false;
    QStringList names;
    for (const ServerTable &table : tables)
        names.append(QuotedName(table.name));
    // With no table found nothing is run and the call succeeds; otherwise one ANALYZE names every
    // table found, quoted and joined by commas.
    return names.isEmpty() || RunServerStatement(db, QStringLiteral("ANALYZE ") + names.join(QStringLiteral(", ")), error);
}

bool RefreshPlannerStatisticsOnClose(QSqlDatabase db, QString *error)
{
    // A server connection needs nothing at close, so it reports success at once.
    if (EngineOf(db) == EngineKind::Server)
        return true;
    return run(db, QStringLiteral("PRAGMA optimize"), error);
}
