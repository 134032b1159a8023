/*
 * Benchmarks stock counting through CountStore in four steps and appends one row for each:
 * starting a count, its differences, one entry made while a second thread writes entries through
 * its own connection, and posting. dropBenchCounts deletes every count whose name starts with
 * "bench", along with the lines and headers of the documents those counts recorded, so samples
 * begin from the same data; it runs first, between samples and last. countedCount fills a whole
 * count with one insert-select instead of entry by entry. The bounds are a BareQuery of the
 * balances or plain inserts on the same connection.
 */
#include "count_measurements.h"

#include "bare_query.h"

#include "db/data_connection.h"
#include "db/sql_statement.h"
#include "engine/transaction.h"
#include "stockcount/count_store.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Passed to the store as the counter. Its first two fields also fill usrname and computer in
// countedCount's entries.
const Counter kBench = {QStringLiteral("bench"), QStringLiteral("bench"), 1};

bool run(QSqlDatabase db, const QStringList &lines, const QVariantMap &values, QString *error)
{
    // Binds each entry of values under its own key before executing.
    SqlStatement statement(db, lines);
    for (auto it = values.begin(); it != values.end(); ++it)
        statement.bind(it.key(), it.value());
    return statement.exec(error);
}

// Takes away the bench's counts and the documents their posts made (not timed).
bool dropBenchCounts(QSqlDatabase db, QString *error)
{
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    // The pattern bench% catches every name this file gives a count, such as "bench start 3" and
    // "bench count".
    const QVariantMap bench = {{QStringLiteral("bench"), QStringLiteral("bench%")}};
    // Goods-in documents (order0, order1) come from a count's in_no and goods-out ones (invoice,
    // invoice1) from its out_no. Lines are deleted before their header.
    for (const auto &[header, lines, column] : {std::tuple{"order0", "order1", "in_no"}, std::tuple{"invoice", "invoice1", "out_no"}}) {
        for (const char *table : {lines, header}) {
            if (!run(db, {QStringLiteral(" delete from %1 where inv_no in (select %2 from stkcount where cnt_name like :bench) ")
                              .arg(QLatin1String(table), QLatin1String(column))},
                     bench, error))
                return false;
        }
    }
    // The count's own tables go next, while stkcount still holds the rows their subquery looks up.
    for (const char *table : {"stkcount1", "stkcount2"}) {
        if (!run(db, {QStringLiteral(" delete from %1 where cnt_id in (select auto from stkcount where cnt_name like :bench) ").arg(QLatin1String(table))},
                 bench, error))
            return false;
    }
    return run(db, {QStringLiteral(" delete from stkcount where cnt_name like :bench ")}, bench, error)
           && transaction.commit(error);
}

// A count of every product with one entry per product, most of them as expected, one in ten a
// unit more and one in ten a unit less (not timed).
bool countedCount(CountStore &store, const QString &name, CountInfo *count, QString *error)
{
    CountProblem problem;
    if (!store.start(name, {}, {}, kBench, count, &problem)) {
        *error = problem.english;
        return false;
    }
    // Writes one entry per stkcount1 row. The quantity is expected (or 0 when expected is
    // negative), plus 1 where auto % 10 is 0, minus 1 where it is 5 and expected is at least 1.
    // Expected 4 gives 5 at auto 30 and 3 at auto 25, expected -2 at auto 17 gives 0, and roughly
    // a fifth of products end up differing.
    return run(store.database(),
               {QStringLiteral(" insert into stkcount2 (cnt_id, pro_no, qty, usrname, computer, entry_date, entry_time) "),
                QStringLiteral(" select cnt_id, pro_no, case when expected < 0 then 0 else expected end "),
                QStringLiteral(" + case when auto % 10 = :surplus then 1 when auto % 10 = :shortage and expected >= 1 then -1 else 0 end, "),
                QStringLiteral(" :user, :computer, :day, :time from stkcount1 where cnt_id = :cnt_id ")},
               {{QStringLiteral("user"), kBench.user}, {QStringLiteral("computer"), kBench.computer},
                {QStringLiteral("day"), QStringLiteral("01/01/2570")}, {QStringLiteral("time"), QStringLiteral("00:00:00")},
                {QStringLiteral("cnt_id"), count->id}, {QStringLiteral("surplus"), 0}, {QStringLiteral("shortage"), 5}},
               error);
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    // The upper middle, or 0 for no samples.
    return times.empty() ? 0 : times[times.size() / 2];
}

} // namespace

