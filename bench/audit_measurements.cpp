/*
 * Measures what the audit trail costs in two parts and appends each result to the caller's rows.
 * The write part opens one goods-in store and alternates its trail on and off around a line save
 * and a 20-line post; the medians with the trail become each row's median and those without it
 * become the bound. The read part tops audit_trail up to kTrailRows rows, then times
 * AuditRowsModel loads under three filters beside a bare select of the same date range's seq
 * numbers. Any failure stops at once with the error text, and the store is left with its trail on.
 */
#include "audit_measurements.h"

#include "audit/audit_query.h"
#include "audit/audit_rows_model.h"
#include "db/data_connection.h"
#include "db/sql_statement.h"
#include "documents/document_kind.h"
#include "documents/stock_document_store.h"
#include "engine/transaction.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Both the size EnsureTrailRows fills the trail to and the row limit given to every filter below.
constexpr int kTrailRows = 100000;

// Takes the vector by value, so sorting leaves the caller's samples alone; it returns the upper
// middle, so 4 samples give the third smallest (index 2).
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Fills the trail up to kTrailRows rows of line corrections spread over 50 documents and 10 users.
bool EnsureTrailRows(QSqlDatabase db, QString *error)
{
    // Counts the rows already there, so repeated benchmark runs only add what is missing.
    SqlStatement count(db, {QStringLiteral(" select count(*) from audit_trail ")});
    bool ok = false;
    const qint64 have = QueryScalar(count, error, &ok).toLongLong();
    // Closes the count's result before the write transaction begins on the same connection.
    count.query().finish();
    if (!ok)
        return false;
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    AuditRecorder recorder(db);
    // Starts at the present count, so a trail already holding kTrailRows or more gets nothing
    // added. Document i % 50 and product i % 20000 are padded to six digits: i = 107 gives
    // BNCH1000007 and P000107. BNCH1000007 is the one-document filter below, which matches 2,000
    // of these rows, and P000007 matches 5 of them.
    for (qint64 i = have; i < kTrailRows; ++i) {
        AuditEntry entry;
        entry.action = AuditAction::Update;
        entry.table = QStringLiteral("invoice1");
        entry.key = QString::number(i);
        entry.document = QStringLiteral("BNCH1%1").arg(i % 50, 6, 10, QLatin1Char('0'));
        entry.product = QStringLiteral("P%1").arg(i % 20000, 6, 10, QLatin1Char('0'));
        entry.before = {{QStringLiteral("PRO_QTY"), double(i % 7)}};
        entry.after = {{QStringLiteral("PRO_QTY"), double(i % 7 + 1)}};
        recorder.add(entry);
    }
    // Commit runs only after every buffered entry has been flushed.
    return recorder.flush(error) && transaction.commit(error);
}

} // namespace

