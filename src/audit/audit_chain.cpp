/*
 * Builds, binds, reads and verifies the rows of the audit trail's hash chain. MakeAuditRow cuts an
 * entry's texts to their column widths. AuditDigest hashes a row's fields together with the
 * previous row's digest. VerifyAuditChain walks the rows in seq order from the archive anchor held
 * in audit_head, recomputing each digest and collecting problems in an AuditChainReport.
 * MarkBrokenChain then records a ChainBroken event naming the first problem when the report still
 * needs a marker.
 */
#include "audit/audit_chain.h"

#include "db/sql_statement.h"
#include "db/schema.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlRecord>

namespace {

// The widths of the trail's text columns, looked up once.
struct TrailWidths
{
    int user, computer, action, table, key, document, product;
};

const TrailWidths &trailWidths()
{
    // A function-local static is initialised once, on the first call, so the widths are fixed for
    // the life of the process.
    static const TrailWidths widths = [] {
        const auto width = [](const char *column) {
            return ColumnWidth(QStringLiteral("audit_trail"), QString::fromLatin1(column));
        };
        return TrailWidths{width("USRNAME"), width("COMPUTER"), width("ACTION"), width("TBL_NAME"),
                           width("ROW_KEY"),  width("INV_NO"),   width("PRO_NO")};
    }();
    return widths;
}

// A text as its column keeps it.
QString fitted(const QString &text, int width)
{
    // A width of 0 or less leaves the text whole. A width of 10 keeps the first 10 QChar units.
    return width > 0 ? text.left(width) : text;
}

} // namespace

AuditRow MakeAuditRow(const AuditEntry &entry, const AuditActor &actor, const QString &time)
{
    // seq and digest stay at 0 and empty here, for the caller to set.
    AuditRow row;
    row.time = time;
    const TrailWidths &widths = trailWidths();
    row.user = fitted(actor.user, widths.user);
    row.level = actor.level;
    row.computer = fitted(actor.computer, widths.computer);
    row.action = fitted(entry.action, widths.action);
    row.table = fitted(entry.table, widths.table);
    row.key = fitted(entry.key, widths.key);
    row.document = fitted(entry.document, widths.document);
    row.product = fitted(entry.product, widths.product);
    row.before = AuditValuesText(entry.before);
    row.after = AuditValuesText(entry.after);
    return row;
}

void BindAuditRow(SqlStatement &statement, const QString &suffix, const AuditRow &row)
{
    // The suffix lets several rows be bound in one statement: suffix "2" binds :seq2, :at_time2
    // and so on.
    const auto bind = [&](const char *name, const QVariant &value) {
        statement.bind(QLatin1String(name) + suffix, value);
    };
    bind("seq", row.seq);
    bind("at_time", row.time);
    bind("usrname", row.user);
    bind("usr_level", row.level);
    bind("computer", row.computer);
    bind("action", row.action);
    bind("tbl_name", row.table);
    bind("row_key", row.key);
    bind("inv_no", row.document);
    bind("pro_no", row.product);
    bind("before_val", row.before);
    bind("after_val", row.after);
    bind("digest", row.digest);
}

AuditRow AuditRowOf(const QSqlQuery &query)
{
    AuditRow row;
    // The value positions follow the order of kAuditColumns. A change to one needs the same change
    // to the other.
    row.seq = query.value(0).toLongLong();
    row.time = query.value(1).toString();
    row.user = query.value(2).toString();
    row.level = query.value(3).toInt();
    row.computer = query.value(4).toString();
    row.action = query.value(5).toString();
    row.table = query.value(6).toString();
    row.key = query.value(7).toString();
    row.document = query.value(8).toString();
    row.product = query.value(9).toString();
    row.before = query.value(10).toString();
    row.after = query.value(11).toString();
    row.digest = query.value(12).toString();
    return row;
}

QString AuditDigest(const AuditRow &row, const QString &previousDigest)
{
    // A JSON array keeps field boundaries apart: "ab","c" and "a","bc" serialise differently. seq
    // and level go in as text. The row's own digest is left out, and the previous digest comes
    // last.
    const QJsonArray fields = {QString::number(row.seq), row.time, row.user, QString::number(row.level), row.computer,
                               row.action, row.table, row.key, row.document, row.product, row.before, row.after,
                               previousDigest};
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(fields).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256).toHex());
}

