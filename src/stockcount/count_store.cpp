/*
 * Keeps stock counts in the database. stkcount holds each count's head and state, stkcount1 holds
 * the scope's products with the expected balance taken at the start, and stkcount2 holds the
 * entries that counters type or import. start fixes the scope and the expected quantities.
 * addEntry, importEntries, correctEntry and removeEntry change entries only while the count is
 * still open. post turns the differences into goods-in and goods-out documents and marks the count
 * posted, while cancel only marks it cancelled. Each write opens an immediate transaction and
 * checks the count's state again inside it, and verifyPosted later compares posted counts with
 * their documents.
 */
#include "stockcount/count_store.h"

#include "audit/audit_trail.h"

#include "common/dates.h"
#include "common/number_format.h"
#include "db/schema.h"
#include "db/sql_statement.h"
#include "db/write_failure.h"
#include "documents/document_kind.h"
#include "documents/stock_document_store.h"
#include "documents/stock_messages.h"
#include "engine/transaction.h"
#include "report/barcode.h"
#include "stockcount/count_messages.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTime>

#include <cmath>

namespace {

// Counts whose documents made before the first number of their head was set begin at 1.
const QString kFirstNumber = QStringLiteral("000001");

// Sets the query forward-only before it runs. Callers read its rows once, in order, then call
// readWhole or finish.
SqlStatement forwardOnly(QSqlDatabase db, const QStringList &lines)
{
    SqlStatement statement(db, lines);
    statement.query().setForwardOnly(true);
    return statement;
}

// The time comes back through the pointer and the date as the return value, in the formats the
// head and entry columns store.
QString now(QString *time)
{
    *time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    return DateToText(QDate::currentDate());
}

// Fills all three fields and returns false, so each check can be written as return refuse(...).
// The default empty products also clears a list left by an earlier problem.
bool refuse(CountProblem *problem, const QString &thai, const QString &english, const QStringList &products = {})
{
    problem->thai = thai;
    problem->english = english;
    problem->products = products;
    return false;
}

// The length is counted in QChar units against the column width. For example, with width 30 a
// 31-character name gives the tooLong message. A text that fits but holds a control character
// gives the control-character message, and anything else gives nullopt.
std::optional<QString> textProblem(const QString &text, int width, const QString &tooLong)
{
    if (text.size() > width)
        return tooLong;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return CountMessages::controlCharacter();
    }
    return std::nullopt;
}

// The balance of the product p.pro_no: its opening quantity plus goods in minus goods out, read from
// the product's maintained totals.
const QString kBalanceOfP = QStringLiteral(
    " coalesce(p.pro_total, 0) "
    " + coalesce((select t.qty_in - t.qty_out from stktotal t where t.pro_no = p.pro_no), 0) ");

// There are fifteen columns, in the positions countOf reads; the last is the number of scope rows
// in stkcount1. Every statement built from this text must keep that order.
const QString kCountColumns = QStringLiteral(
    " select c.auto, c.cnt_name, c.cnt_note, c.cnt_scope, c.cnt_state, c.start_date, c.start_time, c.start_user, "
    " c.post_date, c.post_time, c.post_user, c.uncounted, c.in_no, c.out_no, "
    " (select count(*) from stkcount1 l where l.cnt_id = c.auto) from stkcount c ");

CountInfo countOf(const QSqlQuery &q)
{
    CountInfo c;
    c.id = q.value(0).toLongLong();
    c.name = q.value(1).toString();
    c.note = q.value(2).toString();
    c.scope = q.value(3).toString();
    c.state = q.value(4).toString();
    c.startDate = q.value(5).toString();
    c.startTime = q.value(6).toString();
    c.startUser = q.value(7).toString();
    c.postDate = q.value(8).toString();
    c.postTime = q.value(9).toString();
    c.postUser = q.value(10).toString();
    c.uncounted = q.value(11).toString();
    c.inNumber = q.value(12).toString();
    c.outNumber = q.value(13).toString();
    // This is the scope size at the moment of reading, so a count read before its stkcount1 rows
    // were inserted shows 0.
    c.products = q.value(14).toInt();
    return c;
}

} // namespace

// Groups joined with ", " come first, then the code range, separated by a space. With neither,
// only a fixed caption is returned. start stores the result cut to the CNT_SCOPE width.
QString CountScope::describe() const
{
    QStringList parts;
    if (!groups.isEmpty())
        parts.append(QStringLiteral("กลุ่ม %1").arg(groups.join(QStringLiteral(", "))));
    if (!fromCode.isEmpty() || !toCode.isEmpty())
        parts.append(QStringLiteral("รหัส %1 ถึง %2").arg(fromCode, toCode));
    return parts.isEmpty() ? QStringLiteral("สินค้าที่นับสต๊อกทุกรายการ") : parts.join(QStringLiteral(" "));
}

// The user is taken from USER, else LOGNAME, else the word system, and cut to the USRNAME width.
// Level 1 passes the level checks of post, cancel and mayChange, which refuse levels above 2.
Counter Counter::ofSystem()
{
    Counter who;
    who.user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME", QStringLiteral("system")))
                   .left(ColumnWidth(QStringLiteral("stkcount2"), QStringLiteral("USRNAME")));
    who.computer = QSysInfo::machineHostName();
    who.level = 1;
    return who;
}

bool CountInfo::open() const
{
    return state == QLatin1String(kOpenState);
}

bool CountInfo::cancelled() const
{
    return state == QLatin1String(kCancelledState);
}

QString CountInfo::stateCaption() const
{
    if (open())
        return QStringLiteral("กำลังนับ");
    // Any state that is neither open nor cancelled is captioned as posted.
    return cancelled() ? QStringLiteral("ยกเลิกแล้ว") : QStringLiteral("บันทึกผลแล้ว");
}

