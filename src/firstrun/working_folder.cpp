/*
 * Finds the working folder in order: LARDERON_HOME when set, else the current folder if it holds
 * app_path.txt, else the user's configuration folder. Each candidate is made absolute and clean,
 * and returned with whether app_path.txt is there.
 */
#include "firstrun/working_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

WorkingFolder at(const QString &folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    return {path, QFileInfo(AppPathFileIn(path)).isFile()};
}

} // namespace

QString AppPathFileIn(const QString &workingFolder)
{
    return QDir(workingFolder).filePath(QStringLiteral("app_path.txt"));
}

QString UserWorkingFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("larderon"));
}

WorkingFolder FindWorkingFolder()
{
    const QString home = qEnvironmentVariable("LARDERON_HOME");
    if (!home.isEmpty())
        return at(home);
    const WorkingFolder current = at(QDir::currentPath());
    if (current.holdsAppPath)
        return current;
    return at(UserWorkingFolder());
}
