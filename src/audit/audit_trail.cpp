/*
 * Records changes to the audit trail as a chain in which each row's digest is computed from the
 * previous row's digest. RowChange reduces a row's before and after values to the columns worth
 * keeping. AuditRecorder gathers entries during a write, and flush numbers them after the chain's
 * tail, digests them, inserts them and moves audit_head to the last one. On a server, a recorder
 * that remembers the head first tries a single statement that inserts only where the head is
 * unchanged; if nothing is written, it reads the head locked, and carryingLines lets another
 * statement of the write take the rows along. A mismatch between audit_head and the trail's last
 * row adds a ChainBroken marker row before the entries.
 */
#include "audit/audit_trail.h"

#include <QScopeGuard>

#include "audit/audit_chain.h"
#include "common/shared_state.h"
#include "db/sql_statement.h"
#include "engine/data_store.h"
#include "engine/transaction.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Rows written by one statement on the file: far below its limit of parameters.
constexpr int kRowsPerInsert = 100;

// The effective user's account name; the USER variable is the fallback when the passwd lookup
// finds no entry.
QString operatingSystemUser()
{
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Null, invalid, empty text and empty bytes all count as empty, so a NULL column becoming '' is
// not a change.
bool isEmptyValue(const QVariant &value)
{
    return value.isNull() || !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())
           || (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty());
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isEmptyValue(a) && isEmptyValue(b))
        return true;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return x == y || std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
    }
    return a.toString() == b.toString();
}

// What the trail keeps of a value: a picture only by its size.
QVariant keptValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(%1 bytes)").arg(value.toByteArray().size());
    // A null is kept as an empty text, so the JSON holds "" rather than null.
    if (value.isNull() || !value.isValid())
        return QStringLiteral("");
    return value;
}