CountProblem CheckCountQuantity(double quantity)
{
    CountProblem problem;
    // The test allows at most two decimals within 1e-6, which absorbs binary error. For example,
    // 0.1 × 100 = 10.000000000000002 is accepted, while 12.345 × 100 = 1234.5 is 0.5 away from a
    // whole number and is refused. NaN and infinity are refused by the isfinite test.
    const bool twoDecimals = std::fabs(quantity * 100 - std::round(quantity * 100)) < 1e-6;
    if (!std::isfinite(quantity) || quantity < 0 || quantity > kLargestCountQuantity || !twoDecimals) {
        problem.thai = CountMessages::badQuantity();
        problem.english = QStringLiteral("a counted quantity is a number from 0 to 999999.99 with at most 2 decimals");
    }
    // An empty thai field means the quantity is accepted; every caller tests it that way.
    return problem;
}

CountProblem CheckCountQuantityText(const QString &text, double *quantity)
{
    bool ok = false;
    // Thousands commas are removed before parsing, so "1,234.50" becomes 1234.5. A blank text
    // becomes empty, and the empty check catches it as not a number.
    const QString plain = QString(text).remove(QLatin1Char(',')).trimmed();
    const double value = plain.toDouble(&ok);
    if (!ok || plain.isEmpty()) {
        CountProblem problem;
        problem.thai = CountMessages::badQuantity();
        problem.english = QStringLiteral("'%1' is not a number").arg(text);
        return problem;
    }
    *quantity = value;
    return CheckCountQuantity(value);
}

namespace {

// Four product columns, plus the number of stkcount1 rows of :cnt_id for that product, where above
// 0 means in scope. Each statement appends its own where clause and must bind cnt_id.
const QStringList kProductColumns = {
    QStringLiteral(" select p.pro_no, p.pro_name, p.pro_unit, p.pro_group, "),
    QStringLiteral(" (select count(*) from stkcount1 l where l.cnt_id = :cnt_id and l.pro_no = p.pro_no) from product p ")};

} // namespace

// Prepares the statements the count uses most: one head by id, a product by exact code, products
// by EAN prefix, the entry insert, and the newest entry id. These are bound again on each use;
// other statements are built per call.
CountStore::CountStore(QSqlDatabase db)
    : m_db(db)
    , m_countById(forwardOnly(db, {kCountColumns, QStringLiteral(" where c.auto = :cnt_id ")}))
    , m_product(forwardOnly(db, kProductColumns + QStringList{QStringLiteral(" where p.pro_no = :code ")}))
    , m_productByEan(forwardOnly(db, kProductColumns + QStringList{QStringLiteral(" where p.pro_no >= :prefix and p.pro_no < :beyond "),
                                                                   QStringLiteral(" and length(p.pro_no) = 13 order by p.pro_no ")}))
    , m_insertEntry(db, {QStringLiteral(" insert into stkcount2 (cnt_id, pro_no, qty, usrname, computer, entry_date, entry_time) "),
                         QStringLiteral(" values (:pcnt_id, :ppro_no, :pqty, :pusrname, :pcomputer, :pentry_date, :pentry_time) ")})
    , m_newestEntry(forwardOnly(db, {QStringLiteral(" select max(auto) from stkcount2 where cnt_id = :cnt_id ")}))
{
}

CountStore::~CountStore() = default;

// DescribeWriteFailure turns the engine error into the Thai message, with StockMessages::locked()
// as its argument. The English gloss is "what: reason". The result is always false.
bool CountStore::failed(const QString &what, const QString &engineError, CountProblem *problem) const
{
    const WriteFailure failure = DescribeWriteFailure(engineError, StockMessages::locked());
    return refuse(problem, failure.thai, QStringLiteral("%1: %2").arg(what, failure.reason));
}

