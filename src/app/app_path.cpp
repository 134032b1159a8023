/*
 * Points the shared state at a data folder, meaning its path, the database file inside it and
 * fixed connection limits, after checking that a folder given to a command holds data.
 */
#include "app/app_path.h"

#include "engine/data_store.h"

#include "common/shared_state.h"

#include <QDir>

void ApplyConnectionSettings(const QString &dataFolder)
{
    SharedState &shared = Shared();
    shared.DataFolder = dataFolder;
    shared.DatabasePath = dataFolder.isEmpty() ? QString() : dataFolder + QStringLiteral("data.abs");
    shared.DbMaxConnections = 5;
    shared.DbMultiUser = true;
}

bool UseDataFolder(const QString &dir, QString *error)
{
    // The path is made absolute and ends in one '/', so appending a file name gives a path inside
    // the folder.
    const QString folder = QDir(dir).absolutePath() + QLatin1Char('/');
    if (!HoldsData(folder)) {
        *error = QStringLiteral("'%1' is not a data folder (it holds neither data.abs nor server.ini)").arg(dir);
        return false;
    }
    ApplyConnectionSettings(folder);
    return true;
}
