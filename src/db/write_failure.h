#pragma once

#include "engine/database_fault.h"

#include <QString>

// What the user is told when the engine refused a write (or the read that decides it): one shared
// rule for every window and command that writes. Another connection's lock keeps the window's own
// lock message (the user waits and tries again). A full disk, a disk that refused the write, data
// that cannot be written and damaged data each have their own sentence, since waiting does not help there; the engine's reason
// follows in brackets. Anything else keeps the window's lock message, with the reason.
struct WriteFailure
{
    DatabaseFault fault = DatabaseFault::Other;
    QString thai;   // the sentence
    QString reason; // the engine's words

    // What a window shows: the sentence, then the reason in brackets (a lock: the sentence alone).
    QString message() const;
};

// engineError: the error text as the data class passed it on (QSqlError::text() or a message that
// quotes it). lockMessage: the window's message for another user's lock.
WriteFailure DescribeWriteFailure(const QString &engineError, const QString &lockMessage);

// The sentences, for the windows' tests and for anyone who shows one of them.
QString DiskFullText();
QString DiskErrorText();
QString ReadOnlyDataText();
QString DamagedDataText();
