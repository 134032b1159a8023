#include "db/data_connection.h"

#include "common/shared_state.h"
#include "db/data_version.h"
#include "db/schema.h"

ConnectionSettings CurrentConnectionSettings()
{
    const SharedState &shared = Shared();
    return {shared.DatabasePath, shared.DbMaxConnections, shared.DbMultiUser, DataFileCheck()};
}

DatabaseFileCheck DataFileCheck()
{
    return CheckDataFileHeader;
}

MaintenanceOptions DataMaintenanceOptions()
{
    MaintenanceOptions options;
    options.checkFile = DataFileCheck();
    options.serverTables = ServerDataTableNames();
    return options;
}

std::unique_ptr<Connection> OpenDataConnection(QString *error)
{
    return OpenDataConnection(CurrentConnectionSettings(), error);
}

std::unique_ptr<Connection> OpenDataConnection(const ConnectionSettings &settings, QString *error)
{
    ConnectionSettings checked = settings;
    checked.checkFile = DataFileCheck();
    std::unique_ptr<Connection> connection = Connection::open(checked, error);
    if (!connection)
        return nullptr;
    if (connection->readOnly()) {
        // Data that cannot be written is read as it is: an older version is not upgraded (its
        // tables are the same; it lacks only indexes that make reports faster).
        int version = 0;
        if (!ReadDataVersion(connection->database(), &version, error)
            || !AcceptDataVersion(version, settings.databasePath, error))
            return nullptr;
        return connection;
    }
    if (!UpgradeSchema(connection->database(), error))
        return nullptr;
    return connection;
}
