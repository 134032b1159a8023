/*
 * Times goods-out postings on the server engine, first from one till and then from four tills at
 * once, and afterwards takes away what they posted. MeasureTills picks 80 high-balance
 * stock-counted products and splits them into four disjoint groups of 20. Each repeat runs
 * timeTills once with one group and once with all four. timeTills gives each group a Till on a
 * thread of its own, holds the threads on latches until every store is open, and times only the
 * posting. Posted numbers gather in one list under a mutex, and dropDocuments later deletes them
 * and recomputes the products' totals.
 */
#include "till_measurements.h"

#include "common/dates.h"
#include "common/shared_state.h"
#include "db/sql_statement.h"
#include "db/stock_totals.h"
#include "documents/stock_document_store.h"
#include "engine/transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <QMutex>

#include <algorithm>
#include <latch>
#include <thread>
#include <vector>

namespace {

constexpr int kTills = 4;
constexpr int kLinesEach = 20;
// Each till posts this many documents in every timed run, so four tills post 80 between them.
constexpr int kDocumentsEach = 20; // per till and sample
// Each line issues a hundredth of a unit, so the products chosen never run short.
constexpr double kQuantity = 0.01;

// The stock-counted products with the highest balances, kTills * kLinesEach of them.
bool pickProducts(QSqlDatabase db, QStringList *codes, QString *error)
{
    // Balance is the product's opening total plus posted in minus out, and counts as the opening
    // total alone when it has no stktotal row; ties fall to the code, so the same products come
    // back each run.
    SqlStatement pick(db, {QStringLiteral(" select p.pro_no from product p left join stktotal t on t.pro_no = p.pro_no "),
                           QStringLiteral(" where p.cut_stock = :counted "),
                           QStringLiteral(" order by p.pro_total + coalesce(t.qty_in - t.qty_out, 0) desc, p.pro_no limit :n ")});
    pick.bind(QStringLiteral("counted"), QStringLiteral("1")).bind(QStringLiteral("n"), kTills * kLinesEach);
    pick.query().setForwardOnly(true);
    if (!pick.exec(error))
        return false;
    while (pick.query().next())
        codes->append(pick.query().value(0).toString());
    // Fewer rows would leave a till without its 20 products, so the run stops here.
    if (codes->size() < kTills * kLinesEach) {
        *error = QStringLiteral("the data folder has fewer than %1 stock-counted products").arg(kTills * kLinesEach);
        return false;
    }
    return true;
}

// One till: its own connection, posting kDocumentsEach documents of its products one after another.
class Till
{
public:
    explicit Till(const QStringList &products) : m_products(products) {}

    bool open(QString *error)
    {
        // Everything read here is kept in memory, so posting touches the database only for the
        // writes themselves.
        m_store = StockDocumentStore::open(GoodsOutKind(), error);
        if (!m_store || !m_store->readSettings(error))
            return false;
        for (const QString &code : m_products) {
            QVariantMap product;
            if (!m_store->readProduct(false, code, &product, error))
                return false;
            // Every document repeats the same lines and header, so each post costs the same.
            LineEntry line = LineEntry::ofProduct(product);
            line.quantity = kQuantity;
            m_lines.append(line);
        }
        QVariantMap party;
        if (!m_store->readParty(false, QStringLiteral("C0001"), &party, error))
            return false;
        m_header = m_store->newHeader();
        StockDocumentStore::takeParty(m_header, party, true);
        m_header.insert(QStringLiteral("INV_DATE"), DateToText(QDate::currentDate()));
        return true;
    }

    bool post(QStringList *numbers, QString *error)
    {
        for (int i = 0; i < kDocumentsEach; ++i) {
            // Any status other than done stops this till after the documents it has already
            // posted.
            const StockWriteResult posted = m_store->postDocument(m_header, m_lines, QStringLiteral("000001"));
            if (!posted.done()) {
                *error = QStringLiteral("a till's document was refused: %1 %2").arg(int(posted.status)).arg(posted.error);
                return false;
            }
            numbers->append(posted.number);
        }
        return true;
    }

