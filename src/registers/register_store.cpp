/*
 * Reads and writes one register's table through SqlRegisterStore, which owns its connection and
 * builds every statement from the RegisterTable it was given. load and loadCodesAndNames copy rows
 * out with ReadRecords. save runs in one immediate transaction: the duplicate test, write (which
 * also moves follower rows to a changed code), the rows read before and after for the audit trail,
 * then the audit flush and the commit. remove keeps the same order.
 */
#include "registers/register_store.h"

#include "audit/audit_trail.h"

#include "db/data_connection.h"
#include "engine/transaction.h"
#include "registers/register_statements.h"

#include <QSqlRecord>

// Column names are taken before any row is read, and each row takes its values by position, so
// every row has one value per column; a result without rows still yields the names.
RecordList ReadRecords(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int c = 0; c < record.count(); ++c)
        columns.append(record.fieldName(c));
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row.append(query.value(c));
        rows.append(row);
    }
    return RecordList(columns, std::move(rows));
}

SqlRegisterStore::SqlRegisterStore(std::unique_ptr<Connection> connection, RegisterTable table)
    : m_connection(std::move(connection))
    , m_table(std::move(table))
{
}

SqlRegisterStore::~SqlRegisterStore() = default;

QSqlDatabase SqlRegisterStore::database() const
{
    return m_connection->database();
}

bool SqlRegisterStore::load(RecordList *rows, QString *error)
{
    // Table and key names go into the SQL text rather than being bound. Rows are copied before
    // readWhole decides the result, so a false return may leave them filled.
    SqlStatement statement(database(), {QStringLiteral(" select * from %1 ").arg(m_table.table),
                                        QStringLiteral(" order by %1 ").arg(m_table.key.toLower())});
    statement.query().setForwardOnly(true);
    if (!statement.exec(error))
        return false;
    *rows = ReadRecords(statement.query());
    return statement.readWhole(error);
}

bool SqlRegisterStore::loadCodesAndNames(const QString &orderColumn, RecordList *rows, QString *error)
{
    // Only the name column, matched without regard to case, orders by name; any other orderColumn,
    // empty included, orders by key, so the caller's text never reaches the SQL.
    const QString order = orderColumn.compare(m_table.name, Qt::CaseInsensitive) == 0 ? m_table.name : m_table.key;
    SqlStatement statement(database(),
                           {QStringLiteral(" select %1, %2 from %3 ").arg(m_table.key.toLower(), m_table.name.toLower(), m_table.table),
                            QStringLiteral(" Order by %1 ").arg(order.toLower())});
    statement.query().setForwardOnly(true);
    if (!statement.exec(error))
        return false;
    *rows = ReadRecords(statement.query());
    return statement.readWhole(error);
}

// Three answers: nullopt when the statement or the read fails, true at the first matching row,
// false only after the whole result was read without error.
std::optional<bool> SqlRegisterStore::codeExists(const QString &code, QString *error)
{
    const QString key = m_table.key.toLower();
    SqlStatement statement(database(), {QStringLiteral(" Select %1 from %2 ").arg(key, m_table.table),
                                        QStringLiteral(" where %1 =:m_%1 ").arg(key)});
    statement.query().setForwardOnly(true);
    statement.bind(QStringLiteral("m_") + key, code);
    if (!statement.exec(error))
        return std::nullopt;
    if (statement.query().next())
        return true;
    if (!statement.readWhole(error))
        return std::nullopt;
    return false;
}

