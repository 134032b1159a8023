/*
 * Decides from the files in a data folder which engine keeps its data: a server.ini names a
 * server, and otherwise data.abs is the file. LocateDataStore fills a DataStore that callers
 * branch on. DataAccessFile and HoldsData look at the same two names.
 */
#include "engine/data_store.h"

#include <QDir>
#include <QFileInfo>

QString ServerIniPath(const QString &databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("server.ini"));
}

bool LocateDataStore(const QString &databasePath, DataStore *store, QString *error)
{
    *store = {};
    // The path is kept for the server case too, since it names the folder.
    store->databasePath = databasePath;
    const QString ini = ServerIniPath(databasePath);
    // Without server.ini the file engine is chosen and true returned, even when data.abs is
    // missing.
    if (!QFileInfo::exists(ini))
        return true;
    // A dangling link named data.abs also counts as present and blocks the server.
    if (QFileInfo::exists(databasePath) || QFileInfo(databasePath).isSymLink()) {
        // data.abs holds the data until a move to a server renames it: a move that stopped before
        // that leaves both names.
        *error = QStringLiteral("The data folder '%1' holds both data.abs and server.ini: the data is in data.abs (a move "
                                "to the server that server.ini names did not finish); move it again to finish the move, or "
                                "remove server.ini to go on with data.abs")
                     .arg(QFileInfo(databasePath).absolutePath());
        return false;
    }
    QString problem;
    if (!ReadServerIni(ini, &store->server, &problem)) {
        *error = QStringLiteral("The server settings cannot be read: %1").arg(problem);
        return false;
    }
    store->kind = EngineKind::Server;
    return true;
}

QString DataAccessFile(const QString &databasePath)
{
    const QString ini = ServerIniPath(databasePath);
    // server.ini is chosen only when data.abs is absent and the ini exists; otherwise data.abs,
    // even if neither exists.
    return !QFileInfo::exists(databasePath) && QFileInfo::exists(ini) ? ini : databasePath;
}

bool HoldsData(const QString &folder)
{
    const QDir dir(folder);
    return QFileInfo(dir.filePath(QStringLiteral("data.abs"))).isFile()
           || QFileInfo(dir.filePath(QStringLiteral("server.ini"))).isFile();
}

EngineKind EngineOf(const QSqlDatabase &db)
{
    // Any driver other than QPSQL counts as the file engine.
    return db.driverName() == u"QPSQL" ? EngineKind::Server : EngineKind::File;
}
