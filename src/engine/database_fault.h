#pragma once

#include <QSqlError>
#include <QString>

// Why the engine refused a statement, in the few kinds the user is told apart: another connection's
// lock (wait and try again), a full disk, a disk that refused a write for another reason (a file
// size limit, a medium taken away, a failing disk), data that cannot be written (a read-only file,
// folder or medium, or no right to write), damaged data (repair it first), and everything else.
enum class DatabaseFault { Lock, DiskFull, DiskError, ReadOnly, Damaged, Other };

// From the driver's error: the SQLite result code on the file, the SQLSTATE on a server.
DatabaseFault FaultOf(const QSqlError &error);

// From the text of an error that was passed on as text (QSqlError::text() of either driver, or a
// message of the engine layer that quotes it): SQLite's own wording, which never changes with the
// language, and the SQLSTATE the server's driver puts in brackets.
DatabaseFault FaultOfText(const QString &text);
