#pragma once

#include "engine/server_config.h"

#include <QStringList>

#include <functional>

// The road of a shop that outgrows its shared file: copies every table of the folder's data.abs
// into an empty database of server in one transaction, checks the row count and the sum of every
// number column table by table, commits, and only then writes server.ini into the folder and
// renames data.abs to data.abs.moved (kept, never deleted). That rename is the switch: until it,
// data.abs holds the data (a folder that holds both names is refused when it is opened, with the
// message that the data is in data.abs), after it server.ini does, so at every moment exactly one
// is in force. The file must not be in use (every connection slot is taken first). On any
// difference or failure nothing is switched: the server's transaction is rolled back, the folder
// keeps data.abs, and error says which table differs. report gets one line per table.
//
// A move that was interrupted after server.ini was written (both names in the folder) is finished
// by moving again to the same server: a copy the server already committed is compared with the
// file again and used, otherwise the copy is made.
enum class MoveStep {
    Copied,      // the server's copy is committed and checked
    ServerNamed, // server.ini is written
    Switched,    // data.abs is renamed
};
// afterStep, when given, is called after each step (the tests look at the folder there).
bool MoveDataFolderToServer(const QString &folder, const ServerConfig &server, QStringList *report, QString *error,
                            const std::function<void(MoveStep)> &afterStep = {});