RegisterSource::SaveResult SqlRegisterStore::save(bool adding, const QVariantMap &texts, const QString &oldCode, QString *error)
{
    const QString code = texts.value(m_table.key).toString();
    // The test and the write hold the write lock together: no other copy can take the code
    // between them.
    Transaction transaction(database());
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return SaveResult::Failed;
    // An edit that keeps its code skips the test, so the record is not taken for a duplicate of
    // itself.
    if (adding || code != oldCode) {
        const std::optional<bool> taken = codeExists(code, error);
        if (!taken)
            return SaveResult::Failed;
        if (*taken)
            return SaveResult::DuplicateCode;
    }
    QVariantMap before, after;
    // The before row is read by the old code, and only for an edit; the after row is read by the
    // new code, because write may have changed the key.
    if (!adding && !ReadRowForAudit(database(), m_table.table, m_table.key, oldCode, &before, error))
        return SaveResult::Failed;
    if (!write(adding, texts, oldCode, error) || !ReadRowForAudit(database(), m_table.table, m_table.key, code, &after, error))
        return SaveResult::Failed;
    // The trail keeps the record as stored; a code carried over to the lines shows as the code's change.
    AuditRecorder audit(database());
    audit.addChange(adding ? AuditAction::Insert : AuditAction::Update, m_table.table, oldCode.isEmpty() ? code : oldCode,
                    before, after, {}, m_table.table.compare(QLatin1String("product"), Qt::CaseInsensitive) == 0 ? code : QString());
    // A failed flush returns Failed before the commit is reached.
    if (!audit.flush(error) || !transaction.commit(error))
        return SaveResult::Failed;
    return SaveResult::Saved;
}

bool SqlRegisterStore::write(bool adding, const QVariantMap &texts, const QString &oldCode, QString *error)
{
    // The old code gets a parameter of its own (popro_no for key PRO_NO), apart from the new
    // code's, so an update can change the key column and still find its row.
    const QString oldParameter = QStringLiteral("po") + m_table.key.toLower();
    SqlStatement statement(database(), adding ? InsertLines(m_table.table, m_table.written)
                                              : UpdateLines(m_table.table, m_table.written, m_table.key, oldParameter));
    if (!BindTexts(statement, m_table.written, m_table.numbers, texts, error))
        return false;
    if (!adding)
        statement.bind(oldParameter, oldCode);
    if (!statement.exec(error))
        return false;
    // None affected means the old code is no longer in the table; that is reported instead of
    // counting as saved.
    if (!adding && statement.query().numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("The record '%1' is no longer in %2").arg(oldCode, m_table.table);
        return false;
    }
    const QString code = texts.value(m_table.key).toString();
    if (adding || code == oldCode)
        return true;
    // Each follower table has only its key column moved from the old code to the new; the first
    // failure stops the rest.
    for (const QString &lines : m_table.followers) {
        SqlStatement follow(database(), UpdateLines(lines, {m_table.key}, m_table.key, oldParameter));
        follow.bind(ParameterOf(m_table.key), code).bind(oldParameter, oldCode);
        if (!follow.exec(error))
            return false;
    }
    // An empty afterCodeChange counts as success.
    return !m_table.afterCodeChange || m_table.afterCodeChange(database(), oldCode, code, error);
}

bool SqlRegisterStore::remove(const QString &code, QString *error)
{
    const QString key = m_table.key.toLower();
    SqlStatement statement(database(), {QStringLiteral(" delete from %1 ").arg(m_table.table),
                                        QStringLiteral(" where %1 =:p%1 ").arg(key)});
    statement.bind(QStringLiteral("p") + key, code);
    // A write like any other: it waits for another copy's lock and is refused on data found damaged.
    Transaction transaction(database());
    QVariantMap before;
    if (!transaction.begin(Transaction::Mode::Immediate, error)
        || !ReadRowForAudit(database(), m_table.table, m_table.key, code, &before, error) || !statement.exec(error))
        return false;
    AuditRecorder audit(database());
    // A code with no row leaves before empty: no audit entry is added, and the call still succeeds
    // if flush and commit do.
    if (!before.isEmpty())
        audit.addChange(AuditAction::Delete, m_table.table, code, before, {}, {},
                        m_table.table.compare(QLatin1String("product"), Qt::CaseInsensitive) == 0 ? code : QString());
    return audit.flush(error) && transaction.commit(error);
}

std::unique_ptr<SqlRegisterStore> OpenRegisterStore(const RegisterTable &table, QString *error)
{
    std::unique_ptr<Connection> connection = OpenDataConnection(error);
    if (!connection)
        return nullptr;
    return std::make_unique<SqlRegisterStore>(std::move(connection), table);
}