// The name, note and range are checked before the transaction. Inside it come, in order: the
// duplicate-name check, the head insert, re-reading the head, taking the expected quantities, and
// the overlap check, so all of them see one state of the database.
bool CountStore::start(const QString &givenName, const CountScope &scope, const QString &note, const Counter &who,
                       CountInfo *started, CountProblem *problem)
{
    const QString name = givenName.trimmed();
    const int nameWidth = ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("CNT_NAME"));
    if (name.isEmpty())
        return refuse(problem, CountMessages::nameMissing(), QStringLiteral("a count needs a name"));
    if (auto wrong = textProblem(name, nameWidth, CountMessages::nameTooLong(nameWidth)))
        return refuse(problem, *wrong, QStringLiteral("the name is longer than %1 characters or holds a control character").arg(nameWidth));
    const int noteWidth = ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("CNT_NOTE"));
    if (auto wrong = textProblem(note, noteWidth, CountMessages::noteTooLong(noteWidth)))
        return refuse(problem, *wrong, QStringLiteral("the note is longer than %1 characters or holds a control character").arg(noteWidth));
    // Codes are compared as strings, by UTF-16 units. For example, from "9" to "10" is refused as
    // reversed, because '9' sorts after '1'.
    if (scope.fromCode.isEmpty() != scope.toCode.isEmpty())
        return refuse(problem, CountMessages::rangeIncomplete(), QStringLiteral("a range of codes needs both ends"));
    if (!scope.fromCode.isEmpty() && scope.fromCode > scope.toCode)
        return refuse(problem, CountMessages::rangeReversed(), QStringLiteral("the first code comes after the last"));

    QString error;
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, &error))
        return failed(QStringLiteral("cannot start the count"), error, problem);
    CountInfo existing;
    bool found = false;
    // The name is looked up inside the transaction, so the check and the insert that follows see
    // the same heads.
    if (!readCount(name, std::nullopt, &existing, &found, problem))
        return false;
    if (found)
        return refuse(problem, CountMessages::nameTaken(name), QStringLiteral("a count named '%1' exists").arg(name));

    QString time;
    const QString date = now(&time);
    SqlStatement insert(m_db, {QStringLiteral(" insert into stkcount (cnt_name, cnt_note, cnt_scope, cnt_state, start_date, "
                                              " start_time, start_user, post_date, post_time, post_user, uncounted, in_no, out_no) "),
                               QStringLiteral(" values (:pcnt_name, :pcnt_note, :pcnt_scope, :pcnt_state, :pstart_date, "
                                              " :pstart_time, :pstart_user, :pempty1, :pempty2, :pempty3, :pempty4, :pempty5, :pempty6) ")});
    insert.bind(QStringLiteral("pcnt_name"), name)
        .bind(QStringLiteral("pcnt_note"), note)
        .bind(QStringLiteral("pcnt_scope"), scope.describe().left(ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("CNT_SCOPE"))))
        .bind(QStringLiteral("pcnt_state"), QString::fromLatin1(kOpenState))
        .bind(QStringLiteral("pstart_date"), date)
        .bind(QStringLiteral("pstart_time"), time)
        .bind(QStringLiteral("pstart_user"), who.user);
    // The post date, time and user, the uncounted letter and both document numbers start as empty
    // text. post or cancel fills them in later.
    for (int i = 1; i <= 6; ++i)
        insert.bind(QStringLiteral("pempty%1").arg(i), QStringLiteral(""));
    if (!insert.exec(&error))
        return failed(QStringLiteral("cannot write the count"), error, problem);
    // The head is read back by name to learn the id the engine assigned. Its product count is 0 at
    // this point and is replaced once the scope is inserted.
    if (!readCount(name, std::nullopt, started, &found, problem))
        return false;

    // Each product's expected quantity is its balance now, under the write lock: no document can
    // be written between this statement and the commit.
    QStringList where = {QStringLiteral(" where coalesce(p.cut_stock, '') <> :not_counted ")};
    // One named parameter is made per group. For example, groups {A, B} give " and p.pro_group in
    // (:group0, :group1) ", and the loop below binds them in the same order.
    QStringList groupParameters;
    for (int i = 0; i < scope.groups.size(); ++i)
        groupParameters.append(QStringLiteral(":group%1").arg(i));
    if (!groupParameters.isEmpty())
        where.append(QStringLiteral(" and p.pro_group in (%1) ").arg(groupParameters.join(QStringLiteral(", "))));
    if (!scope.fromCode.isEmpty())
        where.append(QStringLiteral(" and p.pro_no >= :from_code and p.pro_no <= :to_code "));
    // Products whose cut_stock is "0" are left out. A null cut_stock becomes "" through coalesce
    // and is kept.
    SqlStatement expected(m_db, QStringList{QStringLiteral(" insert into stkcount1 (cnt_id, pro_no, expected) "),
                                            QStringLiteral(" select cast(:cnt_id as integer), p.pro_no, ") + kBalanceOfP,
                                            QStringLiteral(" from product p ")}
                                    + where);
    expected.bind(QStringLiteral("cnt_id"), started->id).bind(QStringLiteral("not_counted"), QStringLiteral("0"));
    for (int i = 0; i < scope.groups.size(); ++i)
        expected.bind(QStringLiteral("group%1").arg(i), scope.groups.at(i));
    if (!scope.fromCode.isEmpty())
        expected.bind(QStringLiteral("from_code"), scope.fromCode).bind(QStringLiteral("to_code"), scope.toCode);
    if (!expected.exec(&error))
        return failed(QStringLiteral("cannot take the expected quantities"), error, problem);
    // The number of rows inserted is the size of the scope. A scope with no products is refused
    // after the head insert but before the commit.
    const int products = expected.query().numRowsAffected();
    if (products <= 0)
        return refuse(problem, CountMessages::emptyScope(), QStringLiteral("no stock-counted product is in the scope"));
    started->products = products;

    // Finds any product of the new count that also belongs to another open count. The first row,
    // by product code and then by count name, is the one reported.
    SqlStatement overlap = forwardOnly(
        m_db, {QStringLiteral(" select c.cnt_name, l.pro_no from stkcount1 l "),
               QStringLiteral(" join stkcount1 m on m.pro_no = l.pro_no and m.cnt_id <> l.cnt_id "),
               QStringLiteral(" join stkcount c on c.auto = m.cnt_id "),
               QStringLiteral(" where l.cnt_id = :cnt_id and c.cnt_state = :open_state order by l.pro_no, c.cnt_name ")});
    overlap.bind(QStringLiteral("cnt_id"), started->id).bind(QStringLiteral("open_state"), QString::fromLatin1(kOpenState));
    if (!overlap.exec(&error))
        return failed(QStringLiteral("cannot compare with the open counts"), error, problem);
    if (overlap.query().next()) {
        // Both values are read before finish releases the query.
        const QString other = overlap.query().value(0).toString();
        const QString product = overlap.query().value(1).toString();
        overlap.query().finish();
        return refuse(problem, CountMessages::overlaps(other, product),
                      QStringLiteral("the scope overlaps the open count '%1' (product %2)").arg(other, product));
    }
    if (!overlap.readWhole(&error))
        return failed(QStringLiteral("cannot compare with the open counts"), error, problem);
    overlap.query().finish();
    if (!transaction.commit(&error))
        return failed(QStringLiteral("cannot save the count"), error, problem);
    return true;
}

// With an id, the prepared m_countById is used; with no id, a statement by name is built for this
// call. A missing count is not an error: found becomes false, and readWhole confirms the rows
// ended cleanly. The query is finished on every path after exec.
bool CountStore::readCount(const QString &name, std::optional<qint64> id, CountInfo *count, bool *found,
                           CountProblem *problem)
{
    QString error;
    std::optional<SqlStatement> byName;
    if (!id)
        byName.emplace(forwardOnly(m_db, {kCountColumns, QStringLiteral(" where c.cnt_name = :cnt_name ")}));
    SqlStatement &read = id ? m_countById : *byName;
    if (id)
        read.bind(QStringLiteral("cnt_id"), *id);
    else
        read.bind(QStringLiteral("cnt_name"), name);
    if (!read.exec(&error))
        return failed(QStringLiteral("cannot read the count"), error, problem);
    *found = read.query().next();
    if (*found)
        *count = countOf(read.query());
    else if (!read.readWhole(&error))
        return failed(QStringLiteral("cannot read the count"), error, problem);
    read.query().finish();
    return true;
}

