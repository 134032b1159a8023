/*
 * Carries out the database tools' data work: the tools' connection, the company name, compaction,
 * repair with a rebuild of product totals, and a check of a data folder. Each successful
 * compaction or repair is followed by RecordDataEvent, which writes an audit row through a
 * connection of its own after the engine's work is done. CheckDataFolder gives the engine a
 * callback that adds version, stock count, purchase order, totals and audit chain findings. Only
 * after the engine returns does it add a marker row for a broken chain.
 */
#include "admin/database_tools.h"

#include "audit/audit_chain.h"
#include "audit/audit_trail.h"

#include "purchasing/purchase_orders.h"

#include "db/data_connection.h"
#include "db/data_version.h"
#include "db/schema.h"
#include "db/stock_totals.h"
#include "engine/transaction.h"
#include "engine/maintenance.h"
#include "stockcount/count_store.h"

#include <QSqlError>
#include <QSqlQuery>

ConnectionSettings ToolsConnectionSettings(const QString &databasePath)
{
    // Every tools connection uses kToolsConnectionLimit and multi-user use, whatever the shared
    // settings say, plus the data layer's file check.
    return {databasePath, kToolsConnectionLimit, true, DataFileCheck()};
}

std::unique_ptr<Connection> OpenToolsConnection(const QString &databasePath, QString *error)
{
    return OpenDataConnection(ToolsConnectionSettings(databasePath), error);
}

