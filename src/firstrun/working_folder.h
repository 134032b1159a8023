#pragma once

#include <QString>

// The program's working folder: where app_path.txt (the data folder) and the help pages are
// looked for. In this order: $LARDERON_HOME when it is set; the current folder when it holds
// app_path.txt (a checkout's scripts/run and every existing set-up); otherwise the user's
// configuration folder, larderon/ in $XDG_CONFIG_HOME (by default ~/.config/larderon/).
struct WorkingFolder
{
    QString path;              // absolute, without a trailing separator
    bool holdsAppPath = false; // app_path.txt is there
};

WorkingFolder FindWorkingFolder();

// larderon/ in the user's configuration folder (Qt's generic configuration location, which is
// $XDG_CONFIG_HOME or ~/.config on Linux).
QString UserWorkingFolder();

// The name of the file that names the data folder, in a working folder.
QString AppPathFileIn(const QString &workingFolder);