// Keys are upper-cased so that maps read with differently cased column names line up; two keys
// differing only in case collapse to one.
QVariantMap upperKeys(const QVariantMap &values)
{
    QVariantMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

// One statement for rows rows, with every parameter suffixed by its row index: rows 2 gives
// (:seq0, ...) and ,(:seq1, ...), which BindAuditRow fills with the same suffix.
QStringList insertLines(int rows)
{
    QStringList lines = {QStringLiteral(" insert into audit_trail (seq, at_time, usrname, usr_level, computer, action, tbl_name, "),
                         QStringLiteral(" row_key, inv_no, pro_no, before_val, after_val, digest) values ")};
    for (int i = 0; i < rows; ++i) {
        lines.append(QStringLiteral(" %1(:seq%2, :at_time%2, :usrname%2, :usr_level%2, :computer%2, :action%2, :tbl_name%2, "
                                    ":row_key%2, :inv_no%2, :pro_no%2, :before_val%2, :after_val%2, :digest%2) ")
                         .arg(i == 0 ? QString() : QStringLiteral(","))
                         .arg(i));
    }
    return lines;
}

// On a server a write's rows travel as one value, a JSON array of objects keyed by the column
// names, which the insert takes apart into rows of the table's own types: one value to send and one
// statement text however many rows a write has.
QStringList insertFromJsonLines()
{
    return {QStringLiteral(" insert into audit_trail (seq, at_time, usrname, usr_level, computer, action, tbl_name, "),
            QStringLiteral(" row_key, inv_no, pro_no, before_val, after_val, digest) "),
            QStringLiteral(" select seq, at_time, usrname, usr_level, computer, action, tbl_name, "),
            QStringLiteral(" row_key, inv_no, pro_no, before_val, after_val, digest "),
            QStringLiteral(" from json_populate_recordset(null::audit_trail, cast(:audit_rows as json)) ")};
}

// The keys are the column names, which json_populate_recordset matches against audit_trail's
// columns.
QString rowsJson(const QList<AuditRow> &rows)
{
    // A null text stays null, as a bound value would.
    const auto text = [](const QString &value) { return value.isNull() ? QJsonValue() : QJsonValue(value); };
    QJsonArray array;
    for (const AuditRow &row : rows) {
        array.append(QJsonObject{{QStringLiteral("seq"), row.seq},
                                 {QStringLiteral("at_time"), text(row.time)},
                                 {QStringLiteral("usrname"), text(row.user)},
                                 {QStringLiteral("usr_level"), row.level},
                                 {QStringLiteral("computer"), text(row.computer)},
                                 {QStringLiteral("action"), text(row.action)},
                                 {QStringLiteral("tbl_name"), text(row.table)},
                                 {QStringLiteral("row_key"), text(row.key)},
                                 {QStringLiteral("inv_no"), text(row.document)},
                                 {QStringLiteral("pro_no"), text(row.product)},
                                 {QStringLiteral("before_val"), text(row.before)},
                                 {QStringLiteral("after_val"), text(row.after)},
                                 {QStringLiteral("digest"), text(row.digest)}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// On a server, a write's rows and the move of the head go as one statement: the insert runs as part
// of the update, which checks that it wrote every row it was given.
QStringList insertAndMoveHeadLines()
{
    // If the insert wrote fewer rows than written_rows, the update changes no head row, and
    // headMoved then fails the flush.
    QStringList lines = insertFromJsonLines();
    lines.prepend(QStringLiteral(" with written as ( "));
    lines.append(QStringLiteral(" returning seq ) "));
    lines.append(QStringLiteral(" update audit_head set head_seq = :head_seq, head_digest = :head_digest "));
    lines.append(QStringLiteral(" where id = :head_id and (select count(*) from written) = :written_rows "));
    return lines;
}

// On a server, the rows of a write that continues from the head as its recorder remembers it: the
// head moves to the write's last row only where it is still the remembered one and the chain's last
// row is still the head's, and the rows go in only where it moved. The checks of the trail keep to
// its key's index whatever plan the server keeps for the statement.
// The part "moved as (...)" of such a statement; guard, when given, is one more condition.
QStringList moveKnownHeadLines(const QString &guard)
{
    return {
        QStringLiteral(" moved as ( "),
        QStringLiteral(" update audit_head set head_seq = :head_seq, head_digest = :head_digest "),
        QStringLiteral(" where id = :head_id and head_seq = :known_seq and head_digest = :known_digest "),
        QStringLiteral(" and (select max(seq) from audit_trail) = :known_seq "),
        QStringLiteral(" and exists (select 1 from audit_trail where seq = :known_seq and digest = :known_digest) "),
        guard.isEmpty() ? QString() : QStringLiteral(" and ") + guard,
        QStringLiteral(" returning id ) "),
    };
}

QStringList insertAfterKnownHeadLines()
{
    // Rows go in only when moved returned a row; a stale head makes the statement write nothing,
    // which writeAfterKnownHead reports as not written rather than as an error.
    QStringList lines = moveKnownHeadLines({});
    lines.first().prepend(QStringLiteral(" with "));
    lines += insertFromJsonLines();
    lines.append(QStringLiteral(" where exists (select 1 from moved) "));
    return lines;
}

const QString kServerTimeFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS");

} // namespace

// clock_timestamp keeps advancing inside a transaction, so each statement gets the time it runs;
// any statement using this text needs BindAuditServerTime.
QString AuditServerTimeSql()
{
    return QStringLiteral(" to_char(clock_timestamp(), :audit_time_format) ");
}

void BindAuditServerTime(SqlStatement &statement)
{
    statement.bind(QStringLiteral("audit_time_format"), kServerTimeFormat);
}

// The application's logged-in user and level when one is set; otherwise the operating system's
// user, with the level left at its default.
AuditActor CurrentAuditActor()
{
    AuditActor actor;
    actor.computer = QSysInfo::machineHostName();
    if (!Shared().CurrentUserName.isEmpty()) {
        actor.user = Shared().CurrentUserName;
        actor.level = Shared().CurrentUserLevel;
    } else {
        actor.user = operatingSystemUser();
    }
    return actor;
}

// Insert keeps the non-empty after values and Delete the non-empty before values. Any other action
// keeps only the changed columns of after: before {qty: 5, name: A} with after {QTY: 6} gives
// before {QTY: 5} and after {QTY: 6}.
AuditEntry RowChange(const QString &action, const QString &table, const QString &key, const QVariantMap &before,
                     const QVariantMap &after)
{
    AuditEntry entry;
    entry.action = action;
    entry.table = table;
    entry.key = key;
    const QVariantMap was = upperKeys(before);
    const QVariantMap now = upperKeys(after);
    if (action == AuditAction::Insert) {
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (!isEmptyValue(it.value()))
                entry.after.insert(it.key(), keptValue(it.value()));
        }
    } else if (action == AuditAction::Delete) {
        for (auto it = was.cbegin(); it != was.cend(); ++it) {
            if (!isEmptyValue(it.value()))
                entry.before.insert(it.key(), keptValue(it.value()));
        }
    } else {
        // Only the columns the write gave: a column it did not name kept its value.
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const QVariant old = was.value(it.key());
            if (!sameValue(old, it.value())) {
                entry.before.insert(it.key(), keptValue(old));
                entry.after.insert(it.key(), keptValue(it.value()));
            }
        }
    }
    return entry;
}

bool IsEmptyChange(const AuditEntry &entry)
{
    return entry.before.isEmpty() && entry.after.isEmpty();
}

// An empty map becomes an empty text rather than "{}".
QString AuditValuesText(const QVariantMap &values)
{
    if (values.isEmpty())
        return QStringLiteral("");
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact));
}

