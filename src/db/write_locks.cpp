#include "db/write_locks.h"

#include "engine/data_store.h"

#include <algorithm>

namespace {

// The first key of each kind of lock, beside the program's own "LARD" (engine/connection.h).
constexpr qint32 kNumberingSpace = 0x4C41524E;  // "LARN"
constexpr qint32 kDocumentSpace = 0x4C41524F;   // "LARO"
constexpr qint32 kProductSpace = 0x4C415250;    // "LARP"

// Locks taken by one statement at most: a document of more lines takes its products' locks in
// several, still in the order of the keys.
constexpr int kLocksPerStatement = 32;

} // namespace

WriteLocks::WriteLocks(QSqlDatabase db)
    : m_db(db)
    , m_server(EngineOf(db) == EngineKind::Server)
{
}

SqlStatement &WriteLocks::statement(int count)
{
    std::unique_ptr<SqlStatement> &kept = m_statements[count];
    if (!kept) {
        // The server works out the expressions of a select list from left to right, so the locks
        // are taken in the order written.
        QStringList locks;
        for (int i = 0; i < count; ++i)
            locks.append(QStringLiteral("pg_advisory_xact_lock(:space, :key%1)").arg(i));
        kept = std::make_unique<SqlStatement>(m_db, QStringList{QStringLiteral(" select ") + locks.join(QStringLiteral(", ")) + u' '});
        kept->query().setForwardOnly(true);
    }
    return *kept;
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
    for (qsizetype from = 0; from < keys.size(); from += kLocksPerStatement) {
        const int count = int(std::min<qsizetype>(kLocksPerStatement, keys.size() - from));
        SqlStatement &lock = statement(count);
        lock.bind(QStringLiteral("space"), space);
        for (int i = 0; i < count; ++i)
            lock.bind(QStringLiteral("key%1").arg(i), keys.at(from + i));
        if (!lock.exec(error))
            return false;
        lock.query().finish();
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
