#pragma once

#include <QString>

// The help pages ("HB_Larderon30.html", "Product/product.html", ...) are named relative to the
// working folder. An installed program keeps them in its shared data folder instead
// (share/larderon/help beside the program's bin folder, or where the build installs them), which
// is where a page is looked for when the working folder does not hold it.
QString HelpPagePath(const QString &workingFolder, const QString &relativePath);

// The installed help folders, in the order they are tried.
QStringList InstalledHelpFolders();

// The folder (working folder or installation) that holds relativePath, or an empty text when
// none does.
QString HelpFolderFor(const QString &workingFolder, const QString &relativePath);
