/*
 * Runs maintenance over the program's own tables on a server. Compaction and repair go through
 * Run. WithWholeDatabase opens a connection and takes all kSlots advisory-lock slots, so no other
 * window can connect. ForEachTable then sends one VACUUM (ANALYZE) or REINDEX TABLE per table the
 * server holds, with one report line per table. CheckServerDatabase takes no slots. It reads every
 * row of each table, lists invalid indexes, and checks valid B-tree indexes with amcheck when that
 * extension is installed. It then passes the same connection to the optional checkData.
 */
#include "engine/server_maintenance.h"

#include "engine/connection.h"
#include "engine/server_session.h"
#include "engine/sql_text.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>

namespace {

// Passed both to openServer and to HoldServerSlots for compaction and repair.
constexpr int kSlots = 5;

// Opens a session holding every slot, runs work on it, and reports.
bool WithWholeDatabase(const QString &databasePath, const ServerConfig &server,
                       const std::function<bool(QSqlDatabase, QStringList *, QString *)> &work, QStringList *report,
                       QString *error)
{
    // The connection lives only for this call, so work runs to its end before it is released.
    const std::unique_ptr<Connection> connection = Connection::openServer({databasePath, kSlots, true}, server, error);
    if (!connection)
        return false;
    QSqlDatabase db = connection->database();
    // On failure some slots may stay taken until the session ends (see HoldServerSlots).
    if (!HoldServerSlots(db, kSlots, server, error))
        return false;
    return work(db, report, error);
}

// Runs "<command> <table>" for each of the program's tables the server holds (names cannot be
// bound: each goes in quoted, one statement per text).
bool ForEachTable(QSqlDatabase db, const QStringList &programTables, const QString &command, QStringList *report,
                  QString *error)
{
    QList<ServerTable> tables;
    QStringList missing;
    // A table the server lacks is not an error here: it only gets a "not in the database" line
    // after the others.
    if (!ServerDataTables(db, programTables, &tables, &missing, error))
        return false;
    for (const ServerTable &table : tables) {
        QString failure;
        // The first failing statement stops the loop. Earlier tables stay processed and keep their
        // report lines, while later ones get none.
        if (!RunServerStatement(db, QStringLiteral("%1 %2").arg(command, QuotedName(table.name)), &failure)) {
            *error = QStringLiteral("%1 %2: %3").arg(command, table.name, failure);
            return false;
        }
        report->append(QStringLiteral("%1 %2: ok").arg(command, table.name));
    }
    for (const QString &table : missing)
        report->append(QStringLiteral("%1 %2: not in the database").arg(command, table));
    return true;
}

// lines are joined into *report even when a step failed, so a caller sees how far it got; report
// may be null.
bool Run(const QString &databasePath, const ServerConfig &server, const QStringList &programTables,
         const QString &command, QString *report, QString *error)
{
    QStringList lines;
    const bool ok = WithWholeDatabase(
        databasePath, server,
        [&](QSqlDatabase db, QStringList *steps, QString *failure) {
            return ForEachTable(db, programTables, command, steps, failure);
        },
        &lines, error);
    if (report)
        *report = lines.join(u'\n');
    return ok;
}

// The indexes of one table, by name and oid (the oid goes to amcheck bound, never as text).
bool TableIndexes(QSqlDatabase db, const ServerTable &table, bool validOnly, QList<ServerTable> *indexes,
                  QString *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT c.relname, CAST(c.oid AS bigint), i.indisvalid, a.amname FROM pg_index i "
                                 "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_am a ON a.oid = c.relam "
                                 "WHERE i.indrelid = CAST(:table AS oid) ORDER BY c.relname"));
    query.bindValue(QStringLiteral(":table"), table.oid);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        const bool valid = query.value(2).toBool();
        if (validOnly ? (valid && query.value(3).toString() == u"btree") : !valid)
            indexes->append({query.value(0).toString(), query.value(1).toLongLong()});
    }
    // After the loop, this catches an error raised while rows were being fetched, not only at
    // exec.
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

