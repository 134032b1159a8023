#include "db/write_locks.h"

#include "engine/data_store.h"

#include <algorithm>

namespace {

// The first key of each kind of lock, beside the program's own "LARD" (engine/connection.h).
constexpr qint32 kNumberingSpace = 0x4C41524E;  // "LARN"
constexpr qint32 kDocumentSpace = 0x4C41524F;   // "LARO"
constexpr qint32 kProductSpace = 0x4C415250;    // "LARP"

} // namespace

WriteLocks::WriteLocks(QSqlDatabase db)
    : m_server(EngineOf(db) == EngineKind::Server)
{
    if (m_server)
        m_lock.emplace(db, QStringList{QStringLiteral(" select pg_advisory_xact_lock(:space, :key) ")});
}

qint32 WriteLocks::keyOf(const QString &name)
{
    // FNV-1a over the UTF-8 bytes: two computers that lock one product lock the same key. Two names
    // may share a key; they then merely wait for each other.
    quint32 hash = 2166136261u;
    for (const char byte : name.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return qint32(hash);
}

bool WriteLocks::take(int space, const QStringList &names, QString *error)
{
    if (!m_server)
        return true;
    // In the order of the keys, each once: every writer climbs the same ladder.
    QList<qint32> keys;
    keys.reserve(names.size());
    for (const QString &name : names) {
        if (!name.isEmpty())
            keys.append(keyOf(name));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const qint32 key : std::as_const(keys)) {
        m_lock->bind(QStringLiteral("space"), space).bind(QStringLiteral("key"), key);
        if (!m_lock->exec(error))
            return false;
        m_lock->query().finish();
    }
    return true;
}

bool WriteLocks::numbering(const QString &head, QString *error)
{
    return take(kNumberingSpace, {head}, error);
}

bool WriteLocks::documents(const QStringList &numbers, QString *error)
{
    return take(kDocumentSpace, numbers, error);
}

bool WriteLocks::products(const QStringList &codes, QString *error)
{
    return take(kProductSpace, codes, error);
}
