#pragma once

#include "audit/audit_trail.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

class SqlStatement;

// One stored row of audit_trail.
struct AuditRow
{
    qint64 seq = 0;
    QString time; // yyyy-MM-dd HH:mm:ss
    QString user;
    int level = 0;
    QString computer;
    QString action;
    QString table;
    QString key;
    QString document;
    QString product;
    QString before; // JSON object text, or empty
    QString after;
    QString digest;
};

// The columns of audit_trail in the order AuditRowOf reads them.
inline constexpr char kAuditColumns[] =
    "seq, at_time, usrname, usr_level, computer, action, tbl_name, row_key, inv_no, pro_no, before_val, after_val, digest";

// The row an entry becomes (texts cut to their columns' widths, so the digest covers what is kept);
// the caller gives it its number and digest.
AuditRow MakeAuditRow(const AuditEntry &entry, const AuditActor &actor, const QString &time);
// Binds :seqN, :at_timeN ... :digestN with N = suffix.
void BindAuditRow(SqlStatement &statement, const QString &suffix, const AuditRow &row);
// The current row of a query that selected kAuditColumns.
AuditRow AuditRowOf(const QSqlQuery &query);

// SHA-256, in lower-case hex, of the row's own fields (everything but its digest) and the digest of
// the row before it, serialised as one compact JSON array so that no two rows serialise alike.
QString AuditDigest(const AuditRow &row, const QString &previousDigest);

// What a walk over the chain found wrong with one row.
struct AuditChainProblem
{
    enum class Kind {
        Changed,  // the row's content no longer gives its digest
        Removed,  // rows are missing before this one (its number skips)
        Inserted, // the row was added: beyond the chain's recorded tail, or taking another's place
        Marked,   // the program found the chain broken here and went on after this row
    };
    Kind kind = Kind::Changed;
    qint64 seq = 0; // the row that shows it (Removed: the first missing number)
    QString text() const; // Thai, the English in brackets
};

struct AuditChainReport
{
    qint64 rows = 0;      // rows walked
    qint64 firstSeq = 0;  // the first number the chain holds now (after an archive: the anchor + 1)
    qint64 headSeq = 0;   // the tail the head names
    QList<AuditChainProblem> problems; // in the chain's order
    bool ok() const { return problems.isEmpty(); }
    // A problem other than a marker with no marker row written after it yet.
    bool needsMarker() const;
};

// Walks the whole chain from the archive's anchor to the head. A changed row is reported and the walk
// goes on from its stored digest, so every later fault is found too.
bool VerifyAuditChain(QSqlDatabase db, AuditChainReport *report, QString *error);

// Appends the row that says the chain was found broken (naming the first bad row), in a transaction
// of its own, when report.needsMarker(); the chain goes on from it.
bool MarkBrokenChain(QSqlDatabase db, const AuditChainReport &report, QString *error);
