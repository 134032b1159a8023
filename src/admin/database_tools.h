#pragma once

#include "engine/connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The data work of the database tools, shared by the tools window and the commands: compaction,
// repair and the check of a data folder's data, on the file or on the server alike. Nothing here
// shows a dialog.

// The tools window's own connection allows up to 10 connections and multi-user use, whatever the
// shared DbMaxConnections and DbMultiUser say.
inline constexpr int kToolsConnectionLimit = 10;
ConnectionSettings ToolsConnectionSettings(const QString &databasePath);

// Opens the tools' connection to the data of databasePath (an older data file is upgraded as any
// window's connection does); nullptr with the engine's error.
std::unique_ptr<Connection> OpenToolsConnection(const QString &databasePath, QString *error);

// The company name of the settings row ("Select of_name from orvexsys", first row); *hasRow
// says whether the table holds a row at all (the name is empty without one).
bool ReadCompanyName(QSqlDatabase db, QString *name, QString *error, bool *hasRow = nullptr);

// Compaction and repair through the engine's proven operations, with the data layer's refusal of
// files of other programs and of newer builds. acceptLoss is asked, with the repair's findings,
// before a repaired copy that lacks rows which could not be read replaces the file; without it
// such a copy is never put in place.
// Records a maintenance of the data (backup, restore, repair, compaction ...) in the audit trail of
// the data of databasePath, in a transaction of its own once the work is done. A failure says that
// the work itself was done.
bool RecordDataEvent(const QString &databasePath, const QString &action, const QVariantMap &values, QString *error);

bool CompactData(const QString &databasePath, QString *error);
bool RepairData(const QString &databasePath, QString *report, QString *error,
                const std::function<bool(const QString &report)> &acceptLoss = {});
// After a repair: rebuilds the product totals from the lines when any differs, and adds the
// products that differed to the report.
bool RebuildTotalsIfNeeded(const QString &databasePath, QString *report, QString *error);

// The check of "larderon check": the engine's integrity check and the data version, nothing
// changed. sound only when no damage is found and this build can open the version.
struct DataCheckResult
{
    QStringList findings;
    int version = 0;
    bool sound = false;
    // The first row of the audit trail's chain that was changed, removed or inserted by hand; 0
    // when the chain verifies.
    qint64 firstBadAuditRow = 0;
};
// A broken audit chain is reported among the findings, and (once per break) a row saying so is added
// to the trail, which goes on from it.
bool CheckDataFolder(const QString &databasePath, DataCheckResult *result, QString *error);

// The messages of the tools.
QString FinishedText();                                // "เสร็จแล้ว ..."
QString RepairLossQuestion(const QString &findings);   // before a copy that lacks rows is put in place
// The engine's English reasons and findings follow these sentences in brackets.
QString CompactFailedText(const QString &reason);
QString RepairFindingsText(const QString &report);     // a repair that found and mended damage
QString RepairFailedText(const QString &reason);
QString BackupListFailedText(const QString &reason);