AuditRecorder::AuditRecorder(QSqlDatabase db)
    : m_db(std::move(db))
{
}

AuditRecorder::~AuditRecorder() = default;

// While recording is disabled, entries are dropped.
void AuditRecorder::add(AuditEntry entry)
{
    if (m_enabled)
        m_entries.append(std::move(entry));
}

void AuditRecorder::addChange(const QString &action, const QString &table, const QString &key,
                              const QVariantMap &before, const QVariantMap &after, const QString &document,
                              const QString &product)
{
    if (!m_enabled)
        return;
    AuditEntry entry = RowChange(action, table, key, before, after);
    // An Update that changed no column records nothing; an Insert or Delete is kept even when it
    // has no values.
    if (action == AuditAction::Update && IsEmptyChange(entry))
        return;
    entry.document = document;
    entry.product = product;
    m_entries.append(std::move(entry));
}

void AuditRecorder::discard()
{
    m_entries.clear();
    // The pending server time goes too, so the next write does not reuse it.
    m_serverTime.clear();
}

// Entries recorded under the provisional number take the final one, including an INV_NO
// after-value equal to it. An insert whose key and document already are number, found after the
// first renamed entry, is moved to that entry's place, so it precedes the rest in the chain.
void AuditRecorder::renameDocument(const QString &provisional, const QString &number)
{
    const QString invNo = QStringLiteral("INV_NO");
    qsizetype first = -1;
    qsizetype header = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        AuditEntry &entry = m_entries[i];
        if (entry.document == provisional) {
            entry.document = number;
            if (entry.after.value(invNo).toString() == provisional)
                entry.after.insert(invNo, number);
            if (first < 0)
                first = i;
        } else if (entry.action == AuditAction::Insert && entry.document == number && entry.key == number) {
            header = i;
        }
    }
    if (first >= 0 && header > first)
        m_entries.move(header, first);
}

// Numbers rows from seq + 1 and digests each with its predecessor's digest, marker first: from seq
// 41, a marker and two entries become rows 42, 43 and 44, and 44's digest is the new head digest.
QList<AuditRow> AuditRecorder::chainedRows(qint64 seq, QString previous, const QString &time,
                                           const AuditEntry *marker) const
{
    const AuditActor actor = CurrentAuditActor();
    QList<AuditRow> rows;
    const auto append = [&](const AuditEntry &entry) {
        AuditRow row = MakeAuditRow(entry, actor, time);
        row.seq = ++seq;
        row.digest = AuditDigest(row, previous);
        previous = row.digest;
        rows.append(row);
    };
    if (marker)
        append(*marker);
    for (const AuditEntry &entry : m_entries)
        append(entry);
    return rows;
}

