/*
 * Implements BareQuery twice behind one factory. The factory takes the native handle out of the Qt
 * connection's driver and hands it to either the SQLite class or the PostgreSQL class. Each class
 * prepares every statement once in its constructor and stores the failure text in m_error. run
 * then executes all the statements in order with the same text values and steps past their rows
 * without reading them.
 */
#include "bare_query.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlDriver>

#include <vector>

namespace {

class SqliteBareQuery : public BareQuery
{
public:
    SqliteBareQuery(sqlite3 *db, const QStringList &statements) : m_db(db)
    {
        for (const QString &sql : statements) {
            sqlite3_stmt *statement = nullptr;
            // A statement that failed to prepare is still stored as null, so every later run stops
            // at it and returns false.
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
                m_error = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + sql;
            m_statements.push_back(statement);
        }
    }
    ~SqliteBareQuery() override
    {
        for (sqlite3_stmt *s : m_statements)
            sqlite3_finalize(s);
    }
    bool run(const QStringList &values) override
    {
        // Holds the UTF-8 copies for the whole loop, because SQLITE_STATIC makes the statement
        // read the text where it lies instead of copying it.
        std::vector<QByteArray> bytes;
        for (const QString &value : values)
            bytes.push_back(value.toUtf8());
        for (sqlite3_stmt *s : m_statements) {
            if (!s)
                return false;
            // Binds only as many values as both lists allow: with 3 values and a statement of 2
            // parameters, ?1 and ?2 are bound and the third value is ignored.
            for (int i = 0; i < int(bytes.size()) && i < sqlite3_bind_parameter_count(s); ++i)
                sqlite3_bind_text(s, i + 1, bytes[i].constData(), int(bytes[i].size()), SQLITE_STATIC);
            int step;
            while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            }
            // Resets before checking how the steps ended, so the statement can run again on the
            // next call even after an error.
            sqlite3_reset(s);
            if (step != SQLITE_DONE) {
                m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
                return false;
            }
        }
        return true;
    }

private:
    sqlite3 *m_db;
    std::vector<sqlite3_stmt *> m_statements;
};

class PgBareQuery : public BareQuery
{
public:
    PgBareQuery(PGconn *connection, const QStringList &statements) : m_connection(connection)
    {
        // Counts across every instance, so each prepared name stays unique in the session; the
        // second statement ever prepared is bench_bare_2.
        static int made = 0;
        static const QRegularExpression placeholder(QStringLiteral("\\?(\\d+)"));
        for (QString sql : statements) {
            const QByteArray name = "bench_bare_" + QByteArray::number(++made);
            // Rewrites SQLite's numbered placeholders in the server's syntax: ?12 becomes $12.
            sql.replace(placeholder, QStringLiteral("$\\1"));
            PGresult *result = PQprepare(m_connection, name.constData(), sql.toUtf8().constData(), 0, nullptr);
            if (PQresultStatus(result) != PGRES_COMMAND_OK) {
                m_prepared = false;
                m_error = QString::fromUtf8(PQerrorMessage(m_connection)) + QStringLiteral(": ") + sql;
            }
            PQclear(result);
            m_names.push_back(name);
        }
    }
    bool run(const QStringList &values) override
    {
        std::vector<QByteArray> bytes;
        std::vector<const char *> pointers;
        for (const QString &value : values)
            bytes.push_back(value.toUtf8());
        for (const QByteArray &b : bytes)
            pointers.push_back(b.constData());
        for (const QByteArray &name : m_names) {
            // A single failed preparation makes every run return false.
            if (!m_prepared)
                return false;
            // Null lengths and formats send every value as text, and a result format of 0 asks for
            // text rows; only a row-returning result counts as success.
            PGresult *result = PQexecPrepared(m_connection, name.constData(), int(pointers.size()), pointers.data(), nullptr,
                                              nullptr, 0);
            const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
            PQclear(result);
            if (!ok) {
                m_error = QString::fromUtf8(PQerrorMessage(m_connection));
                return false;
            }
        }
        return true;
    }

private:
    PGconn *m_connection;
    std::vector<QByteArray> m_names;
    bool m_prepared = true;
};

} // namespace

std::unique_ptr<BareQuery> BareQuery::prepare(const Connection &connection, const QStringList &statements)
{
    // The handle QVariant holds the native pointer, so data() points at that pointer and is cast
    // and dereferenced. Any engine other than File is taken as the server.
    const QVariant handle = connection.database().driver()->handle();
    if (connection.engine() == EngineKind::File)
        return std::make_unique<SqliteBareQuery>(*static_cast<sqlite3 *const *>(handle.data()), statements);
    return std::make_unique<PgBareQuery>(*static_cast<PGconn *const *>(handle.data()), statements);
}
