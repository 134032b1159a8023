#include "engine/database_fault.h"

#include "engine/damage_mark.h"

#include <QRegularExpression>

namespace {

// SQLite's primary result codes.
constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8, kIoError = 10, kCorrupt = 11, kFull = 13, kNotADatabase = 26;

DatabaseFault FaultOfSqliteCode(int code)
{
    switch (code & 0xff) {
    case kBusy:
    case kLocked:
        return DatabaseFault::Lock;
    case kFull:
        return DatabaseFault::DiskFull;
    case kIoError:
        return DatabaseFault::DiskError;
    case kReadOnly:
        return DatabaseFault::ReadOnly;
    case kCorrupt:
    case kNotADatabase:
        return DatabaseFault::Damaged;
    default:
        return DatabaseFault::Other;
    }
}

DatabaseFault FaultOfSqlState(const QString &state)
{
    if (state == u"55P03" || state == u"40P01" || state == u"40001" || state == u"55006")
        return DatabaseFault::Lock; // lock timeout, deadlock, serialisation failure, object in use
    if (state == u"53100")
        return DatabaseFault::DiskFull;
    if (state == u"58030")
        return DatabaseFault::DiskError;
    if (state == u"25006" || state == u"42501")
        return DatabaseFault::ReadOnly; // read-only transaction or server, no right to write
    if (state == u"XX001" || state == u"XX002")
        return DatabaseFault::Damaged; // data or index corrupted
    return DatabaseFault::Other;
}

} // namespace

DatabaseFault FaultOf(const QSqlError &error)
{
    // A server's SQLSTATE has five characters; SQLite's codes, extended ones too, at most four digits.
    const QString code = error.nativeErrorCode();
    if (code.size() == 5)
        return FaultOfSqlState(code);
    bool number = false;
    const int value = code.toInt(&number);
    return number ? FaultOfSqliteCode(value) : FaultOfText(error.text());
}

DatabaseFault FaultOfText(const QString &text)
{
    // The server's driver: "... (SQLSTATE) QPSQL: ...".
    static const QRegularExpression serverState(QStringLiteral("\\(([0-9A-Z]{5})\\) QPSQL"));
    const QRegularExpressionMatch state = serverState.match(text);
    if (state.hasMatch())
        return FaultOfSqlState(state.captured(1));
    // SQLite's messages (sqlite3_errstr) and the engine layer's own refusal of marked data.
    const struct
    {
        const char *words;
        DatabaseFault fault;
    } known[] = {
        {"database or disk is full", DatabaseFault::DiskFull},
        {"disk I/O error", DatabaseFault::DiskError},
        {"attempt to write a readonly database", DatabaseFault::ReadOnly},
        {"database disk image is malformed", DatabaseFault::Damaged},
        {"malformed database schema", DatabaseFault::Damaged},
        {"file is not a database", DatabaseFault::Damaged},
        {kDamageMarkRefusal, DatabaseFault::Damaged},
        {"database is locked", DatabaseFault::Lock},
        {"database table is locked", DatabaseFault::Lock},
        {"database schema is locked", DatabaseFault::Lock},
    };
    for (const auto &entry : known) {
        if (text.contains(QLatin1String(entry.words), Qt::CaseInsensitive))
            return entry.fault;
    }
    return DatabaseFault::Other;
}