bool AuditRecorder::flush(QString *error)
{
    // The server time is taken by each flush, so it serves a single write.
    const QString serverTime = std::exchange(m_serverTime, {});
    if (m_entries.isEmpty())
        return true;
    // The rows are made from the entries; they are done with whatever the flush ends in (a failed
    // flush fails the write, whose transaction takes back what was written).
    const auto done = qScopeGuard([this] { m_entries.clear(); });
    const bool server = EngineOf(m_db) == EngineKind::Server;
    const auto remember = [this](const AuditRow &last) {
        m_knowsHead = true;
        m_knownSeq = last.seq;
        m_knownDigest = last.digest;
    };

    // The fast path needs a server, a remembered head and a server time already given. A failed
    // statement forgets the head, since its state is no longer known.
    if (server && m_knowsHead && !serverTime.isEmpty()) {
        const QList<AuditRow> rows = chainedRows(m_knownSeq, m_knownDigest, serverTime, nullptr);
        bool written = false;
        if (!writeAfterKnownHead(rows, &written, error)) {
            m_knowsHead = false;
            return false;
        }
        if (written) {
            remember(rows.last());
            return true;
        }
        // Another copy wrote since, or the chain's end was changed by hand: read the head, locked.
    }
    // From here the head is read, so whatever was remembered no longer applies.
    m_knowsHead = false;

    // The head is read last of the whole write: on a server its row stays locked until the commit,
    // so that the next writer continues from this one's tail.
    if (!m_head) {
        // Prepared once per recorder and reused. The left join gives null trail columns when the
        // trail is empty; the base columns then serve as the tail.
        m_head = std::make_unique<SqlStatement>(
            m_db, QStringList{server ? QStringLiteral(" select h.head_seq, h.head_digest, h.base_seq, h.base_digest, t.seq, t.digest, ")
                                           + AuditServerTimeSql()
                                     : QStringLiteral(" select h.head_seq, h.head_digest, h.base_seq, h.base_digest, t.seq, t.digest "),
                              QStringLiteral(" from audit_head h left join audit_trail t "),
                              QStringLiteral(" on t.seq = (select max(seq) from audit_trail) "),
                              QStringLiteral(" where h.id = :head_id "),
                              server ? QStringLiteral(" for update of h ") : QString()});
        m_head->query().setForwardOnly(true);
        m_head->bind(QStringLiteral("head_id"), 1);
        if (server)
            BindAuditServerTime(*m_head);
        m_moveHead = std::make_unique<SqlStatement>(
            m_db, QStringList{QStringLiteral(" update audit_head set head_seq = :head_seq, head_digest = :head_digest "),
                              QStringLiteral(" where id = :head_id ")});
        m_moveHead->bind(QStringLiteral("head_id"), 1);
    }
    if (!m_head->exec(error))
        return false;
    QSqlQuery &head = m_head->query();
    // A missing audit_head row fails the flush with its own message.
    if (!head.next()) {
        if (!m_head->readWhole(error))
            return false;
        head.finish();
        if (error)
            *error = QStringLiteral("The audit trail has no head row (audit_head)");
        return false;
    }
    const qint64 headSeq = head.value(0).toLongLong();
    const QString headDigest = head.value(1).toString();
    const bool emptyTrail = head.value(4).isNull();
    // The tail is the trail's last row, or the base anchor when audit_trail holds no row.
    const qint64 tailSeq = emptyTrail ? head.value(2).toLongLong() : head.value(4).toLongLong();
    const QString tailDigest = emptyTrail ? head.value(3).toString() : head.value(5).toString();
    QString time;
    // The file engine takes the local clock; a server uses the pending time, else the time read
    // with the head.
    if (!server)
        time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        time = serverTime.isEmpty() ? head.value(6).toString() : serverTime;
    head.finish();

    std::optional<AuditEntry> marker;
    // A tail that differs from the head in number or digest means the chain's end was changed
    // outside the recorder.
    if (tailSeq != headSeq || tailDigest != headDigest) {
        // Rows were removed or added at the chain's end by hand: say so, and go on from what is there.
        marker.emplace();
        marker->action = AuditAction::ChainBroken;
        marker->table = QStringLiteral("audit_trail");
        marker->key = QString::number(headSeq);
        marker->before = {{QStringLiteral("SEQ"), headSeq}, {QStringLiteral("DIGEST"), headDigest}};
        marker->after = {{QStringLiteral("SEQ"), tailSeq}, {QStringLiteral("DIGEST"), tailDigest}};
    }
    const QList<AuditRow> rows = chainedRows(tailSeq, tailDigest, time, marker ? &*marker : nullptr);

    // A server inserts and moves the head in one statement. The file engine inserts in chunks,
    // then moves the head with its own update.
    if (server) {
        if (!m_insertMovingHead)
            m_insertMovingHead = std::make_unique<SqlStatement>(m_db, insertAndMoveHeadLines());
        m_insertMovingHead->bind(QStringLiteral("audit_rows"), rowsJson(rows))
            .bind(QStringLiteral("head_seq"), rows.last().seq)
            .bind(QStringLiteral("head_digest"), rows.last().digest)
            .bind(QStringLiteral("head_id"), 1)
            .bind(QStringLiteral("written_rows"), rows.size());
        if (!m_insertMovingHead->exec(error) || !headMoved(m_insertMovingHead->query(), error))
            return false;
    } else {
        if (!insertRows(rows, error))
            return false;
        m_moveHead->bind(QStringLiteral("head_seq"), rows.last().seq).bind(QStringLiteral("head_digest"), rows.last().digest);
        if (!m_moveHead->exec(error) || !headMoved(m_moveHead->query(), error))
            return false;
    }
    // Only the server path remembers the head; after a file-engine flush, the next flush reads it
    // again.
    if (server)
        remember(rows.last());
    return true;
}