bool CountStore::counts(QList<CountInfo> *list, CountProblem *problem)
{
    QString error;
    // Newest first, by the head's auto id.
    SqlStatement read = forwardOnly(m_db, {kCountColumns, QStringLiteral(" order by c.auto desc ")});
    if (!read.exec(&error))
        return failed(QStringLiteral("cannot read the counts"), error, problem);
    list->clear();
    while (read.query().next())
        list->append(countOf(read.query()));
    if (!read.readWhole(&error))
        return failed(QStringLiteral("cannot read the counts"), error, problem);
    return true;
}

bool CountStore::find(const QString &name, CountInfo *count, CountProblem *problem)
{
    bool found = false;
    if (!readCount(name, std::nullopt, count, &found, problem))
        return false;
    if (!found)
        return refuse(problem, CountMessages::countNotFound(name), QStringLiteral("no count is named '%1'").arg(name));
    return true;
}

// The count is read again by id inside the caller's transaction. So a count posted or cancelled
// after the caller's CountInfo was read is refused, even under a new name.
bool CountStore::stillOpen(const CountInfo &count, CountProblem *problem)
{
    CountInfo now;
    bool found = false;
    if (!readCount(QString(), count.id, &now, &found, problem))
        return false;
    if (!found)
        return refuse(problem, CountMessages::countNotFound(count.name), QStringLiteral("the count '%1' is gone").arg(count.name));
    if (!now.open())
        return refuseClosed(now, problem);
    return true;
}

// Any count that is not cancelled is reported as already posted.
bool CountStore::refuseClosed(const CountInfo &count, CountProblem *problem) const
{
    if (count.cancelled())
        return refuse(problem, CountMessages::countCancelled(), QStringLiteral("the count '%1' is cancelled").arg(count.name));
    return refuse(problem, CountMessages::countPosted(), QStringLiteral("the count '%1' is already posted").arg(count.name));
}

// Looks up an exact, trimmed code first. Only when that fails is the EAN reading tried. On
// success, product receives code, name, unit and group; a code outside the count's scope is
// refused even though it was found.
bool CountStore::resolve(const CountInfo &count, const QString &givenCode, QVariantMap *product, CountProblem *problem)
{
    const QString code = givenCode.trimmed();
    const QString unknownGloss = QStringLiteral("no product has the code '%1'").arg(code);
    if (code.isEmpty())
        return refuse(problem, CountMessages::unknownCode(code), unknownGloss);
    QString error;
    m_product.bind(QStringLiteral("cnt_id"), count.id).bind(QStringLiteral("code"), code);
    if (!m_product.exec(&error))
        return failed(QStringLiteral("cannot read the product"), error, problem);
    QSqlQuery *q = &m_product.query();
    bool found = q->next();
    if (!found && !m_product.readWhole(&error))
        return failed(QStringLiteral("cannot read the product"), error, problem);
    // An EAN-13 sticker prints the first 12 characters of a 13-character code with their check
    // digit: the scanned value finds the code whatever its 13th character is.
    bool byEan = false;
    // The EAN path is taken only for a 13-character code that Ean13WithCheckDigit returns
    // unchanged. The exact query is finished first, because q is about to point to the other
    // statement.
    if (!found && code.size() == 13 && Ean13WithCheckDigit(code) == code) {
        q->finish();
        const QString prefix = code.left(12);
        // Every code that begins with the prefix sorts before the prefix with its last digit raised.
        const QString beyond = prefix.left(11) + QChar(prefix.at(11).unicode() + 1);
        m_productByEan.bind(QStringLiteral("cnt_id"), count.id).bind(QStringLiteral("prefix"), prefix).bind(QStringLiteral("beyond"), beyond);
        if (!m_productByEan.exec(&error))
            return failed(QStringLiteral("cannot read the product"), error, problem);
        q = &m_productByEan.query();
        found = q->next();
        if (!found && !m_productByEan.readWhole(&error))
            return failed(QStringLiteral("cannot read the product"), error, problem);
        byEan = true;
    }
    // When no product is found, whichever query q points to is finished before the refusal.
    if (!found)
        q->finish();
    if (!found)
        return refuse(problem, CountMessages::unknownCode(code), unknownGloss);
    product->clear();
    product->insert(QStringLiteral("PRO_NO"), q->value(0).toString());
    product->insert(QStringLiteral("PRO_NAME"), q->value(1).toString());
    product->insert(QStringLiteral("PRO_UNIT"), q->value(2).toString());
    product->insert(QStringLiteral("PRO_GROUP"), q->value(3).toString());
    const bool inScope = q->value(4).toInt() > 0;
    // A second row under the same 12-character prefix means the scan fits several codes, so it is
    // refused as ambiguous. The exact lookup matches by equality and does not check for a second
    // row.
    const bool another = byEan && q->next();
    // readWhole is called only when the EAN cursor ran out, to confirm that no error ended it
    // early.
    if (byEan && !another && !m_productByEan.readWhole(&error))
        return failed(QStringLiteral("cannot read the product"), error, problem);
    q->finish();
    if (another)
        return refuse(problem, CountMessages::ambiguousCode(code), QStringLiteral("'%1' fits more than one product code").arg(code));
    // The out-of-scope message names the register code that was resolved, which can differ from
    // the scanned code in its 13th character.
    const QString productCode = product->value(QStringLiteral("PRO_NO")).toString();
    if (!inScope)
        return refuse(problem, CountMessages::outOfScope(productCode),
                      QStringLiteral("the product %1 is outside the count '%2'").arg(productCode, count.name));
    return true;
}