bool MeasureStockCount(const Connection &connection, int repeat, QList<BenchRow> *rows, QString *error)
{
    QSqlDatabase db = connection.database();
    CountStore store(db);
    // Clears any bench counts already present, so the first start meets the same tables as the
    // later ones.
    if (!dropBenchCounts(db, error))
        return false;
    CountProblem problem;

    // Start: every product's balance taken by the engine, beside the same balances only read.
    std::vector<double> starts;
    int products = 0;
    for (int i = 0; i < repeat; ++i) {
        CountInfo count;
        QElapsedTimer timer;
        timer.start();
        // The index goes into each name, and each start is timed alone; the untimed drop after it
        // puts the tables back for the next one.
        if (!store.start(QStringLiteral("bench start %1").arg(i), {}, {}, kBench, &count, &problem)) {
            *error = problem.english;
            return false;
        }
        starts.push_back(timer.nsecsElapsed() / 1e6);
        products = count.products;
        if (!dropBenchCounts(db, error))
            return false;
    }
    // The bound works out each balance by itself: PRO_TOTAL plus goods-in quantities with STK_POST
    // ?1, minus goods-out ones with STK_POST ?2, for products whose CUT_STOCK is not ?3. For
    // example 10 + 5 - 3 gives 12. It is bound to "2", "1" and "0" below.
    const std::unique_ptr<BareQuery> balances = BareQuery::prepare(
        connection,
        {QStringLiteral("SELECT p.PRO_NO, coalesce(p.PRO_TOTAL, 0) "
                        "+ coalesce((SELECT sum(o.PRO_QTY) FROM order1 o WHERE o.PRO_NO = p.PRO_NO AND o.STK_POST = ?1), 0) "
                        "- coalesce((SELECT sum(i.PRO_QTY) FROM invoice1 i WHERE i.PRO_NO = p.PRO_NO AND i.STK_POST = ?2), 0) "
                        "FROM product p WHERE coalesce(p.CUT_STOCK, '') <> ?3")});
    bool ok = true;
    const double balancesMs = MedianMs(repeat, [&] { return balances->run({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")}); }, &ok);
    if (!ok) {
        *error = balances->error();
        return false;
    }
    // The same balances time is the bound for both the start row and the differences row.
    rows->append({QStringLiteral("start a stock count of %1 products").arg(products), median(starts), balancesMs,
                  QStringLiteral("<= 1 s")});

    // Differences of that count with every product counted.
    CountInfo count;
    // This count, "bench count", is the one the entry step and the first post use.
    if (!countedCount(store, QStringLiteral("bench count"), &count, error))
        return false;
    CountDifferences differences;
    // Works on the same count each time; the last run's result gives the number of differing
    // products in the label.
    const double differencesMs = MedianMs(repeat, [&] { return store.differences(count, Uncounted::Keep, &differences, &problem); }, &ok);
    if (!ok) {
        *error = problem.english;
        return false;
    }
    rows->append({QStringLiteral("stock count differences (%1 products, %2 differ)").arg(products).arg(differences.changes().size()),
                  differencesMs, balancesMs, QStringLiteral("<= 0.5 s")});

    // One entry while another connection (another computer) saves entries without a pause, beside
    // the insert of one entry alone in its own write transaction.
    QStringList codes;
    {
        // The two lowest product codes: the first for this thread's entries and the second for the
        // other connection's, so the two never write the same product.
        SqlStatement first(db, {QStringLiteral(" select pro_no from stkcount1 where cnt_id = :cnt_id order by pro_no ")});
        first.bind(QStringLiteral("cnt_id"), count.id);
        if (!first.exec(error))
            return false;
        while (codes.size() < 2 && first.query().next())
            codes.append(first.query().value(0).toString());
        if (codes.size() < 2) {
            *error = QStringLiteral("the count needs two products");
            return false;
        }
    }
    {
        std::atomic<bool> stop = false;
        std::atomic<int> otherEntries = 0;
        QString otherError;
        // The thread opens a connection of its own, since a Qt database connection may only be
        // used in the thread that made it.
        std::thread other([&] {
            QString failure;
            std::unique_ptr<Connection> own = OpenDataConnection(&failure);
            if (!own) {
                otherError = failure;
                return;
            }
            {
                // The inner scope destroys otherStore before own, the connection it uses.
                CountStore otherStore(own->database());
                CountProblem refused;
                // A scan every few milliseconds: far faster than a person scans, so that most of
                // the entries measured meet the other computer's.
                while (!stop) {
                    // Stops at the first refusal and keeps its text; the timed loop goes on until
                    // it is done.
                    if (!otherStore.addEntry(count, codes.at(1), 1, {QStringLiteral("other"), QStringLiteral("pc2"), 3}, nullptr, &refused)) {
                        otherError = refused.english;
                        break;
                    }
                    ++otherEntries;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        });
        // Each repeat takes 20 entry samples: repeat 5 gives 100 timed entries and 100 bare
        // inserts.
        const int perSample = 20;
        std::vector<double> entries, bare;
        QSqlQuery insert(db);
        // Prepared once outside the loop; each bare insert adds a zero-quantity entry, and
        // dropBenchCounts takes it away later.
        insert.prepare(QStringLiteral("insert into stkcount2 (cnt_id, pro_no, qty) values (:cnt_id, :pro_no, :qty)"));
        for (int i = 0; i < repeat * perSample && ok; ++i) {
            QElapsedTimer timer;
            timer.start();
            ok = store.addEntry(count, codes.at(0), 1, kBench, nullptr, &problem);
            entries.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            Transaction transaction(db);
            insert.bindValue(QStringLiteral(":cnt_id"), count.id);
            insert.bindValue(QStringLiteral(":pro_no"), codes.at(0));
            insert.bindValue(QStringLiteral(":qty"), 0.0);
            // A failure ends the loop after the sample is recorded. The bare insert runs only
            // while the entry has succeeded.
            ok = ok && transaction.begin(Transaction::Mode::Immediate, error) && insert.exec() && transaction.commit(error);
            bare.push_back(timer.nsecsElapsed() / 1e6);
            // Scanners leave gaps between entries; the other computer writes in them.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The stop flag is set only after the loop, and the thread is joined before its error and
        // count are read.
        stop = true;
        other.join();
        if (!ok || !otherError.isEmpty()) {
            *error = !otherError.isEmpty() ? otherError : problem.english.isEmpty() ? *error : problem.english;
            return false;
        }
        rows->append({QStringLiteral("one stock count entry while another computer saves %1").arg(otherEntries.load()),
                      median(entries), median(bare), QStringLiteral("<= 5 ms")});
    }

    // Post: the differences as a goods-in and a goods-out document; each sample posts a fresh count.
    // The bound: the same number of lines inserted into the line tables in one transaction.
    std::vector<double> posts, bare;
    int lines = 0;
    for (int i = 0; i < repeat; ++i) {
        // The first sample posts the count made above. Later samples delete it and count again, so
        // every post meets a count never posted before.
        if (i > 0 && (!dropBenchCounts(db, error) || !countedCount(store, QStringLiteral("bench count"), &count, error)))
            return false;
        PostedCount posted;
        QElapsedTimer timer;
        timer.start();
        if (!store.post(count.name, Uncounted::Keep, kBench, &posted, &problem)) {
            *error = problem.english;
            return false;
        }
        posts.push_back(timer.nsecsElapsed() / 1e6);
        // The label's line count comes from the last sample.
        lines = int(posted.differences.changes().size());

        timer.restart();
        Transaction transaction(db);
        if (!transaction.begin(Transaction::Mode::Immediate, error))
            return false;
        // Inserts one line per stkcount1 row with auto % 10 equal to 0 into order1 and to 5 into
        // invoice1. These are the rows countedCount made a unit over and under, so the bound
        // writes about as many lines as the post.
        for (const auto &[table, post, remainder] : {std::tuple{"order1", 2.0, 0}, std::tuple{"invoice1", 1.0, 5}}) {
            if (!run(db, {QStringLiteral(" insert into %1 (inv_no, pro_no, pro_qty, stk_post) ").arg(QLatin1String(table)),
                          QStringLiteral(" select :inv_no, pro_no, 1, :stk_post from stkcount1 where cnt_id = :cnt_id "),
                          QStringLiteral(" and auto % 10 = :remainder ")},
                     {{QStringLiteral("inv_no"), QStringLiteral("BNCHCNT")}, {QStringLiteral("cnt_id"), count.id},
                      {QStringLiteral("stk_post"), post}, {QStringLiteral("remainder"), remainder}},
                     error))
                return false;
        }
        if (!transaction.commit(error))
            return false;
        bare.push_back(timer.nsecsElapsed() / 1e6);
        // The bound's BNCHCNT lines are deleted after timing, so they do not pile up across
        // samples.
        for (const char *table : {"order1", "invoice1"}) {
            if (!run(db, {QStringLiteral(" delete from %1 where inv_no = :inv_no ").arg(QLatin1String(table))},
                     {{QStringLiteral("inv_no"), QStringLiteral("BNCHCNT")}}, error))
                return false;
        }
    }
    rows->append({QStringLiteral("post a stock count (%1 products, %2 document lines)").arg(products).arg(lines), median(posts),
                  median(bare), QStringLiteral("<= 2 s")});
    // Leaves no bench counts or their documents behind.
    return dropBenchCounts(db, error);
}