// Carrying needs recording on, a remembered head, a server time, pending entries and a server.
bool AuditRecorder::canCarry() const
{
    return m_enabled && m_knowsHead && !m_serverTime.isEmpty() && !m_entries.isEmpty()
           && EngineOf(m_db) == EngineKind::Server;
}

// The lines start at "moved as", so they follow the caller's own with. carried inserts only where
// moved updated the head, and it returns each written number for carried() to count.
QStringList AuditRecorder::carryingLines(const QString &guard)
{
    QStringList lines = moveKnownHeadLines(guard);
    lines.append(QStringLiteral(" , carried as ( "));
    lines += insertFromJsonLines();
    lines += {QStringLiteral(" where exists (select 1 from moved) "), QStringLiteral(" returning seq ) ")};
    return lines;
}

void AuditRecorder::bindCarried(SqlStatement &statement)
{
    // The rows are kept until carried() learns how many went in.
    m_carried = chainedRows(m_knownSeq, m_knownDigest, m_serverTime, nullptr);
    bindAfterKnownHead(statement, m_carried);
}

void AuditRecorder::bindAfterKnownHead(SqlStatement &statement, const QList<AuditRow> &rows) const
{
    statement.bind(QStringLiteral("audit_rows"), rowsJson(rows))
        .bind(QStringLiteral("head_seq"), rows.last().seq)
        .bind(QStringLiteral("head_digest"), rows.last().digest)
        .bind(QStringLiteral("head_id"), 1)
        .bind(QStringLiteral("known_seq"), m_knownSeq)
        .bind(QStringLiteral("known_digest"), m_knownDigest);
}