bool ReadCompanyName(QSqlDatabase db, QString *name, QString *error, bool *hasRow)
{
    QSqlQuery query(db);
    // A failed query is an error; an empty table is not, and gives an empty name with *hasRow
    // false.
    if (!query.exec(QStringLiteral(" Select of_name from orvexsys "))) {
        *error = query.lastError().text();
        return false;
    }
    const bool found = query.next();
    // next() returns false both at the end of an empty result and on a fetch error; lastError
    // tells the two apart.
    if (!found && query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    *name = found ? query.value(0).toString() : QString();
    if (hasRow)
        *hasRow = found;
    return true;
}

bool RecordDataEvent(const QString &databasePath, const QString &action, const QVariantMap &values, QString *error)
{
    QString failure;
    {
        // Data of a newer build takes no writes of this one, its trail included: nothing to record.
        ConnectionSettings raw = ToolsConnectionSettings(databasePath);
        // An empty checkFile leaves out the data layer's file check for this first look at the
        // version.
        raw.checkFile = {};
        const auto looking = Connection::open(raw, &failure);
        int version = 0;
        // Newer data counts as success with nothing written. If this look cannot open the data or
        // read the version, the code goes on to the normal open, whose failure is then reported.
        if (looking && ReadDataVersion(looking->database(), &version, &failure) && version > kSchemaVersion)
            return true;
    }
    // The inner block has ended, so the looking connection is already closed when this one opens.
    const auto connection = OpenDataConnection(ToolsConnectionSettings(databasePath), &failure);
    if (connection && RecordAuditEvent(connection->database(), action, {}, values, &failure))
        return true;
    // error may be null; the text says the action itself was done and ends with the reason from
    // the open or the audit write.
    if (error)
        *error = QStringLiteral("The %1 was done, but the audit trail could not record it: %2").arg(action, failure);
    return false;
}

bool CompactData(const QString &databasePath, QString *error)
{
    // The && stops early: the audit row is written only after the compaction succeeded, and a
    // failed audit write makes the call return false with the audit message in error.
    return CompactDatabase(databasePath, error, DataMaintenanceOptions())
           && RecordDataEvent(databasePath, AuditAction::Compact, {}, error);
}

bool RepairData(const QString &databasePath, QString *report, QString *error,
                const std::function<bool(const QString &)> &acceptLoss)
{
    MaintenanceOptions options = DataMaintenanceOptions();
    options.acceptLoss = acceptLoss;
    if (!RepairDatabase(databasePath, report, error, options))
        return false;
    // report must not be null. Totals are rebuilt only after a successful repair, and the audit
    // row keeps at most the report's first 1000 characters, rebuilt-totals lines included.
    return RebuildTotalsIfNeeded(databasePath, report, error)
           && RecordDataEvent(databasePath, AuditAction::Repair, {{QStringLiteral("REPORT"), report->left(1000)}}, error);
}

bool RebuildTotalsIfNeeded(const QString &databasePath, QString *report, QString *error)
{
    // The product totals are derived from the lines: whatever differs is rebuilt from them.
    const auto connection = OpenDataConnectionAsIs(ToolsConnectionSettings(databasePath), error);
    if (!connection)
        return false;
    QSqlDatabase db = connection->database();
    int version = 0;
    if (!ReadDataVersion(db, &version, error))
        return false;
    // Data older than kMaintainedTotalsSchemaVersion has no maintained totals to compare, so
    // nothing is done and true is returned.
    if (version < kMaintainedTotalsSchemaVersion)
        return true; // built by the upgrade when the program next opens the data
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    QStringList differing;
    if (!FindStockTotalDifferences(db, &differing, error))
        return false;
    if (differing.isEmpty())
        return true;
    if (!RebuildStockTotals(db, error) || !transaction.commit(error))
        return false;
    differing.append(QStringLiteral("สร้างยอดรวมของสินค้าใหม่จากรายการแล้ว (the product totals were rebuilt from the lines)"));
    *report += (report->isEmpty() || report->endsWith(u'\n') ? QString() : QStringLiteral("\n")) + differing.join(u'\n');
    return true;
}

bool CheckDataFolder(const QString &databasePath, DataCheckResult *result, QString *error)
{
    *result = {};
    MaintenanceOptions options = DataMaintenanceOptions();
    // chain lives outside the callback so that, after CheckData returns, its report still says
    // whether a marker row is needed.
    AuditChainReport chain;
    // The version of the data as the check saw it, read without upgrading anything.
    options.checkData = [&](QSqlDatabase db, QStringList *findings, bool *sound, QString *failure) {
        if (!ReadDataVersion(db, &result->version, failure))
            return false;
        // refusal is filled only when the version is not accepted; known then gates every later
        // group, so data of an unknown version gets only the version line.
        QString refusal;
        const bool known = AcceptDataVersion(result->version, databasePath, &refusal);
        QString line = QStringLiteral("Data version %1 (this program writes %2)").arg(result->version).arg(kSchemaVersion);
        if (!known)
            line += QStringLiteral(": ") + refusal;
        else if (result->version < kSchemaVersion)
            line += QStringLiteral(", upgraded when the program next opens it");
        findings->append(line);
        *sound = *sound && known;
        // Posted stock counts: their documents are there and equal their differences.
        if (known && result->version >= kStockCountSchemaVersion) {
            QStringList counts;
            CountProblem problem;
            if (!CountStore(db).verifyPosted(&counts, &problem)) {
                *failure = problem.english;
                return false;
            }
            findings->append(counts);
            *sound = *sound && counts.isEmpty();
        }
        // Purchase orders: each order's state is what its goods-in documents make it.
        if (known) {
            QStringList orders;
            if (!PurchaseOrders(db).verifyStates(&orders, failure))
                return false;
            findings->append(orders);
            *sound = *sound && orders.isEmpty();
        }
        // The product totals equal the sums of their lines.
        if (known && result->version >= kMaintainedTotalsSchemaVersion) {
            QStringList totals;
            if (!FindStockTotalDifferences(db, &totals, failure))
                return false;
            findings->append(totals);
            *sound = *sound && totals.isEmpty();
        }
        // The audit trail's chain, row by row.
        if (known && result->version >= kAuditSchemaVersion) {
            if (!VerifyAuditChain(db, &chain, failure))
                return false;
            for (const AuditChainProblem &problem : chain.problems)
                findings->append(problem.text());
            // When the chain does not verify, the seq of its first problem becomes
            // firstBadAuditRow; otherwise that stays 0 and a summary line is added.
            if (chain.ok())
                findings->append(QStringLiteral("Audit trail: %1 rows, the chain verifies").arg(chain.rows));
            else
                result->firstBadAuditRow = chain.problems.first().seq;
            *sound = *sound && chain.ok();
        }
        return true;
    };
    if (!CheckData(databasePath, kToolsConnectionLimit, &result->findings, &result->sound, error, options))
        return false;
    // The marker comes only after the check. Failing to add it is only reported among the
    // findings, and the call still returns true.
    if (chain.needsMarker()) {
        // The trail goes on after a row that says where the chain was found broken.
        QString failure;
        const std::unique_ptr<Connection> connection = OpenDataConnectionAsIs(ToolsConnectionSettings(databasePath), &failure);
        if (!connection || !MarkBrokenChain(connection->database(), chain, &failure))
            result->findings.append(QStringLiteral("The row saying the chain was found broken could not be added (%1)").arg(failure));
        else
            result->findings.append(QStringLiteral("A row saying the chain was found broken was added; the trail goes on from it"));
    }
    return true;
}

QString FinishedText()
{
    return QStringLiteral("เสร็จแล้ว ...");
}

QString CompactFailedText(const QString &reason)
{
    // The reason is trimmed so that its line breaks at either end do not leave blank space inside
    // the brackets.
    return QStringLiteral("บีบอัดฐานข้อมูลไม่สำเร็จ ฐานข้อมูลยังเป็นอย่างเดิม\n(%1)").arg(reason.trimmed());
}

QString RepairFindingsText(const QString &report)
{
    return QStringLiteral("ซ่อมฐานข้อมูลแล้ว พบปัญหาดังนี้\n(%1)").arg(report.trimmed());
}

QString RepairFailedText(const QString &reason)
{
    return QStringLiteral("ซ่อมฐานข้อมูลไม่สำเร็จ ฐานข้อมูลยังเป็นอย่างเดิม\n(%1)").arg(reason.trimmed());
}

QString BackupListFailedText(const QString &reason)
{
    return QStringLiteral("อ่านรายการข้อมูลสำรองไม่ได้\n(%1)").arg(reason.trimmed());
}

QString RepairLossQuestion(const QString &findings)
{
    return QStringLiteral("ซ่อมฐานข้อมูลได้ แต่มีบางรายการที่อ่านไม่ได้ ซึ่งจะไม่มีในฐานข้อมูลที่ซ่อมแล้ว\n\n%1\n\n"
                          "ต้องการใช้ฐานข้อมูลที่ซ่อมแล้วแทนของเดิมหรือไม่")
        .arg(findings);
}