    // The store is closed on the thread that used it.
    void close() { m_store.reset(); }

private:
    QStringList m_products;
    std::unique_ptr<StockDocumentStore> m_store;
    QList<LineEntry> m_lines;
    QVariantMap m_header;
};

// Milliseconds per document of tills posting side by side, each on a thread of its own that opens
// its connection first; the clock runs from the moment all are open until the last is done.
bool timeTills(const QList<QStringList> &products, double *msPerDocument, QStringList *numbers, QString *error)
{
    const int tills = int(products.size());
    // The bench thread is the extra count, and its arrive_and_wait returns only once every till
    // has counted down.
    std::latch open(tills + 1);
    std::latch go(1);
    std::latch done(tills);
    QMutex mutex;
    QStringList failures;
    std::vector<std::thread> threads;
    for (int t = 0; t < tills; ++t) {
        threads.emplace_back([&, t] {
            Till till(products.at(t));
            QString failure;
            QStringList posted;
            const bool opened = till.open(&failure);
            // The count goes down even when opening failed; otherwise the bench thread would wait
            // for ever.
            open.count_down();
            go.wait();
            // A till that failed to open skips posting but still counts down done, so the clock
            // never hangs.
            const bool ok = opened && till.post(&posted, &failure);
            done.count_down();
            // The store is closed after done, so closing is not timed.
            till.close();
            // Numbers from every till are kept, including a failing till's earlier ones, so that
            // they can be dropped afterwards.
            QMutexLocker lock(&mutex);
            numbers->append(posted);
            if (!ok)
                failures.append(failure);
        });
    }
    open.arrive_and_wait();
    QElapsedTimer timer;
    timer.start();
    go.count_down();
    done.wait();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    for (std::thread &thread : threads)
        thread.join();
    if (!failures.isEmpty()) {
        *error = failures.first();
        return false;
    }
    *msPerDocument = elapsed / (tills * kDocumentsEach);
    return true;
}

// Takes the bench's documents away and recomputes their products' totals (not timed).
bool dropDocuments(QSqlDatabase db, const QStringList &numbers, const QStringList &products, QString *error)
{
    Transaction transaction(db);
    // Immediate mode takes the write lock at once, before the first delete.
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    SqlStatement lines(db, {QStringLiteral(" delete from invoice1 where inv_no = :n ")});
    SqlStatement header(db, {QStringLiteral(" delete from invoice where inv_no = :n ")});
    for (const QString &number : numbers) {
        lines.bind(QStringLiteral("n"), number);
        header.bind(QStringLiteral("n"), number);
        if (!lines.exec(error) || !header.exec(error))
            return false;
    }
    // Totals are recomputed for every picked product, whether or not it was posted.
    return RecomputeStockTotals(db, products, error) && transaction.commit(error);
}

} // namespace

bool MeasureTills(const Connection &connection, int repeat, QList<BenchRow> *rows, QString *error)
{
    // Other engines add no rows and report success.
    if (connection.engine() != EngineKind::Server)
        return true;
    QStringList codes;
    if (!pickProducts(connection.database(), &codes, error))
        return false;
    QList<QStringList> products;
    // Till t gets codes t*20 to t*20+19, so no two tills post the same product.
    for (int t = 0; t < kTills; ++t)
        products.append(codes.mid(t * kLinesEach, kLinesEach));
    // A connection for each till beside the bench's own.
    SharedState &shared = Shared();
    const int limit = shared.DbMaxConnections;
    // Four tills and the bench's own connection need at least six; a higher limit is left as it
    // was.
    shared.DbMaxConnections = std::max(limit, kTills + 2);
    QList<double> one, four;
    QStringList numbers;
    bool ok = true;
    for (int i = 0; ok && i < repeat; ++i) {
        double ms = 0;
        // The single till always uses the first group, so both timings post the same kind of
        // document.
        ok = timeTills({products.first()}, &ms, &numbers, error);
        one.append(ms);
        ok = ok && timeTills(products, &ms, &numbers, error);
        four.append(ms);
    }
    // The limit is restored before the cleanup, even after a failed run.
    shared.DbMaxConnections = limit;
    QString dropped;
    // Cleanup runs even after a failed run; its own error is reported only when the runs
    // succeeded.
    if (!dropDocuments(connection.database(), numbers, codes, &dropped) && ok) {
        *error = dropped;
        return false;
    }
    if (!ok)
        return false;
    // -1 stands in the bound column because this row has no lower bound to set beside it.
    rows->append({QStringLiteral("one till, %1-line document (per document)").arg(kLinesEach), Median(one), -1, QString()});
    // 0.62x is about 1 / 1.6: at 10 ms per document on one till, four tills must reach 6.2 ms or
    // less.
    rows->append({QStringLiteral("four tills at once, products of their own (per document)"), Median(four), Median(one),
                  QStringLiteral("<= 0.62x one till (>= 1.6x documents/s)")});
    return true;
}