QString AuditChainProblem::text() const
{
    switch (kind) {
    case Kind::Changed:
        return QStringLiteral("ประวัติการแก้ไขข้อมูลรายการที่ %1 ถูกแก้ไข (audit row %1 was changed)").arg(seq);
    case Kind::Removed:
        return QStringLiteral("ประวัติการแก้ไขข้อมูลรายการที่ %1 ถูกลบ (audit row %1 was removed)").arg(seq);
    case Kind::Inserted:
        return QStringLiteral("ประวัติการแก้ไขข้อมูลรายการที่ %1 ถูกเพิ่มโดยไม่ผ่านโปรแกรม (audit row %1 was inserted by hand)").arg(seq);
    case Kind::Marked:
        return QStringLiteral("ประวัติการแก้ไขข้อมูลรายการที่ %1 บันทึกว่าพบห่วงโซ่ประวัติขาด (audit row %1 records that the chain "
                              "was found broken)")
            .arg(seq);
    }
    // Reached only for a value outside the listed kinds, which gets an empty text.
    return {};
}

bool AuditChainReport::needsMarker() const
{
    bool unmarked = false;
    for (const AuditChainProblem &problem : problems)
        unmarked = problem.kind != AuditChainProblem::Kind::Marked;
    return unmarked;
}

bool VerifyAuditChain(QSqlDatabase db, AuditChainReport *report, QString *error)
{
    *report = {};
    SqlStatement head(db, {QStringLiteral(" select head_seq, head_digest, base_seq, base_digest from audit_head "),
                           QStringLiteral(" where id = :head_id ")});
    head.bind(QStringLiteral("head_id"), 1);
    if (!head.exec(error))
        return false;
    // With no row, readWhole is asked first, so a read error is reported as itself rather than as
    // a missing head.
    if (!head.query().next()) {
        if (!head.readWhole(error))
            return false;
        if (error)
            *error = QStringLiteral("The audit trail has no head row (audit_head)");
        return false;
    }
    report->headSeq = head.query().value(0).toLongLong();
    const qint64 baseSeq = head.query().value(2).toLongLong();
    // The walk starts from base_digest, so the first row after an archive must chain onto the
    // archived anchor.
    QString previous = head.query().value(3).toString();
    head.query().finish();
    report->firstSeq = baseSeq + 1;

    SqlStatement rows(db, {QStringLiteral(" select %1 from audit_trail order by seq ").arg(QLatin1String(kAuditColumns))});
    rows.query().setForwardOnly(true);
    if (!rows.exec(error))
        return false;
    using Kind = AuditChainProblem::Kind;
    const auto problem = [report](Kind kind, qint64 seq) { report->problems.append({kind, seq}); };
    qint64 expected = baseSeq + 1;
    QSqlQuery &query = rows.query();
    while (query.next()) {
        const AuditRow row = AuditRowOf(query);
        ++report->rows;
        // With base 100 and head 150, a row 99 or a repeated number is below expected, and a row
        // 151 is above the head. Both count as Inserted. Only a row beyond the head moves previous
        // and expected on, becoming the new tail. A lower one is passed over.
        if (row.seq < expected || row.seq > report->headSeq) {
            // A number already used (or archived), or beyond the tail the last write left.
            problem(Kind::Inserted, row.seq);
            if (row.seq > report->headSeq) {
                previous = row.digest;
                expected = row.seq + 1;
            }
            continue;
        }
        // A gap is reported once at its first missing number: expected 104 with row 106 gives
        // Removed 104. Row 106's digest is not checked against the row before the gap.
        if (row.seq > expected) {
            problem(Kind::Removed, expected);
        } else if (AuditDigest(row, previous) != row.digest) {
            problem(Kind::Changed, row.seq);
        }
        // A ChainBroken row is reported as Marked even when its digest matches.
        if (row.action == AuditAction::ChainBroken)
            problem(Kind::Marked, row.seq);
        // The stored digest is carried on even for a Changed row, so one edited row does not make
        // every later row fail.
        previous = row.digest;
        expected = row.seq + 1;
    }
    if (!rows.readWhole(error))
        return false;
    query.finish();
    // Rows missing at the tail: a last row of 148 with head 150 gives Removed 149. An empty trail
    // with base 100 gives Removed 101.
    if (expected <= report->headSeq)
        problem(Kind::Removed, expected);
    return true;
}

bool MarkBrokenChain(QSqlDatabase db, const AuditChainReport &report, QString *error)
{
    // Succeeds without writing anything when no marker is needed.
    if (!report.needsMarker())
        return true;
    // The marker names the first problem in chain order, with its number and text.
    const AuditChainProblem &first = report.problems.first();
    AuditEntry marker;
    marker.action = AuditAction::ChainBroken;
    marker.table = QStringLiteral("audit_trail");
    marker.key = QString::number(first.seq);
    marker.after = {{QStringLiteral("FIRST_BAD_SEQ"), first.seq}, {QStringLiteral("PROBLEM"), first.text()}};
    return RecordAuditEvent(db, marker, error);
}