// written is the number of rows the carried part returned. 0 means the head had moved; the entries
// and time stay so that flush writes them after reading the head. A partial count is an error, and
// a full count clears the entries and advances the remembered head.
bool AuditRecorder::carried(qint64 written, QString *error)
{
    const QList<AuditRow> rows = std::exchange(m_carried, {});
    if (written == 0) {
        // Another copy wrote since, or the chain's end was changed by hand: flush() reads the head.
        m_knowsHead = false;
        return true;
    }
    if (written != rows.size()) {
        m_knowsHead = false;
        if (error)
            *error = QStringLiteral("%1 of the %2 audit trail rows were written").arg(written).arg(rows.size());
        return false;
    }
    m_entries.clear();
    m_serverTime.clear();
    m_knownSeq = rows.last().seq;
    m_knownDigest = rows.last().digest;
    return true;
}

// Chunks of kRowsPerInsert, with one cached statement per chunk size: 250 rows run as 100, 100 and
// 50, reusing the 100-row statement.
bool AuditRecorder::insertRows(const QList<AuditRow> &rows, QString *error)
{
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerInsert) {
        const int count = int(std::min<qsizetype>(kRowsPerInsert, rows.size() - first));
        std::unique_ptr<SqlStatement> &insert = m_inserts[count];
        if (!insert)
            insert = std::make_unique<SqlStatement>(m_db, insertLines(count));
        for (int i = 0; i < count; ++i)
            BindAuditRow(*insert, QString::number(i), rows.at(first + i));
        if (!insert->exec(error))
            return false;
    }
    return true;
}

bool AuditRecorder::writeAfterKnownHead(const QList<AuditRow> &rows, bool *written, QString *error)
{
    *written = false;
    if (!m_insertAfterKnownHead)
        m_insertAfterKnownHead = std::make_unique<SqlStatement>(m_db, insertAfterKnownHeadLines());
    SqlStatement &insert = *m_insertAfterKnownHead;
    bindAfterKnownHead(insert, rows);
    if (!insert.exec(error))
        return false;
    // 0 rows means the head was not the remembered one; any other count short of rows.size() is an
    // error.
    const int inserted = insert.query().numRowsAffected();
    if (inserted == 0)
        return true;
    if (inserted != rows.size()) {
        if (error)
            *error = QStringLiteral("%1 of the %2 audit trail rows were written").arg(inserted).arg(rows.size());
        return false;
    }
    *written = true;
    return true;
}

bool AuditRecorder::headMoved(const QSqlQuery &update, QString *error)
{
    // Exactly one head row must change; 0 means the guard or the row count check refused it.
    if (update.numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("The audit trail's head row (audit_head) could not be moved");
        return false;
    }
    return true;
}

// Writes a single entry in its own immediate transaction and commits only after flush succeeds.
bool RecordAuditEvent(QSqlDatabase db, const AuditEntry &entry, QString *error)
{
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    AuditRecorder recorder(db);
    recorder.add(entry);
    return recorder.flush(error) && transaction.commit(error);
}

// The event names no table; values go in as after-values without reduction.
bool RecordAuditEvent(QSqlDatabase db, const QString &action, const QString &key, const QVariantMap &values,
                      QString *error)
{
    AuditEntry entry;
    entry.action = action;
    entry.key = key;
    entry.after = values;
    return RecordAuditEvent(db, entry, error);
}

// table and keyColumn are placed into the text as given; only the key is bound. Column names are
// upper-cased to match RowChange's keys. A missing row leaves row empty and still returns true.
bool ReadRowForAudit(QSqlDatabase db, const QString &table, const QString &keyColumn, const QVariant &key,
                     QVariantMap *row, QString *error)
{
    row->clear();
    SqlStatement select(db, {QStringLiteral(" select * from %1 where %2 = :audited_key ").arg(table, keyColumn)});
    select.query().setForwardOnly(true);
    select.bind(QStringLiteral("audited_key"), key);
    if (!select.exec(error))
        return false;
    QSqlQuery &query = select.query();
    if (query.next()) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row->insert(record.fieldName(i).toUpper(), query.value(i));
    } else if (!select.readWhole(error)) {
        return false;
    }
    query.finish();
    return true;
}