// User and computer are cut to their column widths. The id is read only when asked for, as
// max(auto) of the count's entries; the caller's write lock makes that row the one just inserted.
bool CountStore::insertEntry(qint64 countId, const QString &product, double quantity, const Counter &who,
                             const QString &date, const QString &time, qint64 *id, CountProblem *problem)
{
    QString error;
    SqlStatement &insert = m_insertEntry;
    insert.bind(QStringLiteral("pcnt_id"), countId)
        .bind(QStringLiteral("ppro_no"), product)
        .bind(QStringLiteral("pqty"), quantity)
        .bind(QStringLiteral("pusrname"), who.user.left(ColumnWidth(QStringLiteral("stkcount2"), QStringLiteral("USRNAME"))))
        .bind(QStringLiteral("pcomputer"), who.computer.left(ColumnWidth(QStringLiteral("stkcount2"), QStringLiteral("COMPUTER"))))
        .bind(QStringLiteral("pentry_date"), date)
        .bind(QStringLiteral("pentry_time"), time);
    if (!insert.exec(&error))
        return failed(QStringLiteral("cannot write the entry"), error, problem);
    if (id) {
        // Under the write lock: the newest entry of the count is this one.
        SqlStatement &newest = m_newestEntry;
        newest.bind(QStringLiteral("cnt_id"), countId);
        bool ok = false;
        *id = QueryScalar(newest, &error, &ok).toLongLong();
        newest.query().finish();
        if (!ok)
            return failed(QStringLiteral("cannot read the entry"), error, problem);
    }
    return true;
}

// The quantity and product are checked before the transaction. The state check and the insert
// happen inside it, and saved is filled only after the commit succeeds.
bool CountStore::addEntry(const CountInfo &count, const QString &code, double quantity, const Counter &who,
                          CountEntry *saved, CountProblem *problem)
{
    const CountProblem wrong = CheckCountQuantity(quantity);
    if (!wrong.thai.isEmpty()) {
        *problem = wrong;
        return false;
    }
    QVariantMap product;
    if (!resolve(count, code, &product, problem))
        return false;
    QString error;
    // Under the write lock: a post that has begun finishes before the entry is looked at, and the
    // entry is refused once the count is posted.
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, &error))
        return failed(QStringLiteral("cannot save the entry"), error, problem);
    if (!stillOpen(count, problem))
        return false;
    const QString productCode = product.value(QStringLiteral("PRO_NO")).toString();
    qint64 id = 0;
    QString time;
    const QString date = now(&time);
    if (!insertEntry(count.id, productCode, quantity, who, date, time, saved ? &id : nullptr, problem))
        return false;
    if (!transaction.commit(&error))
        return failed(QStringLiteral("cannot save the entry"), error, problem);
    if (saved) {
        saved->id = id;
        saved->product = productCode;
        saved->name = product.value(QStringLiteral("PRO_NAME")).toString();
        saved->quantity = quantity;
        saved->user = who.user;
        saved->computer = who.computer;
        saved->date = date;
        saved->time = time;
    }
    return true;
}

// All lines are written in one transaction with one date and time. Each line's quantity is checked
// first, then its code. The first bad line ends the import with a message that carries that line's
// number.
bool CountStore::importEntries(const CountInfo &count, const QList<ImportedCount> &lines, const Counter &who,
                               CountProblem *problem)
{
    if (lines.isEmpty())
        return refuse(problem, CountMessages::emptyImport(), QStringLiteral("the file holds no counts"));
    QString error;
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, &error))
        return failed(QStringLiteral("cannot save the entries"), error, problem);
    if (!stillOpen(count, problem))
        return false;
    QString time;
    const QString date = now(&time);
    for (const ImportedCount &line : lines) {
        CountProblem wrong = CheckCountQuantity(line.quantity);
        QVariantMap product;
        if (wrong.thai.isEmpty())
            resolve(count, line.code, &product, &wrong);
        if (!wrong.thai.isEmpty())
            return refuse(problem, CountMessages::importLine(line.line, wrong.thai),
                          QStringLiteral("line %1: %2").arg(line.line).arg(wrong.english));
        if (!insertEntry(count.id, product.value(QStringLiteral("PRO_NO")).toString(), line.quantity, who, date, time, nullptr,
                         problem))
            return false;
    }
    if (!transaction.commit(&error))
        return failed(QStringLiteral("cannot save the entries"), error, problem);
    return true;
}

// The entry must belong to this count; an id from another count counts as gone. Its author may
// change it, and so may any user of level 1 or 2.
bool CountStore::mayChange(const CountInfo &count, qint64 entryId, const Counter &who, CountProblem *problem)
{
    QString error;
    SqlStatement author = forwardOnly(m_db, {QStringLiteral(" select usrname from stkcount2 where auto = :entry_id and cnt_id = :cnt_id ")});
    author.bind(QStringLiteral("entry_id"), entryId).bind(QStringLiteral("cnt_id"), count.id);
    if (!author.exec(&error))
        return failed(QStringLiteral("cannot read the entry"), error, problem);
    if (!author.query().next()) {
        if (!author.readWhole(&error))
            return failed(QStringLiteral("cannot read the entry"), error, problem);
        return refuse(problem, CountMessages::entryGone(), QStringLiteral("the entry %1 is gone").arg(entryId));
    }
    const QString user = author.query().value(0).toString();
    author.query().finish();
    if (user != who.user && who.level > 2)
        return refuse(problem, CountMessages::notYourEntry(),
                      QStringLiteral("only its author or a user of level 1 or 2 may change an entry"));
    return true;
}

