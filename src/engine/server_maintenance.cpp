#include "engine/server_maintenance.h"

#include "engine/connection.h"
#include "engine/server_session.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>

namespace {

constexpr int kSlots = 5;

// Opens a session holding every slot, runs work on it, and reports.
bool WithWholeDatabase(const QString &databasePath, const ServerConfig &server,
                       const std::function<bool(QSqlDatabase, QStringList *, QString *)> &work, QStringList *report,
                       QString *error)
{
    const std::unique_ptr<Connection> connection = Connection::openServer({databasePath, kSlots, true}, server, error);
    if (!connection)
        return false;
    QSqlDatabase db = connection->database();
    if (!HoldServerSlots(db, kSlots, server, error))
        return false;
    return work(db, report, error);
}

// Runs "<command> <table>" for each table of the data (table names come from the server's own
// catalogue; names cannot be bound).
bool ForEachTable(QSqlDatabase db, const QString &command, QStringList *report, QString *error)
{
    QStringList tables;
    if (!ServerDataTables(db, &tables, error))
        return false;
    for (const QString &table : tables) {
        QSqlQuery step(db);
        if (!step.exec(QStringLiteral("%1 \"%2\"").arg(command, table))) {
            *error = QStringLiteral("%1 %2: %3").arg(command, table, step.lastError().text());
            return false;
        }
        report->append(QStringLiteral("%1 %2: ok").arg(command, table));
    }
    return true;
}

bool Run(const QString &databasePath, const ServerConfig &server, const QString &command, QString *report,
         QString *error)
{
    QStringList lines;
    const bool ok = WithWholeDatabase(
        databasePath, server,
        [&](QSqlDatabase db, QStringList *steps, QString *failure) { return ForEachTable(db, command, steps, failure); },
        &lines, error);
    if (report)
        *report = lines.join(u'\n');
    return ok;
}

} // namespace

bool CompactServerDatabase(const QString &databasePath, const ServerConfig &server, QString *report, QString *error)
{
    return Run(databasePath, server, QStringLiteral("VACUUM (ANALYZE)"), report, error);
}

bool RepairServerDatabase(const QString &databasePath, const ServerConfig &server, QString *report, QString *error)
{
    return Run(databasePath, server, QStringLiteral("REINDEX TABLE"), report, error);
}

namespace {

// The names of a query's single column, in order.
bool Names(QSqlDatabase db, const QString &sql, QStringList *names, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        names->append(query.value(0).toString());
    return true;
}

} // namespace

bool CheckServerDatabase(const QString &databasePath, const ServerConfig &server, int maxConnections,
                         QStringList *findings, bool *sound, QString *error)
{
    *sound = false;
    const std::unique_ptr<Connection> connection =
        Connection::openServer({databasePath, maxConnections, true}, server, error);
    if (!connection)
        return false;
    QSqlDatabase db = connection->database();
    QStringList tables;
    if (!ServerDataTables(db, &tables, error))
        return false;
    bool problems = false;
    for (const QString &table : tables) {
        // Every column of every row as text: the whole row is read, not only an index.
        QSqlQuery read(db);
        if (!read.exec(QStringLiteral("SELECT count(*), sum(length(t::text)) FROM \"%1\" t").arg(table)) || !read.next()) {
            findings->append(QStringLiteral("Table %1 cannot be read: %2").arg(table, read.lastError().text()));
            problems = true;
            continue;
        }
        findings->append(QStringLiteral("Table %1: %2 rows read").arg(table, read.value(0).toString()));
    }
    QStringList invalid;
    if (!Names(db,
               QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                              "JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = current_schema() AND NOT i.indisvalid ORDER BY c.relname"),
               &invalid, error))
        return false;
    for (const QString &index : invalid)
        findings->append(QStringLiteral("Index %1 is not valid").arg(index));
    problems = problems || !invalid.isEmpty();

    QStringList amcheck;
    if (!Names(db, QStringLiteral("SELECT extname FROM pg_extension WHERE extname = 'amcheck'"), &amcheck, error))
        return false;
    if (!amcheck.isEmpty()) {
        QStringList indexes;
        if (!Names(db,
                   QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                  "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_am a ON a.oid = c.relam "
                                  "WHERE n.nspname = current_schema() AND a.amname = 'btree' AND i.indisvalid "
                                  "ORDER BY c.relname"),
                   &indexes, error))
            return false;
        for (const QString &index : indexes) {
            QSqlQuery check(db);
            check.prepare(QStringLiteral("SELECT bt_index_check(CAST(:index AS regclass))"));
            check.bindValue(QStringLiteral(":index"), QStringLiteral("\"%1\"").arg(index));
            if (!check.exec()) {
                findings->append(QStringLiteral("Index %1 is damaged: %2").arg(index, check.lastError().text()));
                problems = true;
            }
        }
        findings->append(QStringLiteral("Indexes checked with amcheck: %1").arg(indexes.size()));
    }
    *sound = !problems;
    return true;
}
