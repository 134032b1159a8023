#pragma once

#include <QStringList>

// larderon audit DATA_DIR [filters] [--format csv|xlsx|json] [--out FILE], or the archive of old rows.
int AuditCommand(const QStringList &arguments);