bool CompactServerDatabase(const QString &databasePath, const ServerConfig &server, const QStringList &programTables,
                           QString *report, QString *error)
{
    return Run(databasePath, server, programTables, QStringLiteral("VACUUM (ANALYZE)"), report, error);
}

bool RepairServerDatabase(const QString &databasePath, const ServerConfig &server, const QStringList &programTables,
                          QString *report, QString *error)
{
    return Run(databasePath, server, programTables, QStringLiteral("REINDEX TABLE"), report, error);
}

bool CheckServerDatabase(const QString &databasePath, const ServerConfig &server, const QStringList &programTables,
                         int maxConnections, QStringList *findings, bool *sound, QString *error,
                         const std::function<bool(QSqlDatabase, QStringList *, bool *, QString *)> &checkData)
{
    *sound = false;
    const std::unique_ptr<Connection> connection =
        Connection::openServer({databasePath, maxConnections, true}, server, error);
    if (!connection)
        return false;
    QSqlDatabase db = connection->database();
    QList<ServerTable> tables;
    QStringList missing;
    if (!ServerDataTables(db, programTables, &tables, &missing, error))
        return false;
    // A missing program table counts as a problem, not as an error.
    bool problems = !missing.isEmpty();
    for (const QString &table : missing)
        findings->append(QStringLiteral("Table %1 is missing").arg(table));
    for (const ServerTable &table : tables) {
        // Every column of every row as text: the whole row is read, not only an index.
        QSqlQuery read(db);
        // t::text renders the whole row, so summing its length makes the server read every column
        // of every row. Only the row count is reported.
        const QString statement = QStringLiteral("SELECT count(*), sum(length(t::text)) FROM %1 t").arg(QuotedName(table.name));
        if (!IsOneStatement(statement) || !read.exec(statement) || !read.next()) {
            findings->append(QStringLiteral("Table %1 cannot be read: %2").arg(table.name, read.lastError().text()));
            problems = true;
            // An unreadable table is a finding; the remaining tables are still read.
            continue;
        }
        findings->append(QStringLiteral("Table %1: %2 rows read").arg(table.name, read.value(0).toString()));
    }

    for (const ServerTable &table : tables) {
        QList<ServerTable> invalid;
        if (!TableIndexes(db, table, false, &invalid, error))
            return false;
        for (const ServerTable &index : invalid)
            findings->append(QStringLiteral("Index %1 is not valid").arg(index.name));
        problems = problems || !invalid.isEmpty();
    }

    // Only the presence of the extension is tested, by counting its row in pg_extension.
    QSqlQuery amcheck(db);
    if (!amcheck.exec(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname = 'amcheck'")) || !amcheck.next()) {
        *error = amcheck.lastError().text();
        return false;
    }
    if (amcheck.value(0).toInt() > 0) {
        int checked = 0;
        for (const ServerTable &table : tables) {
            QList<ServerTable> indexes;
            if (!TableIndexes(db, table, true, &indexes, error))
                return false;
            for (const ServerTable &index : indexes) {
                QSqlQuery check(db);
                check.prepare(QStringLiteral("SELECT bt_index_check(CAST(CAST(:index AS oid) AS regclass))"));
                check.bindValue(QStringLiteral(":index"), index.oid);
                // A failed bt_index_check becomes a finding, not an error, and the index still
                // counts toward checked.
                if (!check.exec()) {
                    findings->append(QStringLiteral("Index %1 is damaged: %2").arg(index.name, check.lastError().text()));
                    problems = true;
                }
                ++checked;
            }
        }
        findings->append(QStringLiteral("Indexes checked with amcheck: %1").arg(checked));
    }
    *sound = !problems;
    return !checkData || checkData(db, findings, sound, error);
}