bool CountStore::correctEntry(const CountInfo &count, qint64 entryId, double quantity, const Counter &who,
                              CountProblem *problem)
{
    const CountProblem wrong = CheckCountQuantity(quantity);
    if (!wrong.thai.isEmpty()) {
        *problem = wrong;
        return false;
    }
    QString error;
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, &error))
        return failed(QStringLiteral("cannot correct the entry"), error, problem);
    // Both checks run inside the transaction, so an entry deleted or a count closed by another
    // computer is seen before the update.
    if (!stillOpen(count, problem) || !mayChange(count, entryId, who, problem))
        return false;
    SqlStatement update(m_db, {QStringLiteral(" update stkcount2 set qty = :pqty where auto = :entry_id ")});
    update.bind(QStringLiteral("pqty"), quantity).bind(QStringLiteral("entry_id"), entryId);
    // The short-circuit sends an exec error or a commit error to failed with the same error text.
    if (!update.exec(&error) || !transaction.commit(&error))
        return failed(QStringLiteral("cannot correct the entry"), error, problem);
    return true;
}

bool CountStore::removeEntry(const CountInfo &count, qint64 entryId, const Counter &who, CountProblem *problem)
{
    QString error;
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, &error))
        return failed(QStringLiteral("cannot remove the entry"), error, problem);
    if (!stillOpen(count, problem) || !mayChange(count, entryId, who, problem))
        return false;
    SqlStatement remove(m_db, {QStringLiteral(" delete from stkcount2 where auto = :entry_id ")});
    remove.bind(QStringLiteral("entry_id"), entryId);
    if (!remove.exec(&error) || !transaction.commit(&error))
        return failed(QStringLiteral("cannot remove the entry"), error, problem);
    return true;
}

// Entries come in the order they were made. The left join keeps entries whose product has left the
// register, with an empty name.
bool CountStore::entries(const CountInfo &count, QList<CountEntry> *list, CountProblem *problem)
{
    QString error;
    SqlStatement read = forwardOnly(
        m_db, {QStringLiteral(" select e.auto, e.pro_no, p.pro_name, e.qty, e.usrname, e.computer, e.entry_date, e.entry_time "),
               QStringLiteral(" from stkcount2 e left join product p on p.pro_no = e.pro_no "),
               QStringLiteral(" where e.cnt_id = :cnt_id order by e.auto ")});
    read.bind(QStringLiteral("cnt_id"), count.id);
    if (!read.exec(&error))
        return failed(QStringLiteral("cannot read the entries"), error, problem);
    list->clear();
    QSqlQuery &q = read.query();
    while (q.next()) {
        list->append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                      q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
    }
    if (!read.readWhole(&error))
        return failed(QStringLiteral("cannot read the entries"), error, problem);
    return true;
}

// Each scope row is joined to its product and to the sum of its entries. The left joins set the
// known flag and leave counted null when there are no entries. Products missing from the register
// sort as group "" and then by code, so they come first.
bool CountStore::rows(const CountInfo &count, QList<CountRow> *list, CountProblem *problem)
{
    QString error;
    SqlStatement read = forwardOnly(
        m_db,
        {QStringLiteral(" select l.pro_no, p.pro_name, p.pro_unit, p.pro_group, p.pro_bprice, p.cut_stock, p.tax_rate, "),
         QStringLiteral(" l.expected, e.counted, case when p.pro_no is null then 0 else 1 end, ") + kBalanceOfP,
         QStringLiteral(" from stkcount1 l left join product p on p.pro_no = l.pro_no "),
         QStringLiteral(" left join (select pro_no, sum(qty) as counted from stkcount2 where cnt_id = :entries_of "),
         QStringLiteral(" group by pro_no) e on e.pro_no = l.pro_no "),
         QStringLiteral(" where l.cnt_id = :cnt_id order by coalesce(p.pro_group, :no_group), l.pro_no ")});
    // The count id is bound twice because the query names it in two places, the entry sum and the
    // scope filter.
    read.bind(QStringLiteral("entries_of"), count.id).bind(QStringLiteral("cnt_id"), count.id).bind(QStringLiteral("no_group"), QStringLiteral(""));
    if (!read.exec(&error))
        return failed(QStringLiteral("cannot read the count's products"), error, problem);
    list->clear();
    QSqlQuery &q = read.query();
    while (q.next()) {
        CountRow row;
        row.product = q.value(0).toString();
        row.name = q.value(1).toString();
        row.unit = q.value(2).toString();
        row.group = q.value(3).toString();
        row.cost = q.value(4).toDouble();
        row.expected = q.value(7).toDouble();
        // A null sum means no entry at all, so the product goes to the uncounted list. A sum of 0
        // means it was counted as 0.
        if (!q.value(8).isNull())
            row.counted = q.value(8).toDouble();
        row.known = q.value(9).toInt() == 1;
        row.balanceNow = q.value(10).toDouble();
        // productRow is filled only for products still in the register. post refuses unknown
        // products that have a difference before it builds any line from productRow.
        if (row.known) {
            row.productRow = {{QStringLiteral("PRO_NO"), row.product},        {QStringLiteral("PRO_NAME"), row.name},
                              {QStringLiteral("PRO_GROUP"), row.group},       {QStringLiteral("PRO_UNIT"), row.unit},
                              {QStringLiteral("CUT_STOCK"), q.value(5).toString()}, {QStringLiteral("TAX_RATE"), q.value(6).toDouble()}};
        }
        list->append(row);
    }
    if (!read.readWhole(&error))
        return failed(QStringLiteral("cannot read the count's products"), error, problem);
    return true;
}

bool CountStore::differences(const CountInfo &count, Uncounted uncounted, CountDifferences *result, CountProblem *problem)
{
    QList<CountRow> list;
    if (!rows(count, &list, problem))
        return false;
    *result = ComputeDifferences(list, uncounted);
    return true;
}

