#pragma once

#include <QString>

// Opens the program's real windows on the data folder given (the demo data), logged in as the
// administrator, and saves each as a PNG in outFolder under the name the guide's pages use.
// Returns false with the reason when a window or a file could not be made.
bool TakeScreenshots(const QString &dataFolder, const QString &outFolder, QString *error);
