/*
 * Builds the data the tests run on: either a data file in a temporary directory, or a fresh
 * database on the test server whose connection text comes from an environment variable. A helper
 * opens a uniquely named admin connection to the server's maintenance database, runs one piece of
 * work on it and then removes it; creating and dropping test databases both go through that
 * helper. TempDataFolder makes its data in the constructor and, on the server, drops the database
 * in the destructor. MakeDataVersion strips the tables and indexes of later versions and stamps an
 * older number, giving data as an earlier build left them.
 */
#include "temp_data_folder.h"

#include "common/shared_state.h"
#include "db/data_folder.h"
#include "db/schema.h"
#include "engine/connection.h"
#include "test_engine.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The test server's maintenance database, where test databases are created and dropped.
bool WithTestServer(const std::function<bool(QSqlDatabase)> &work, QString *error)
{
    // Without the variable there is no server to reach, so the caller gets an error that says how
    // one is started.
    const QByteArray text = qgetenv("LARDERON_TEST_SERVER");
    ServerConfig base;
    if (text.isEmpty()) {
        *error = QStringLiteral("LARDERON_TEST_SERVER names no test server (scripts/test starts one)");
        return false;
    }
    if (!ParseServerConnectionText(QString::fromUtf8(text), &base, error))
        return false;
    // Names in QSqlDatabase's connection registry must be unique. The atomic counter gives each
    // call its own name, so the third call registers a name ending in -admin-3.
    static QAtomicInteger<int> counter;
    const QString name = QStringLiteral("larderon-test-admin-%1").arg(++counter);
    bool done = false;
    {
        // The handle lives in this inner block so that it is gone before removeDatabase below; Qt
        // warns when a connection is removed while a QSqlDatabase still refers to it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(base.host);
        // A port of 0 or less means none was given, and the driver's default is left in place.
        if (base.port > 0)
            db.setPort(base.port);
        db.setDatabaseName(base.dbname);
        db.setUserName(base.user);
        // When opening fails, done stays false and the driver's text is the error, so the work
        // never runs.
        if (!db.open())
            *error = db.lastError().text();
        else
            done = work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

} // namespace

bool CreateTestServerDatabase(ServerConfig *server, QString *error)
{
    // This counter is separate from the one for connection names. Together with the process id it
    // keeps names apart across processes and within one, so process 4711's second database ends in
    // t4711_2.
    static QAtomicInteger<int> counter;
    return WithTestServer(
        [&](QSqlDatabase db) {
            // The server settings are parsed again into the caller's config, which is then given
            // its own database name in place of the maintenance one.
            if (!ParseServerConnectionText(QString::fromUtf8(qgetenv("LARDERON_TEST_SERVER")), server, error))
                return false;
            server->dbname = QStringLiteral("larderon_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
            QSqlQuery create(db);
            // A name made here, never a value from outside: database names cannot be bound.
            if (!create.exec(QStringLiteral("CREATE DATABASE %1").arg(server->dbname))) {
                *error = create.lastError().text();
                return false;
            }
            return true;
        },
        error);
}

// The error text is collected here and not returned. WITH (FORCE) ends sessions still on the
// database so that they do not hold up the drop.
void DropTestServerDatabase(const ServerConfig &server)
{
    QString error;
    WithTestServer(
        [&](QSqlDatabase db) {
            return QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(server.dbname));
        },
        &error);
}

// m_ok stays false on every early return, so callers check ok() and read error(). m_server is set
// only once the database exists, so onServer() and the destructor's drop apply whenever there is a
// database, even if filling it then fails.
TempDataFolder::TempDataFolder(bool demo)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // On the file engine the temporary directory is all the data folder needs.
    if (!OnServer()) {
        m_ok = CreateDataFolder(m_dir.path(), demo, &m_error);
        return;
    }
    ServerConfig server;
    if (!CreateTestServerDatabase(&server, &m_error))
        return;
    m_server = server;
    m_ok = CreateServerDataFolder(m_dir.path(), m_server, demo, &m_error);
}

TempDataFolder::~TempDataFolder()
{
    if (onServer())
        DropTestServerDatabase(m_server);
}

QString TempDataFolder::folder() const
{
    // The trailing separator lets callers append a file name directly, as they do with the shared
    // DataFolder.
    return m_dir.path() + QLatin1Char('/');
}

QString TempDataFolder::databasePath() const
{
    return folder() + QStringLiteral("data.abs");
}

void TempDataFolder::use() const
{
    // This writes process-wide settings; nothing restores the earlier values when the folder goes
    // away.
    SharedState &shared = Shared();
    shared.DataFolder = folder();
    shared.DatabasePath = databasePath();
    shared.DbMaxConnections = 5;
    shared.DbMultiUser = true;
}

bool MakeDataVersion(const TempDataFolder &folder, int version, QString *error)
{
    // The build stops here once kSchemaVersion moves past the newest version this function undoes,
    // so each new version needs its own drop step below.
    static_assert(kSchemaVersion == kProductListingSchemaVersion, "what each version adds is dropped below");
    const auto connection = Connection::open({folder.databasePath(), 5, true}, error);
    if (!connection)
        return false;
    QSqlQuery query(connection->database());
    // run stops at the first failed statement and leaves the engine's text in error; steps already
    // done are not undone.
    const auto run = [&](const QString &statement) {
        if (query.exec(statement))
            return true;
        *error = query.lastError().text();
        return false;
    };
    // A step runs only when the target is below the version that added its objects. A target at or
    // above every constant drops nothing and only restamps the number.
    if (version < kProductListingSchemaVersion && !run(QStringLiteral("DROP INDEX product_lookup1")))
        return false;
    if (version < kPurchaseOrderIndexSchemaVersion) {
        for (const char *index : {"order0_lookup3", "Tmpord_lookup1", "Tmpord1_lookup3"}) {
            if (!run(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index))))
                return false;
        }
    }
    QStringList added;
    if (version < kAuditSchemaVersion)
        added += {QStringLiteral("audit_trail"), QStringLiteral("audit_head")};
    if (version < kMaintainedTotalsSchemaVersion)
        added.append(QStringLiteral("stktotal"));
    if (version < kStockCountSchemaVersion)
        added += {QStringLiteral("stkcount"), QStringLiteral("stkcount1"), QStringLiteral("stkcount2")};
    for (const QString &table : added) {
        if (!run(QStringLiteral("DROP TABLE %1").arg(table)))
            return false;
    }
    // The file engine keeps the version in SQLite's user_version, while the server keeps it in a
    // one-row table set with a bound value.
    if (!folder.onServer())
        return run(QStringLiteral("PRAGMA user_version = %1").arg(version)); // a pragma takes no parameter
    query.prepare(QStringLiteral("UPDATE larderon_schema SET version = :version"));
    query.bindValue(QStringLiteral(":version"), version);
    if (query.exec())
        return true;
    *error = query.lastError().text();
    return false;
}

bool MakePreviousDataVersion(const TempDataFolder &folder, QString *error)
{
    // The version just before this build's.
    return MakeDataVersion(folder, kSchemaVersion - 1, error);
}