bool CountStore::post(const QString &name, Uncounted uncounted, const Counter &who, PostedCount *posted,
                      CountProblem *problem)
{
    // The level check runs before the transaction. Inside it, the count is found, checked to be
    // open, and its differences computed from the entries as they stand at that moment.
    if (who.level > 2)
        return refuse(problem, CountMessages::postLevel(), QStringLiteral("posting a count needs a user of level 1 or 2"));
    QString error;
    // One transaction under the write lock: a second poster waits here and then finds the count
    // posted; entries and documents of other computers wait until the post is committed.
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, &error))
        return failed(QStringLiteral("cannot post the count"), error, problem);
    CountInfo count;
    if (!find(name, &count, problem))
        return false;
    if (!count.open())
        return refuseClosed(count, problem);
    CountDifferences result;
    if (!differences(count, uncounted, &result, problem))
        return false;
    // An empty counted list means no product of the scope has any entry.
    if (result.counted.isEmpty())
        return refuse(problem, CountMessages::noEntries(), QStringLiteral("the count '%1' has no entries").arg(name));
    const QList<CountDifference> changes = result.changes();
    QStringList gone;
    // Only products with a difference are checked, so a product that left the register but matches
    // its expected quantity does not block the post.
    for (const CountDifference &d : changes) {
        if (!d.row.known)
            gone.append(d.row.product);
    }
    if (!gone.isEmpty())
        return refuse(problem, CountMessages::productsGone(gone),
                      QStringLiteral("products left the register: %1").arg(gone.join(QStringLiteral(", "))), gone);
    const QStringList below = result.belowZero();
    if (!below.isEmpty())
        return refuse(problem, CountMessages::belowZero(below),
                      QStringLiteral("the shortages would take these products below 0 (they moved since the count "
                                     "started): %1")
                          .arg(below.join(QStringLiteral(", "))),
                      below);

    QString time;
    const QString date = now(&time);
    PostedCount made;
    made.differences = result;
    // Goods-in is written before goods-out. A positive difference goes to the goods-in document
    // and a negative one to goods-out as its absolute value; for example, -2.5 becomes a goods-out
    // line of 2.5. A kind with no lines writes no document, and its number stays empty.
    for (const DocumentKind *kind : {&GoodsInKind(), &GoodsOutKind()}) {
        QList<LineEntry> lines;
        for (const CountDifference &d : changes) {
            if ((d.difference > 0) != kind->goodsIn())
                continue;
            LineEntry line = LineEntry::ofProduct(d.row.productRow);
            line.quantity = std::fabs(d.difference);
            lines.append(line);
        }
        if (lines.isEmpty())
            continue;
        StockDocumentStore store(m_db, *kind);
        if (!store.readSettings(&error))
            return failed(QStringLiteral("cannot read the settings"), error, problem);
        QVariantMap header = store.newHeader();
        header.insert(QStringLiteral("INV_DATE"), date);
        header.insert(QStringLiteral("INV_TIME"), time);
        header.insert(QStringLiteral("CUST_NAME"), CountMessages::documentRemark(count.name));
        header.insert(QStringLiteral("REF_ORDER"), CountMessages::documentReference(count.id));
        header.insert(QStringLiteral("SALE_NAME"), who.user);
        // kFirstNumber is passed as the starting number for documents of this head.
        const StockWriteResult written = store.writeDocument(header, lines, kFirstNumber);
        if (!written.done()) {
            // A stock shortage found while writing the document is reported as a below-zero
            // problem for that product. An engine failure goes through failed, and any other
            // refusal carries the store's own reason.
            if (written.status == StockWriteResult::Status::NotEnoughStock)
                return refuse(problem, CountMessages::belowZero({written.product}),
                              QStringLiteral("not enough stock of %1").arg(written.product), {written.product});
            if (written.status == StockWriteResult::Status::Failed)
                return failed(QStringLiteral("cannot write the document"), written.error, problem);
            return refuse(problem, CountMessages::documentRefused(written.error), written.error);
        }
        (kind->goodsIn() ? made.inNumber : made.outNumber) = written.number;
    }

    // The update also requires the open state. If it changes no row, the post is refused as
    // already posted instead of marking the count a second time.
    SqlStatement mark(m_db, {QStringLiteral(" update stkcount set cnt_state = :posted_state, post_date = :ppost_date, "),
                             QStringLiteral(" post_time = :ppost_time, post_user = :ppost_user, uncounted = :puncounted, "),
                             QStringLiteral(" in_no = :pin_no, out_no = :pout_no "),
                             QStringLiteral(" where auto = :cnt_id and cnt_state = :open_state ")});
    mark.bind(QStringLiteral("posted_state"), QString::fromLatin1(kPostedState))
        .bind(QStringLiteral("ppost_date"), date)
        .bind(QStringLiteral("ppost_time"), time)
        .bind(QStringLiteral("ppost_user"), who.user.left(ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("POST_USER"))))
        .bind(QStringLiteral("puncounted"), UncountedLetter(uncounted))
        .bind(QStringLiteral("pin_no"), made.inNumber)
        .bind(QStringLiteral("pout_no"), made.outNumber)
        .bind(QStringLiteral("cnt_id"), count.id)
        .bind(QStringLiteral("open_state"), QString::fromLatin1(kOpenState));
    if (!mark.exec(&error))
        return failed(QStringLiteral("cannot mark the count posted"), error, problem);
    if (mark.query().numRowsAffected() != 1)
        return refuse(problem, CountMessages::countPosted(), QStringLiteral("the count '%1' is already posted").arg(name));
    // The post itself in the trail, beside the documents it made (recorded as they were written).
    AuditRecorder audit(m_db);
    // The audit record names the count, the poster, both document numbers and the uncounted
    // letter. It is written by flush before the commit, inside the same transaction.
    audit.add({AuditAction::CountPost, QStringLiteral("stkcount"), QString::number(count.id), {}, {}, {},
               {{QStringLiteral("CNT_NAME"), count.name}, {QStringLiteral("POST_USER"), who.user},
                {QStringLiteral("IN_NO"), made.inNumber}, {QStringLiteral("OUT_NO"), made.outNumber},
                {QStringLiteral("UNCOUNTED"), UncountedLetter(uncounted)}}});
    if (!audit.flush(&error) || !transaction.commit(&error))
        return failed(QStringLiteral("cannot post the count"), error, problem);
    if (posted)
        *posted = made;
    return true;
}

