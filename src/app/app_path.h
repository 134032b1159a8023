#pragma once

#include "common/app_path_file.h"

#include <QString>

// Fills DataFolder, DatabasePath (DataFolder + "data.abs"), DbMaxConnections (5) and DbMultiUser
// (true) of the shared state. No folder gives no DatabasePath: "data.abs" alone would name a file
// in whatever folder the program happens to run in.
void ApplyConnectionSettings(const QString &dataFolder);

// For the commands: points the shared state at the data folder dir (given with or without its
// trailing separator) after checking that it holds data (data.abs, or server.ini naming a server).
// False with the reason otherwise.
bool UseDataFolder(const QString &dir, QString *error);
