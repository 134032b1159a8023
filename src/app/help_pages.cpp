/*
 * Looks for help pages in the working folder first, then in the installed folders in order. The
 * folder beside the program's bin folder is listed only once an application object exists to give
 * the program's path; the build's installed folder always follows it.
 */
#include "app/help_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QStringList InstalledHelpFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders.append(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/larderon/help")));
    folders.append(QStringLiteral(LARDERON_HELP_DIR));
    return folders;
}

QString HelpPagePath(const QString &workingFolder, const QString &relativePath)
{
    const QString inWorkingFolder = QDir(workingFolder).absoluteFilePath(relativePath);
    if (QFileInfo::exists(inWorkingFolder))
        return inWorkingFolder;
    for (const QString &folder : InstalledHelpFolders()) {
        const QString installed = QDir(folder).absoluteFilePath(relativePath);
        if (QFileInfo::exists(installed))
            return QDir::cleanPath(installed);
    }
    return inWorkingFolder; // the shell's answer is not examined: a missing page simply does not open
}

QString HelpFolderFor(const QString &workingFolder, const QString &relativePath)
{
    QStringList folders = {workingFolder};
    folders.append(InstalledHelpFolders());
    for (const QString &folder : folders)
        if (QFileInfo(QDir(folder).absoluteFilePath(relativePath)).isFile())
            return QDir::cleanPath(QDir(folder).absolutePath());
    return {};
}
