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

// One of the program's own tables as the server has it.
struct ServerTable
{
    QString name; // as the server keeps it (the schema's unquoted names, folded to lower case)
    qint64 oid = 0;
};

// The program's own tables among those the session sees: programTables are the names the schema
// defines (never names read from the server's catalogue, which anyone who may create a table in the
// schema can choose); each is looked up by name as a bound value. The names the server does not
// hold go to *missing. False with the server's error, or when programTables is empty.
bool ServerDataTables(QSqlDatabase db, const QStringList &programTables, QList<ServerTable> *tables,
                      QStringList *missing, QString *error);

// Runs one maintenance statement built with quoted names; refused unless the text is exactly one
// statement. False with the server's error.
bool RunServerStatement(QSqlDatabase db, const QString &statement, QString *error);
