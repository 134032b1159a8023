/*
 * Reads and updates the one settings row of orvexsys through SettingsRowStore, which owns its
 * connection. read returns the first row as a map. save writes the listed columns, with the
 * emptied ones forced to empty text, to the row found by its old OF_NO, inside an immediate
 * transaction that reads the row before and after for the audit trail and commits only after the
 * audit flush.
 */
#include "registers/settings_row.h"

#include "audit/audit_trail.h"

#include "db/data_connection.h"
#include "engine/transaction.h"
#include "registers/register_statements.h"
#include "report/query_rows.h"

#include <QSqlRecord>

SettingsRowStore::SettingsRowStore(std::unique_ptr<Connection> connection, SettingsColumns columns)
    : m_connection(std::move(connection))
    , m_columns(std::move(columns))
{
}

SettingsRowStore::~SettingsRowStore() = default;

bool SettingsRowStore::read(QVariantMap *row, QString *error)
{
    SqlStatement statement(m_connection->database(), {QStringLiteral(" select * from orvexsys ")});
    if (!statement.exec(error))
        return false;
    // No row at all is a failure with a message, not an empty map; with several rows only the
    // first one returned is read.
    if (!statement.query().next()) {
        if (error)
            *error = QStringLiteral("The settings row of orvexsys is missing");
        return false;
    }
    *row = RowFromRecord(statement.query().record());
    return true;
}

bool SettingsRowStore::save(const QVariantMap &texts, const QString &oldKey, QString *error)
{
    const QStringList columns = m_columns.written + m_columns.emptied;
    QVariantMap values = texts;
    // Emptied columns are written as empty text whatever texts holds for them.
    for (const QString &column : m_columns.emptied)
        values.insert(column, QString());
    SqlStatement statement(m_connection->database(),
                           UpdateLines(QStringLiteral("orvexsys"), columns, QStringLiteral("OF_NO"), m_columns.oldKeyParameter));
    if (!BindTexts(statement, columns, m_columns.numbers, values, error))
        return false;
    statement.bind(m_columns.oldKeyParameter, oldKey);
    // A write like any other: it waits for another copy's lock and is refused on data found damaged.
    QSqlDatabase db = m_connection->database();
    Transaction transaction(db);
    QVariantMap before;
    if (!transaction.begin(Transaction::Mode::Immediate, error)
        || !ReadRowForAudit(db, QStringLiteral("orvexsys"), QStringLiteral("OF_NO"), oldKey, &before, error)
        || !statement.exec(error))
        return false;
    // A row whose OF_NO is not the one read is not found: that is a failed save, not a quiet one.
    if (statement.query().numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("No settings row has OF_NO '%1'").arg(oldKey);
        return false;
    }
    QVariantMap after;
    // The after row is found by the OF_NO in texts when it holds one, otherwise by oldKey.
    if (!ReadRowForAudit(db, QStringLiteral("orvexsys"), QStringLiteral("OF_NO"), values.value(QStringLiteral("OF_NO"), oldKey),
                         &after, error))
        return false;
    AuditRecorder audit(db);
    audit.addChange(AuditAction::Update, QStringLiteral("orvexsys"), oldKey, before, after);
    // Flush precedes commit, so a failed audit write leaves the update uncommitted.
    return audit.flush(error) && transaction.commit(error);
}

std::unique_ptr<SettingsRowStore> OpenSettingsRowStore(const SettingsColumns &columns, QString *error)
{
    std::unique_ptr<Connection> connection = OpenDataConnection(error);
    if (!connection)
        return nullptr;
    return std::make_unique<SettingsRowStore>(std::move(connection), columns);
}
