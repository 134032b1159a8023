#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>

class QSqlQuery;
class SqlStatement;
struct AuditRow;

// The actions the trail names. Changes of rows use the first three; the others record events.
namespace AuditAction {
inline const QString Insert = QStringLiteral("insert");
inline const QString Update = QStringLiteral("update");
inline const QString Delete = QStringLiteral("delete");
inline const QString Login = QStringLiteral("login");
inline const QString LoginFailed = QStringLiteral("login failed");
inline const QString Logout = QStringLiteral("logout");
inline const QString Grant = QStringLiteral("authority granted");
inline const QString PasswordChange = QStringLiteral("password change");
inline const QString PasswordReset = QStringLiteral("password reset");
inline const QString Backup = QStringLiteral("backup");
inline const QString Restore = QStringLiteral("restore");
inline const QString Repair = QStringLiteral("repair");
inline const QString Compact = QStringLiteral("compaction");
inline const QString MoveToServer = QStringLiteral("move to server");
inline const QString Import = QStringLiteral("import");
inline const QString CountPost = QStringLiteral("stock count post");
inline const QString Archive = QStringLiteral("archive");
// The row the program writes when it finds the chain broken; the chain goes on from it.
inline const QString ChainBroken = QStringLiteral("chain found broken");
} // namespace AuditAction

// One row of the trail as a writer hands it over; the recorder adds who, where, when, the number
// and the digest.
struct AuditEntry
{
    QString action;
    QString table;    // the table changed, empty for events
    QString key;      // the row's key (INV_NO, AUTO, PRO_NO, USRNAME ...)
    QString document; // the document number the row belongs to, for the document filter
    QString product;  // the product code the row names, for the product filter
    QVariantMap before;
    QVariantMap after;
};

// Who makes the changes of this process: the account logged in to the program with its level, or
// on the command line (nobody logged in) the operating system's user name with level 0; and the
// computer's name either way.
struct AuditActor
{
    QString user;
    int level = 0;
    QString computer;
};
AuditActor CurrentAuditActor();

// A change of one row: before and after keep only the columns whose values differ (an insert: every
// column given a value; a delete: every column the row had). Pictures (byte arrays) are named, not
// copied. An update that changed nothing gives an entry with both maps empty (see isEmptyChange).
AuditEntry RowChange(const QString &action, const QString &table, const QString &key, const QVariantMap &before,
                     const QVariantMap &after);
bool IsEmptyChange(const AuditEntry &entry);

// The before/after values as they are stored: a JSON object, keys sorted.
QString AuditValuesText(const QVariantMap &values);

// On a server the trail rows take the server's clock. A statement of the write itself can read it:
// AuditServerTimeSql() in its select or returning list (yyyy-MM-dd HH:mm:ss), its format bound by
// BindAuditServerTime; the writer hands the time to AuditRecorder::setServerTime.
QString AuditServerTimeSql();
void BindAuditServerTime(SqlStatement &statement);

// Collects the trail rows of one write and adds them to the chain, in the writer's own transaction,
// as the write's last statements: the chain's head is read (on a server: locked) only then, so
// writers wait for each other only for those few statements. A writer that fails discards what it
// collected; its transaction takes back whatever flush() wrote.
//
// On a server the recorder remembers the head its last flush left. When the write has handed over
// the server's time, the next flush chains its rows on from the remembered head and sends them in
// one statement that moves the head only if it is still where it was remembered (and the chain's
// last row still is the head's), and inserts the rows only if it moved. When it is not (another copy
// wrote meanwhile, or rows were changed by hand), nothing is written and the head is read and
// locked as on a first flush. A writer that waits for another's move of the head sees the head as
// that one's commit left it, so two copies never continue from the same row.
class AuditRecorder
{
public:
    explicit AuditRecorder(QSqlDatabase db);
    ~AuditRecorder();
    AuditRecorder(const AuditRecorder &) = delete;
    AuditRecorder &operator=(const AuditRecorder &) = delete;

