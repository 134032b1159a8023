#pragma once

#include "engine/connection_slots.h"
#include "engine/data_store.h"
#include "engine/database_file.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

// How a window connects to a data folder's data: databasePath is the folder's "data.abs"; when
// the folder holds "server.ini" instead, the connection goes to the server it names.
struct ConnectionSettings
{
    QString databasePath;
    int maxConnections = 5;
    bool multiUser = true;
    // Run on the file's header before the file is opened, so that a refused file stays untouched.
    DatabaseFileCheck checkFile = {};
};

// One open connection to a data folder's data: a uniquely named QSqlDatabase plus the connection
// slot that counts it against the limit (on the file: a lock in the slots file beside it; on a
// server: a session-level advisory lock, which the server frees when the session ends, also when
// the program is killed). Closing (or destroying) it closes the database, removes the Qt
// connection name and frees the slot. Query objects made on it must be gone before it is
// destroyed.
class Connection
{
public:
    // Opens the file or the server; nullptr with an error text on failure (missing file, a file that
    // is no database or that checkFile refuses, unreadable server settings, limit reached, engine
    // error). A data file that cannot be written is opened to read only (readOnly()).
    static std::unique_ptr<Connection> open(const ConnectionSettings &settings, QString *error);
    // Opens the database of server directly, whatever the folder holds (to create a data folder on a
    // server or to move one to it); the limit and the slot as for any connection.
    static std::unique_ptr<Connection> openServer(const ConnectionSettings &settings, const ServerConfig &server,
                                                  QString *error);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QSqlDatabase database() const;
    const QString &name() const { return m_name; }
    const QString &databasePath() const { return m_path; }
    EngineKind engine() const { return m_engine; }
    // True for a data file this process cannot write (a read-only medium or folder, a file without
    // write permission): the connection reads only, and counts against the limit only where the
    // slots file can still be locked.
    bool readOnly() const { return m_readOnly; }

private:
    Connection(QString name, QString path, EngineKind engine, ConnectionSlot slot, bool readOnly = false);
    static std::unique_ptr<Connection> openFile(const ConnectionSettings &settings, QString *error);
    QString m_name;
    QString m_path;
    EngineKind m_engine;
    ConnectionSlot m_slot;
    bool m_readOnly = false;
};

// Whether this process may write the data file of databasePath and make its journal beside it.
bool DataFileWritable(const QString &databasePath);

// Takes a slot of maxConnections for a connection to the data file. On data that cannot be written
// (a read-only medium, a folder this user may only read) a slots file that cannot be made or locked
// there does not stop a connection that only reads: true without a slot (*withoutSlot, with the
// reason). Where the slots file can be written, a refusal is the limit's and stands.
bool TakeConnectionSlot(ConnectionSlot &slot, const QString &databasePath, int maxConnections, QString *error,
                        QString *withoutSlot = nullptr);

// The journal a write left beside the data file when it was interrupted ("<file>-journal"),
// or an empty text when there is none.
QString LeftJournal(const QString &databasePath);

// The key of the program's advisory locks on a server: slots 1 to the limit hold a connection's
// place, slot 0 is the write lock that an immediate transaction takes.
inline constexpr int kServerLockKey = 0x4C415244; // "LARD"

// Milliseconds a statement waits for another connection's lock before it fails (on either engine).
inline constexpr int kBusyTimeoutMs = 3000;

// How long opening a server connection keeps looking for a free slot when all are taken (sessions
// whose client has gone hold theirs until the server ends them), and how often it looks.
inline constexpr int kSlotPatienceMs = 2000;
inline constexpr int kSlotRetryMs = 100;