// Requires level 1 or 2, then finds the count and checks it is open inside the transaction. The
// cancel records its date, time and user in the post columns. Entries are not deleted, and the
// uncounted letter and document numbers stay empty.
bool CountStore::cancel(const QString &name, const Counter &who, CountProblem *problem)
{
    if (who.level > 2)
        return refuse(problem, CountMessages::cancelLevel(), QStringLiteral("cancelling a count needs a user of level 1 or 2"));
    QString error;
    // Under the write lock, like a post: an entry or a post of another computer either finishes
    // before the count is cancelled or finds it cancelled.
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, &error))
        return failed(QStringLiteral("cannot cancel the count"), error, problem);
    CountInfo count;
    if (!find(name, &count, problem))
        return false;
    if (!count.open())
        return refuseClosed(count, problem);
    QString time;
    const QString date = now(&time);
    SqlStatement mark(m_db, {QStringLiteral(" update stkcount set cnt_state = :cancelled_state, post_date = :ppost_date, "),
                             QStringLiteral(" post_time = :ppost_time, post_user = :ppost_user "),
                             QStringLiteral(" where auto = :cnt_id and cnt_state = :open_state ")});
    mark.bind(QStringLiteral("cancelled_state"), QString::fromLatin1(kCancelledState))
        .bind(QStringLiteral("ppost_date"), date)
        .bind(QStringLiteral("ppost_time"), time)
        .bind(QStringLiteral("ppost_user"), who.user.left(ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("POST_USER"))))
        .bind(QStringLiteral("cnt_id"), count.id)
        .bind(QStringLiteral("open_state"), QString::fromLatin1(kOpenState));
    if (!mark.exec(&error))
        return failed(QStringLiteral("cannot cancel the count"), error, problem);
    if (!transaction.commit(&error))
        return failed(QStringLiteral("cannot cancel the count"), error, problem);
    return true;
}

// For each posted count, the differences are worked out again from its stored entries, using the
// stored letter: K means keep, any other letter means zero. They are summed per product into
// expected goods-in and goods-out, and each document is checked against those sums. Mismatches are
// appended to findings in English; false is returned only when reading fails.
bool CountStore::verifyPosted(QStringList *findings, CountProblem *problem)
{
    QList<CountInfo> all;
    if (!counts(&all, problem))
        return false;
    QString error;
    for (const CountInfo &count : std::as_const(all)) {
        if (count.state != QLatin1String(kPostedState))
            continue;
        const Uncounted uncounted = count.uncounted == u"K" ? Uncounted::Keep : Uncounted::Zero;
        CountDifferences result;
        if (!differences(count, uncounted, &result, problem))
            return false;
        QHash<QString, double> expectedIn;
        QHash<QString, double> expectedOut;
        for (const CountDifference &d : result.changes())
            (d.difference > 0 ? expectedIn : expectedOut)[d.row.product] += std::fabs(d.difference);
        for (const DocumentKind *kind : {&GoodsInKind(), &GoodsOutKind()}) {
            const QString number = kind->goodsIn() ? count.inNumber : count.outNumber;
            const QHash<QString, double> &wanted = kind->goodsIn() ? expectedIn : expectedOut;
            const QString what = kind->goodsIn() ? QStringLiteral("goods-in") : QStringLiteral("goods-out");
            // An empty document number is a finding only when some product should have gone into
            // that document.
            if (number.isEmpty()) {
                if (!wanted.isEmpty())
                    findings->append(QStringLiteral("Stock count '%1': its %2 document is missing (%3 products differ)")
                                         .arg(count.name, what)
                                         .arg(wanted.size()));
                continue;
            }
            // The table name comes from the document kind and is placed into the SQL text itself;
            // only the number is bound.
            SqlStatement header = forwardOnly(m_db, {QStringLiteral(" select count(*) from %1 where inv_no = :inv_no ").arg(kind->headerTable)});
            header.bind(QStringLiteral("inv_no"), number);
            bool ok = false;
            const int headers = QueryScalar(header, &error, &ok).toInt();
            header.query().finish();
            if (!ok)
                return failed(QStringLiteral("cannot read the documents"), error, problem);
            // Zero headers, or more than one, under the number both count as missing.
            if (headers != 1) {
                findings->append(QStringLiteral("Stock count '%1': the %2 document %3 is missing").arg(count.name, what, number));
                continue;
            }
            SqlStatement lines = forwardOnly(m_db, {QStringLiteral(" select pro_no, sum(pro_qty) from %1 ").arg(kind->lineTable),
                                                    QStringLiteral(" where inv_no = :inv_no group by pro_no ")});
            lines.bind(QStringLiteral("inv_no"), number);
            if (!lines.exec(&error))
                return failed(QStringLiteral("cannot read the documents"), error, problem);
            QHash<QString, double> stored;
            while (lines.query().next())
                stored.insert(lines.query().value(0).toString(), lines.query().value(1).toDouble());
            if (!lines.readWhole(&error))
                return failed(QStringLiteral("cannot read the documents"), error, problem);
            QStringList wrong;
            for (auto it = wanted.begin(); it != wanted.end(); ++it) {
                // A product missing from the document reads as 0, so it fails here. Sums within
                // 0.005 count as equal, which is half of the smallest two-decimal step.
                if (std::fabs(stored.value(it.key()) - it.value()) > 0.005)
                    wrong.append(it.key());
            }
            // Products in the document that the count does not call for are also listed.
            for (auto it = stored.begin(); it != stored.end(); ++it) {
                if (!wanted.contains(it.key()))
                    wrong.append(it.key());
            }
            if (!wrong.isEmpty()) {
                // The list is sorted so the finding names products in a stable order, whatever
                // order the hash gives.
                wrong.sort();
                findings->append(QStringLiteral("Stock count '%1': the %2 document %3 differs from the count for %4")
                                     .arg(count.name, what, number, wrong.join(QStringLiteral(", "))));
            }
        }
    }
    return true;
}