    void add(AuditEntry entry);
    // Adds a row change unless it changed nothing.
    void addChange(const QString &action, const QString &table, const QString &key, const QVariantMap &before,
                   const QVariantMap &after, const QString &document = {}, const QString &product = {});
    // The server's clock as a statement of this write read it (AuditServerTimeSql); the next flush's
    // rows take it.
    void setServerTime(const QString &time) { m_serverTime = time; }
    void discard();
    // The rows collected so far under a provisional document number take the document's number, and
    // the header's insert of that number goes before them.
    void renameDocument(const QString &provisional, const QString &number);
    bool pending() const { return !m_entries.isEmpty(); }
    // The benchmark's comparison of the same writes without the trail; the program never turns it off.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    // On a server, once the head is remembered and the write has handed over the server's time,
    // the rows collected so far can travel inside the write's own last statement instead of a
    // statement of their own. carryingLines() are the last parts of that statement's WITH list,
    // "moved" (the head's move from where it is remembered, only where guard holds as well, when
    // given) and "carried" (the rows, only where the head moved, returning a row each); the
    // statement's select reads (select count(*) from carried). bindCarried() chains the rows on
    // from the remembered head and binds them; carried() takes what the statement wrote of them:
    // all of them, and they are done; none (another copy wrote since, or the chain's end was
    // changed by hand), and flush() writes them after reading the head, locked.
    bool canCarry() const;
    static QStringList carryingLines(const QString &guard);
    void bindCarried(SqlStatement &statement);
    bool carried(qint64 written, QString *error);

    // Writes the collected rows after the chain's tail. Must run inside a transaction on db. Where
    // the tail is not what the head says (rows removed or added at the end by hand) a row of
    // AuditAction::ChainBroken goes first, and the chain goes on from the rows as found.
    bool flush(QString *error);

private:
    QSqlDatabase m_db;
    bool m_enabled = true;
    QList<AuditEntry> m_entries;
    QString m_serverTime;
    // The head as this recorder's last flush left it (on a server).
    bool m_knowsHead = false;
    qint64 m_knownSeq = 0;
    QString m_knownDigest;
    std::unique_ptr<SqlStatement> m_head;
    std::unique_ptr<SqlStatement> m_moveHead;
    // On the file: the inserts of n rows made so far, each prepared once for the life of the recorder.
    std::map<int, std::unique_ptr<SqlStatement>> m_inserts;
    // On a server: a write's rows together with the move of the head; and the same made only when
    // the head moves from where it was remembered.
    std::unique_ptr<SqlStatement> m_insertMovingHead;
    std::unique_ptr<SqlStatement> m_insertAfterKnownHead;

    // The rows carried by the statement bindCarried() bound.
    QList<AuditRow> m_carried;

    // The collected entries as rows after the row numbered seq with digest previous, a marker
    // first when given.
    QList<AuditRow> chainedRows(qint64 seq, QString previous, const QString &time, const AuditEntry *marker) const;
    // Binds rows that go on from the remembered head, and the head's move, to a statement that
    // writes them only where the head is still where it was remembered.
    void bindAfterKnownHead(SqlStatement &statement, const QList<AuditRow> &rows) const;
    // Writes rows after the remembered head; *written false (and nothing written) when the head or
    // the chain's end is no longer as remembered.
    bool writeAfterKnownHead(const QList<AuditRow> &rows, bool *written, QString *error);
    // On the file: the rows, the head left alone.
    bool insertRows(const QList<AuditRow> &rows, QString *error);
    static bool headMoved(const QSqlQuery &update, QString *error);
};

// One row of table as it is stored (keyed by upper-case column names), to record a change of it: the
// row whose keyColumn equals key, or an empty map when there is none.
bool ReadRowForAudit(QSqlDatabase db, const QString &table, const QString &keyColumn, const QVariant &key,
                     QVariantMap *row, QString *error);

// Records one event in a transaction of its own (backup, restore, logins ...).
bool RecordAuditEvent(QSqlDatabase db, const AuditEntry &entry, QString *error);

// An event with the values it is about (after), in a transaction of its own.
bool RecordAuditEvent(QSqlDatabase db, const QString &action, const QString &key, const QVariantMap &values,
                      QString *error);
