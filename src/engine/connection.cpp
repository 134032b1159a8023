#include "engine/connection.h"

#include "common/atomic_file.h"

#include <QAtomicInteger>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>


namespace {

QString uniqueConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("larderon-%1").arg(++counter);
}

bool runPragma(QSqlDatabase &db, const QString &pragma, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(pragma))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

Connection::Connection(QString name, QString path, EngineKind engine, ConnectionSlot slot, bool readOnly)
    : m_name(std::move(name))
    , m_path(std::move(path))
    , m_engine(engine)
    , m_slot(std::move(slot))
    , m_readOnly(readOnly)
{
}

bool DataFileWritable(const QString &databasePath)
{
    const QString real = FileBehindLinks(databasePath);
    return MayWrite(real) && MayWrite(QFileInfo(real).absolutePath());
}

bool TakeConnectionSlot(ConnectionSlot &slot, const QString &databasePath, int maxConnections, QString *error,
                        QString *withoutSlot)
{
    QString refusal;
    if (slot.acquire(databasePath, maxConnections, &refusal))
        return true;
    if (DataFileWritable(databasePath)
        || MayWrite(ConnectionSlot::slotFileName(databasePath))) {
        if (error)
            *error = refusal;
        return false;
    }
    if (withoutSlot)
        *withoutSlot = refusal;
    return true;
}

QString LeftJournal(const QString &databasePath)
{
    const QFileInfo journal(FileBehindLinks(databasePath) + QStringLiteral("-journal"));
    return journal.isFile() && journal.size() > 0 ? journal.filePath() : QString();
}

std::unique_ptr<Connection> Connection::open(const ConnectionSettings &settings, QString *error)
{
    DataStore store;
    QString failure;
    if (!LocateDataStore(settings.databasePath, &store, &failure)) {
        if (error)
            *error = failure;
        return nullptr;
    }
    return store.kind == EngineKind::Server ? openServer(settings, store.server, error) : openFile(settings, error);
}

std::unique_ptr<Connection> Connection::openFile(const ConnectionSettings &settings, QString *error)
{
    const QFileInfo file(settings.databasePath);
    if (settings.databasePath.isEmpty() || !file.exists() || !file.isFile()) {
        if (error)
            *error = QStringLiteral("Database file '%1' does not exist").arg(settings.databasePath);
        return nullptr;
    }
    if (settings.maxConnections < 1) {
        if (error)
            *error = QStringLiteral("No connection to database file '%1' is allowed (limit %2)")
                         .arg(settings.databasePath, QString::number(settings.maxConnections));
        return nullptr;
    }
    // Before SQLite sees the file: even a connection that only reads may change it.
    if (!CheckDatabaseFile(settings.databasePath, settings.checkFile, error))
        return nullptr;

    const bool writable = DataFileWritable(settings.databasePath);
    ConnectionSlot slot;
    if (!TakeConnectionSlot(slot, settings.databasePath, settings.maxConnections, error))
        return nullptr;

    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(settings.databasePath);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        if (!writable)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        bool ok = db.open();
        QString failure = ok ? QString() : db.lastError().text();
        // A rollback journal with full sync is what keeps the file sound on a shared network
        // folder, where write-ahead logging cannot work. Checking each cell's size as its page is
        // read turns most damage a statement meets into an error of damage, instead of a write
        // that goes on into the damaged page.
        ok = ok && runPragma(db, QStringLiteral("PRAGMA journal_mode=DELETE"), &failure)
             && runPragma(db, QStringLiteral("PRAGMA synchronous=FULL"), &failure)
             && runPragma(db, QStringLiteral("PRAGMA cell_size_check=ON"), &failure)
             // A list of every product reads the products, their totals and their index: 32 MiB
             // of pages (SQLite's default is 2 MiB) keeps them between one list and the next. It
             // is a limit, not memory taken up front.
             && runPragma(db, QStringLiteral("PRAGMA cache_size=-32768"), &failure)
             && runPragma(db, settings.multiUser ? QStringLiteral("PRAGMA locking_mode=NORMAL")
                                                 : QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"),
                          &failure)
             // Reading the schema proves the file is a database and not some other file (and rolls
             // back a journal an interrupted write left, where the file can be written).
             && runPragma(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &failure);
        if (!ok) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            if (!writable && !LeftJournal(settings.databasePath).isEmpty())
                failure = QStringLiteral("an interrupted write left its journal '%1', which can be rolled back only "
                                         "where the data folder can be written (%2)")
                              .arg(LeftJournal(settings.databasePath), failure);
            if (error)
                *error = QStringLiteral("Cannot open database file '%1': %2").arg(settings.databasePath, failure);
            return nullptr;
        }
    }
    return std::unique_ptr<Connection>(
        new Connection(name, settings.databasePath, EngineKind::File, std::move(slot), !writable));
}

