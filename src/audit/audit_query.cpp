/*
 * Reads filtered audit rows, renders them for display and export, and archives old rows out of the
 * chain. filterStatement builds a select from an AuditFilter, and run executes it forward-only,
 * handing each row to a callback. Each Read function picks its columns and collects what comes
 * back. AuditCsv and AuditJson turn rows into file contents. ArchiveAuditRows works inside one
 * immediate transaction: it verifies the chain, writes the oldest rows to a JSON file, deletes
 * them and moves the anchor in audit_head to the last row archived.
 */
#include "audit/audit_query.h"

#include "audit/audit_trail.h"
#include "common/atomic_file.h"
#include "db/sql_statement.h"
#include "engine/transaction.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace {

QString dayStart(const QDate &day)
{
    // 5 January 2024 gives "2024-01-05 00:00:00". This compares as text against at_time, which is
    // stored in the same yyyy-MM-dd HH:mm:ss layout.
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString csvField(const QString &text)
{
    // Only a field holding a comma, a quote or a line break is quoted, and its quotes are doubled:
    // say "hi" becomes "say ""hi""".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QJsonValue valuesJson(const QString &text)
{
    // An empty text gives an empty object. So does a text that does not parse as a JSON object,
    // since QJsonDocument::object() then returns an empty one.
    if (text.isEmpty())
        return QJsonObject();
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

namespace {

// The statement of a filter: what it selects (columns), its conditions (and those of extra), its order.
struct FilterStatement
{
    // lines make up the SQL text, and values are the named binds each line refers to.
    QStringList lines;
    QList<QPair<QString, QVariant>> values;
};

FilterStatement filterStatement(const AuditFilter &filter, const QString &columns, bool withLimit, QStringList extra = {},
                                QList<QPair<QString, QVariant>> extraValues = {})
{
    FilterStatement statement;
    // The caller's extra conditions come first, then the filter's own, all joined with "and".
    QStringList conditions = extra;
    statement.values = extraValues;
    if (filter.from.isValid()) {
        conditions.append(QStringLiteral("at_time >= :from_time"));
        statement.values.append({QStringLiteral("from_time"), dayStart(filter.from)});
    }
    if (filter.to.isValid()) {
        conditions.append(QStringLiteral("at_time < :to_time"));
        // The to day is included whole: to 2024-01-05 selects at_time < "2024-01-06 00:00:00".
        statement.values.append({QStringLiteral("to_time"), dayStart(filter.to.addDays(1))});
    }
    const struct
    {
        const char *column;
        // The values are references into filter, so they hold only while filter does, which is
        // enough within this call.
        const QString &value;
    } exact[] = {{"usrname", filter.user}, {"action", filter.action}, {"inv_no", filter.document}, {"pro_no", filter.product}};
    for (const auto &e : exact) {
        if (e.value.isEmpty())
            continue;
        // Column names come from the fixed list, and values are always bound: a user filter gives
        // "usrname = :f_usrname".
        conditions.append(QStringLiteral("%1 = :f_%1").arg(QLatin1String(e.column)));
        statement.values.append({QStringLiteral("f_") + QLatin1String(e.column), e.value});
    }
    statement.lines = QStringList{QStringLiteral(" select %1 from audit_trail ").arg(columns)};
    if (!conditions.isEmpty())
        statement.lines.append(QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")));
    statement.lines.append(filter.newestFirst ? QStringLiteral(" order by seq desc ") : QStringLiteral(" order by seq "));
    // The limit applies only when withLimit is set and limit is positive, so 0 means every row.
    // With newestFirst and limit 50, the newest 50 rows are returned.
    if (withLimit && filter.limit > 0) {
        statement.lines.append(QStringLiteral(" limit :row_limit "));
        statement.values.append({QStringLiteral("row_limit"), filter.limit});
    }
    return statement;
}

bool run(QSqlDatabase db, const FilterStatement &made, const std::function<void(const QSqlQuery &)> &row, QString *error)
{
    SqlStatement select(db, made.lines);
    select.query().setForwardOnly(true);
    for (const auto &value : made.values)
        select.bind(value.first, value.second);
    if (!select.exec(error))
        return false;
    // next() returns false both at the end and on a read error, so readWhole is checked before the
    // result counts.
    while (select.query().next())
        row(select.query());
    if (!select.readWhole(error))
        return false;
    select.query().finish();
    return true;
}

} // namespace

bool ReadAuditRows(QSqlDatabase db, const AuditFilter &filter, QList<AuditRow> *rows, QString *error)
{
    rows->clear();
    // Every column, newest or oldest first, limited as the filter says.
    return run(db, filterStatement(filter, QLatin1String(kAuditColumns), true),
               [rows](const QSqlQuery &query) { rows->append(AuditRowOf(query)); }, error);
}

bool ReadAuditNumbers(QSqlDatabase db, const AuditFilter &filter, QList<qint64> *numbers, QString *error)
{
    numbers->clear();
    // Only the numbers of the matching rows, with the same order and limit.
    return run(db, filterStatement(filter, QStringLiteral("seq"), true),
               [numbers](const QSqlQuery &query) { numbers->append(query.value(0).toLongLong()); }, error);
}

bool ReadAuditRange(QSqlDatabase db, const AuditFilter &filter, qint64 first, qint64 last, QList<AuditRow> *rows,
                    QString *error)
{
    rows->clear();
    // The filter's limit is ignored here, and reversed bounds are swapped: first 20, last 10 reads
    // 10 to 20. The filter's other conditions still apply.
    return run(db,
               filterStatement(filter, QLatin1String(kAuditColumns), false,
                               {QStringLiteral("seq >= :range_first"), QStringLiteral("seq <= :range_last")},
                               {{QStringLiteral("range_first"), std::min(first, last)},
                                {QStringLiteral("range_last"), std::max(first, last)}}),
               [rows](const QSqlQuery &query) { rows->append(AuditRowOf(query)); }, error);
}

QStringList AuditColumnCaptions()
{
    // Captions, keys and cells line up by position, 12 in each list with no digest. A change to
    // one list needs the same change to the others.
    return {QStringLiteral("ลำดับ"),     QStringLiteral("วันเวลา"),   QStringLiteral("ผู้ใช้"),    QStringLiteral("ระดับ"),
            QStringLiteral("เครื่อง"),    QStringLiteral("การกระทำ"), QStringLiteral("ตาราง"),    QStringLiteral("รหัสรายการ"),
            QStringLiteral("เลขที่เอกสาร"), QStringLiteral("รหัสสินค้า"), QStringLiteral("ก่อนแก้ไข"), QStringLiteral("หลังแก้ไข")};
}

QStringList AuditColumnKeys()
{
    return {QStringLiteral("seq"),      QStringLiteral("time"),     QStringLiteral("user"),    QStringLiteral("level"),
            QStringLiteral("computer"), QStringLiteral("action"),   QStringLiteral("table"),   QStringLiteral("key"),
            QStringLiteral("document"), QStringLiteral("product"),  QStringLiteral("before"),  QStringLiteral("after")};
}

QStringList AuditRowCells(const AuditRow &row)
{
    return {QString::number(row.seq), row.time,     row.user,     QString::number(row.level),
            row.computer,             row.action,   row.table,    row.key,
            row.document,             row.product,  row.before,   row.after};
}

QByteArray AuditCsv(const QList<AuditRow> &rows)
{
    QString text;
    const auto line = [&text](const QStringList &cells) {
        QStringList fields;
        for (const QString &cell : cells)
            fields.append(csvField(cell));
        text += fields.join(u',') + QStringLiteral("\r\n");
    };
    // The header row uses the keys, not the Thai captions. Lines end in CRLF, and the text is
    // prefixed with the UTF-8 byte order mark.
    line(AuditColumnKeys());
    for (const AuditRow &row : rows)
        line(AuditRowCells(row));
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QJsonArray AuditJson(const QList<AuditRow> &rows)
{
    QJsonArray out;
    for (const AuditRow &row : rows) {
        // Unlike the CSV, this keeps the digest, and it gives before and after as objects rather
        // than text.
        out.append(QJsonObject{{QStringLiteral("seq"), row.seq},
                               {QStringLiteral("time"), row.time},
                               {QStringLiteral("user"), row.user},
                               {QStringLiteral("level"), row.level},
                               {QStringLiteral("computer"), row.computer},
                               {QStringLiteral("action"), row.action},
                               {QStringLiteral("table"), row.table},
                               {QStringLiteral("key"), row.key},
                               {QStringLiteral("document"), row.document},
                               {QStringLiteral("product"), row.product},
                               {QStringLiteral("before"), valuesJson(row.before)},
                               {QStringLiteral("after"), valuesJson(row.after)},
                               {QStringLiteral("digest"), row.digest}});
    }
    return out;
}

QStringList AuditActions()
{
    using namespace AuditAction;
    // The 18 action names, in this order.
    return {Insert, Update, Delete, Login, LoginFailed, Logout, Grant, PasswordChange, PasswordReset, Backup,
            Restore, Repair, Compact, MoveToServer, Import, CountPost, Archive, ChainBroken};
}

bool ArchiveAuditRows(QSqlDatabase db, const QDate &before, const QString &fileName, qint64 *archived, QString *error)
{
    *archived = 0;
    Transaction transaction(db);
    // The chain check, the select, the delete, the anchor update and the Archive event all run
    // within this one transaction.
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    AuditChainReport chain;
    if (!VerifyAuditChain(db, &chain, error))
        return false;
    // A chain that does not verify is never archived, and the message names its first problem.
    if (!chain.ok()) {
        if (error)
            *error = QStringLiteral("The chain does not verify (%1); nothing was archived").arg(chain.problems.first().text());
        return false;
    }
    // The last row always stays: the chain's tail is never archived.
    SqlStatement last(db, {QStringLiteral(" select coalesce(max(seq), 0) from audit_trail where at_time < :before_time "),
                           QStringLiteral(" and seq < (select max(seq) from audit_trail) ")});
    // Only rows from before that day's start count. The tail row is kept by the statement's second
    // condition. With no such row, coalesce gives 0.
    last.bind(QStringLiteral("before_time"), dayStart(before));
    bool ok = false;
    const qint64 lastSeq = QueryScalar(last, error, &ok).toLongLong();
    if (!ok)
        return false;
    // Nothing to archive means 0, or a number already archived. The empty transaction is
    // committed, no file is written and *archived stays 0.
    if (lastSeq < chain.firstSeq)
        return transaction.commit(error);
    QList<AuditRow> rows;
    SqlStatement select(db, {QStringLiteral(" select %1 from audit_trail where seq <= :last_seq order by seq ")
                                 .arg(QLatin1String(kAuditColumns))});
    // Earlier numbers were deleted by earlier archives, so this reads from firstSeq up to lastSeq.
    select.bind(QStringLiteral("last_seq"), lastSeq);
    if (!select.exec(error))
        return false;
    while (select.query().next())
        rows.append(AuditRowOf(select.query()));
    if (!select.readWhole(error))
        return false;
    select.query().finish();
    // The file first: the rows leave the data only once they are in it.
    const QJsonObject file{{QStringLiteral("first_seq"), rows.first().seq},
                           {QStringLiteral("last_seq"), rows.last().seq},
                           {QStringLiteral("rows"), AuditJson(rows)}};
    OutputOptions options;
    options.existing = ExistingFile::Keep;
    if (!WriteFileWhole(fileName, QJsonDocument(file).toJson(QJsonDocument::Indented), options, error))
        return false;
    SqlStatement remove(db, {QStringLiteral(" delete from audit_trail where seq <= :last_seq ")});
    remove.bind(QStringLiteral("last_seq"), lastSeq);
    SqlStatement anchor(db, {QStringLiteral(" update audit_head set base_seq = :base_seq, base_digest = :base_digest "),
                             QStringLiteral(" where id = :head_id ")});
    // The new anchor is the last archived row. The next VerifyAuditChain starts at lastSeq + 1 and
    // chains onto its digest.
    anchor.bind(QStringLiteral("base_seq"), lastSeq)
        .bind(QStringLiteral("base_digest"), rows.last().digest)
        .bind(QStringLiteral("head_id"), 1);
    AuditRecorder audit(db);
    // The Archive event records the file and the range, and it is flushed within the same
    // transaction as the delete.
    audit.add({AuditAction::Archive, QStringLiteral("audit_trail"), QString::number(lastSeq), {}, {}, {},
               {{QStringLiteral("FILE"), fileName},
                {QStringLiteral("FIRST_SEQ"), rows.first().seq},
                {QStringLiteral("LAST_SEQ"), lastSeq},
                {QStringLiteral("LAST_DIGEST"), rows.last().digest}}});
    // The order is delete, anchor, event, commit. If any step fails, the written file is removed.
    if (!remove.exec(error) || !anchor.exec(error) || !audit.flush(error) || !transaction.commit(error)) {
        // The file holds rows that are still in the data: it goes again.
        QFile::remove(fileName);
        return false;
    }
    *archived = rows.size();
    return true;
}