bool MeasureAuditTrail(Connection &connection, int repeat, QList<BenchRow> *rows, QString *error)
{
    QString failure;
    // One store with its trail on and off in turns: the same connection and the same server process
    // for both, since on a shared machine round trips vary more from one connection to another than
    // the trail costs.
    std::unique_ptr<StockDocumentStore> store = StockDocumentStore::open(GoodsInKind(), &failure);
    if (!store || !store->readSettings(&failure)) {
        *error = failure;
        return false;
    }
    QVariantMap product;
    if (!store->readProduct(false, QStringLiteral("P000001"), &product, &failure)) {
        *error = failure;
        return false;
    }
    // Every save and every post below uses product P000001 with quantity 1.
    LineEntry line = LineEntry::ofProduct(product);
    line.quantity = 1;
    QVariantMap header = store->newHeader();
    header.insert(QStringLiteral("CUST_NO"), QStringLiteral("S0001"));
    header.insert(QStringLiteral("INV_DATE"), QStringLiteral("01/12/2569"));
    const StockWriteResult document = store->insertHeader(header, QStringLiteral("000001"));
    if (!document.done()) {
        *error = document.error;
        return false;
    }
    // The post writes the same line twenty times.
    const QList<LineEntry> twenty(20, line);
    StockWriteResult result;
    // Both steps keep their outcome in result, so a failure in any of the four timed calls leaves
    // its error text there for the message below.
    const auto saveLine = [&] { return (result = store->saveLine(document.number, line)).done(); };
    const auto post = [&] { return (result = store->postDocument(header, twenty, QStringLiteral("000001"))).done(); };
    // Records milliseconds from nanoseconds (2,500,000 ns gives 2.5 ms), and it records even a
    // failed run.
    const auto timed = [](const std::function<bool()> &work, std::vector<double> *times) {
        QElapsedTimer timer;
        timer.start();
        const bool done = work();
        times->push_back(timer.nsecsElapsed() / 1e6);
        return done;
    };
    // Switches the trail before each timed call, so every call runs in the mode it is filed under.
    const auto write = [&](bool trail, const std::function<bool()> &work, std::vector<double> *times) {
        store->setAuditTrailForBenchmark(trail);
        return timed(work, times);
    };
    // Taken in turns, so that the machine's noise falls on both alike. A synced commit's time varies
    // more than the trail costs: more runs than the others take.
    std::vector<double> lineWith, lineWithout, postWith, postWithout;
    // At least 21 rounds whatever repeat says: repeat 5 gives 21 and repeat 40 gives 40.
    const int runs = std::max(repeat, 21);
    for (int i = 0; i < runs; ++i) {
        // Each round runs line with, line without, post with, post without; the first failure ends
        // the chain, so the rest of that round is not timed.
        if (!write(true, saveLine, &lineWith) || !write(false, saveLine, &lineWithout) || !write(true, post, &postWith)
            || !write(false, post, &postWithout)) {
            *error = result.error;
            return false;
        }
    }
    // Leaves the store with its trail on again.
    store->setAuditTrailForBenchmark(true);
    // The median with the trail sits beside the bound without it, so the table's ratio is the
    // trail's multiplier.
    rows->append({QStringLiteral("save a line with its header totals, with the audit trail (bound: without it)"), median(lineWith),
                  median(lineWithout), QStringLiteral("<= 1.10 x")});
    rows->append({QStringLiteral("post a 20-line document, with the audit trail (bound: without it)"), median(postWith),
                  median(postWithout), QStringLiteral("<= 1.15 x")});

    QSqlDatabase db = connection.database();
    if (!EnsureTrailRows(db, error))
        return false;
    const QDate today = QDate::currentDate();
    // AuditFilter fields are set by position: from and to first, the document in the fifth and the
    // product in the sixth, and kTrailRows as the row limit last.
    const struct
    {
        const char *name;
        AuditFilter filter;
    } filters[] = {
        {"a month", {today.addDays(-30), today, {}, {}, {}, {}, true, kTrailRows}},
        {"a month, one document", {today.addDays(-30), today, {}, {}, QStringLiteral("BNCH1000007"), {}, true, kTrailRows}},
        {"a month, one product", {today.addDays(-30), today, {}, {}, {}, QStringLiteral("P000007"), true, kTrailRows}},
    };
    for (const auto &f : filters) {
        std::vector<double> ours, bare;
        // One model is reused across repeats; its row count after the last load is the "shown"
        // figure in the row's label.
        AuditRowsModel model;
        for (int i = 0; i < repeat; ++i) {
            // What the grid needs to show its first screen: the numbers and the first block's rows.
            if (!timed([&] { return model.load(db, f.filter, error) && (model.rowCount() == 0 || model.row(0).seq > 0); }, &ours))
                return false;
            // The bound: the same rows' numbers fetched by a bare statement.
            timed([&] {
                // A forward-only query fetches its rows without keeping them.
                QSqlQuery query(db);
                query.setForwardOnly(true);
                query.prepare(QStringLiteral("select seq from audit_trail where at_time >= :f and at_time < :t order by seq desc"));
                query.bindValue(QStringLiteral(":f"), f.filter.from.toString(QStringLiteral("yyyy-MM-dd")));
                // The upper bound is the day after to, exclusive: with to set to today, every row
                // stamped today still falls inside the range.
                query.bindValue(QStringLiteral(":t"), f.filter.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
                query.exec();
                // Steps through every row and reads nothing, so only the engine's fetch is timed.
                while (query.next()) {
                }
                return true;
            }, &bare);
        }
        // All three filters share one bound, because the bare statement filters only on dates.
        rows->append({QStringLiteral("audit window's filter: %1 of %2 rows (%3 shown)").arg(QLatin1String(f.name)).arg(kTrailRows).arg(model.rowCount()),
                      median(ours), median(bare), QStringLiteral("<= 200 ms")});
    }
    return true;
}