std::unique_ptr<Connection> Connection::openServer(const ConnectionSettings &settings, const ServerConfig &server,
                                                   QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return nullptr;
    };
    if (settings.maxConnections < 1)
        return fail(QStringLiteral("No connection to the database %1 is allowed (limit %2)")
                        .arg(server.describe(), QString::number(settings.maxConnections)));
    const QString name = uniqueConnectionName();
    QString failure;
    int slot = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return fail(QStringLiteral("The database server cannot be reached: the program's PostgreSQL driver (QPSQL) "
                                       "is not installed"));
        }
        db.setHostName(server.host);
        if (server.port > 0)
            db.setPort(server.port);
        db.setDatabaseName(server.dbname);
        db.setUserName(server.user);
        QStringList options = {QStringLiteral("connect_timeout=10")};
        if (!server.sslmode.isEmpty())
            options.append(QStringLiteral("sslmode=") + server.sslmode);
        db.setConnectOptions(options.join(u';'));
        bool ok = db.open();
        failure = ok ? QString() : db.lastError().text();
        ok = ok && runPragma(db, QStringLiteral("SET lock_timeout = %1").arg(kBusyTimeoutMs), &failure)
             // The server's notices ("table ... has no indexes to reindex", "... does not exist,
             // skipping") are no failures; libpq would print each on standard error.
             && runPragma(db, QStringLiteral("SET client_min_messages = warning"), &failure)
             // The windows' statements read a product's or a month's rows. Starting workers for
             // them costs more than they save on a shop's few cores (a product's stock card took
             // 46 ms instead of 7 at 10 M lines): only statements ten times the server's default
             // threshold, such as a pass over every line, get them.
             && runPragma(db, QStringLiteral("SET parallel_setup_cost = 10000"), &failure);
        // The slot: the first of the limit's advisory locks that no other session holds. A session
        // whose client has just gone keeps its locks until the server has ended it, which takes a
        // moment: when every slot is taken, look again for a little while before refusing.
        QDeadlineTimer patience(kSlotPatienceMs);
        while (ok && slot == 0) {
            for (int candidate = 1; ok && slot == 0 && candidate <= settings.maxConnections; ++candidate) {
                QSqlQuery take(db);
                take.prepare(QStringLiteral("SELECT pg_try_advisory_lock(:key, :slot)"));
                take.bindValue(QStringLiteral(":key"), kServerLockKey);
                take.bindValue(QStringLiteral(":slot"), candidate);
                if (!take.exec() || !take.next()) {
                    failure = take.lastError().text();
                    ok = false;
                } else if (take.value(0).toBool()) {
                    slot = candidate;
                }
            }
            if (slot != 0 || patience.hasExpired())
                break;
            QThread::msleep(kSlotRetryMs);
        }
        if (ok && slot == 0)
            failure = TooManyConnectionsMessage(QStringLiteral("the database %1").arg(server.describe()),
                                                settings.maxConnections);
        if (!ok || slot == 0) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            if (!ok)
                failure = QStringLiteral("Cannot open the database %1: %2").arg(server.describe(), failure);
            return fail(failure);
        }
    }
    return std::unique_ptr<Connection>(new Connection(name, settings.databasePath, EngineKind::Server, ConnectionSlot()));
}

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        // On a server the slot is given back before the session closes, so that a command run right
        // after this one finds it free; the server would otherwise keep it until it has ended the
        // session, a moment after the client went.
        if (db.isOpen() && m_engine == EngineKind::Server)
            QSqlQuery(QStringLiteral("SELECT pg_advisory_unlock_all()"), db);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_slot.release();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}
