#pragma once

#include "engine/server_config.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Takes the advisory-lock slots 1 to slotCount of the program's connection limit on the session of db,
// so that no other window or computer can connect while the session works on the whole database.
// A session may take its own lock again, so the slot of this very connection counts. False, with a
// message that names the database, when another session holds any of them (*inUse then true, when
// asked for); the session then holds some of them until it ends.
bool HoldServerSlots(QSqlDatabase db, int slotCount, const ServerConfig &server, QString *error, bool *inUse = nullptr);

// The largest connection limit any window uses (the database tools' own connection allows 10): the
// slots a restore holds, so that not even such a window connects meanwhile.
inline constexpr int kMostServerSlots = 10;

// The tables of the data: every table of the schema the session works in, by name.
bool ServerDataTables(QSqlDatabase db, QStringList *tables, QString *error);
