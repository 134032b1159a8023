#pragma once

#include <QStringList>

// count DATA_DIR ACTION ...: stock counts from scripts, through the count window's own classes, with
// the operating system's rights in place of a login.
int CountCommand(const QStringList &arguments);
