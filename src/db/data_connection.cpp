#include "db/data_connection.h"

#include "common/app_path_file.h"
#include "common/atomic_file.h"
#include "common/shared_state.h"
#include "common/thai_text.h"
#include "db/data_version.h"
#include "db/schema.h"
#include "engine/maintenance.h"

#include <QFileInfo>

namespace {

// A backup copy of the data as they are, under the first free upgrade backup name.
bool BackUpBeforeUpgrade(const QString &databasePath, int fromVersion, QString *error)
{
    // Another copy of the program may take a name between the test and the copy: the next one is
    // tried then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = UpgradeBackupPath(databasePath, fromVersion);
        QString failure;
        if (BackupData(databasePath, target, &failure, DataMaintenanceOptions()))
            return true;
        if (!QFileInfo::exists(target)) {
            if (error)
                *error = QStringLiteral("Backup before the upgrade of the data failed: %1").arg(failure);
            return false;
        }
    }
    if (error)
        *error = QStringLiteral("Backup before the upgrade of the data failed: no free name beside '%1'").arg(databasePath);
    return false;
}

} // namespace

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
    std::unique_ptr<Connection> connection = OpenDataConnectionAsIs(settings, error);
    if (!connection)
        return nullptr;
    int version = 0;
    if (!ReadDataVersion(connection->database(), &version, error))
        return nullptr;
    if (connection->readOnly()) {
        // Data that cannot be written is read as it is: an older version is not upgraded (its
        // tables are the same; it lacks only indexes that make reports faster).
        if (!AcceptDataVersion(version, settings.databasePath, error))
            return nullptr;
        return connection;
    }
    // Data of an earlier build are copied as they are before the upgrade changes them; data of a
    // build this one cannot open are left for the upgrade's refusal.
    if (version < kSchemaVersion && AcceptDataVersion(version, settings.databasePath, nullptr)
        && !BackUpBeforeUpgrade(settings.databasePath, version, error))
        return nullptr;
    if (!UpgradeSchema(connection->database(), error))
        return nullptr;
    return connection;
}

std::unique_ptr<Connection> OpenDataConnectionAsIs(const ConnectionSettings &settings, QString *error)
{
    if (settings.databasePath.isEmpty()) {
        if (error)
            *error = NoDataFolderMessage();
        return nullptr;
    }
    ConnectionSettings checked = settings;
    checked.checkFile = DataFileCheck();
    return Connection::open(checked, error);
}

QString UpgradeBackupPath(const QString &databasePath, int fromVersion)
{
    QString suffix, ignored;
    if (!BackupSuffix(databasePath, &suffix, &ignored) || suffix == u".abs")
        suffix.clear(); // the copy of a file keeps the file's own name
    const QString base = FileBehindLinks(databasePath) + QStringLiteral(".before-upgrade-v%1").arg(fromVersion);
    QString candidate = base + suffix;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QStringLiteral("-%1").arg(n) + suffix;
    return candidate;
}

QString CannotOpenDataText(const QString &reason)
{
    return ThaiWithReason(QStringLiteral("เปิดฐานข้อมูลไม่ได้"), reason);
}
