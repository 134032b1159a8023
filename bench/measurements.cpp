/*
 * Runs the benchmark against one data folder and prints a table of median timings, each beside a
 * lower bound where one exists. RunMeasurements points the shared settings at the folder and opens
 * a connection. It then picks a typical and the busiest product from goods-out lines and prints
 * purchase-order counts. The Reports and AuditTrail sets stop after their own measurements. The
 * full set times balance lookups against a bare query and line saves against a raw client-library
 * insert. It then hands the connection to the report, count, audit, till and import measurements,
 * starts the program to time its windows, and renders a document to PDF with and without its
 * texts. Rows build up in order, and the full table prints at the end only if every step
 * succeeded.
 */
#include <libpq-fe.h>
#include <sqlite3.h>

#include "measurements.h"

#include "bare_query.h"
#include "bench_table.h"
#include "audit_measurements.h"
#include "count_measurements.h"
#include "import_measurements.h"
#include "report_measurements.h"
#include "till_measurements.h"
#include "window_timing.h"

#include "common/shared_state.h"
#include "db/data_connection.h"
#include "db/purchase_order_state.h"
#include "db/row_insert.h"
#include "db/sql_statement.h"
#include "db/stock_balance.h"
#include "engine/connection.h"
#include "engine/transaction.h"
#include "documents/stock_document_store.h"
#include "printing/document_layout.h"
#include "report/report_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The typical product (the median count of lines) and the busiest one.
bool PickProducts(QSqlDatabase db, QString *typical, QString *busiest, QString *error)
{
    // Ordering by line count and then code makes the choice repeatable. With five codes the
    // typical one is index 5 / 2 = 2, the third, and the busiest is the last.
    SqlStatement counts(db, {QStringLiteral(" select PRO_NO, count(*) from invoice1 group by PRO_NO order by count(*), PRO_NO ")});
    if (!counts.exec(error))
        return false;
    QStringList codes;
    while (counts.query().next())
        codes.append(counts.query().value(0).toString());
    if (codes.isEmpty()) {
        *error = QStringLiteral("the data folder holds no goods-out lines");
        return false;
    }
    *typical = codes.at(codes.size() / 2);
    *busiest = codes.last();
    return true;
}

// How many purchase-order lines the data folder holds, and how many of them are on open orders
// (what the on-order figures read), printed above the table.
bool PrintOrderLines(QSqlDatabase db, QTextStream &out, QString *error)
{
    // Counts every line that has a header and, in the same pass, the lines whose header is open or
    // has no fg_end at all.
    SqlStatement counts(db, {QStringLiteral(" select count(*), sum(case when h.fg_end =:open or h.fg_end is null then 1 else 0 end) "),
                             QStringLiteral(" from Tmpord1 l join Tmpord h on h.inv_no = l.inv_no ")});
    counts.bind(QStringLiteral("open"), PurchaseOrderState::open());
    if (!counts.exec(error))
        return false;
    if (!counts.query().next()) {
        *error = QStringLiteral("the purchase-order lines could not be counted");
        return false;
    }
    out << "Purchase-order lines: " << counts.query().value(0).toLongLong() << ", on open orders "
        << counts.query().value(1).toLongLong() << Qt::endl;
    return true;
}

// A goods-out document of lineCount lines for the document measurements, added once.
const QString kBenchDocument = QStringLiteral("BNCH1000001");

bool EnsureBenchDocument(QSqlDatabase db, int lineCount, QString *error)
{
    // Counts existing lines so that repeated runs reuse the document instead of adding it again.
    SqlStatement exists(db, {QStringLiteral(" select count(*) from invoice1 where INV_NO = :pinv_no ")});
    exists.bind(QStringLiteral("pinv_no"), kBenchDocument);
    bool ok = false;
    if (QueryScalar(exists, error, &ok).toInt() >= lineCount)
        return true;
    // Reached only when the count fell short; ok tells a real short count apart from a failed
    // query.
    if (!ok)
        return false;
    // The header and all lines go in one transaction, so a failure part way commits none of them.
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    if (!InsertFullRow(db, QStringLiteral("invoice"),
                       {{"INV_NO", kBenchDocument}, {"INV_TYPE", QStringLiteral("1")}, {"INV_DATE", QStringLiteral("01/12/2569")},
                        {"CUST_NO", QStringLiteral("C0001")}, {"CUST_NAME", QStringLiteral("ร้านทดสอบความเร็ว")}},
                       error))
        return false;
    // Line i gets code P plus i + 1 padded to six digits, so i = 0 gives P000001.
    for (int i = 0; i < lineCount; ++i) {
        if (!InsertFullRow(db, QStringLiteral("invoice1"),
                           {{"INV_NO", kBenchDocument}, {"PRO_NO", QStringLiteral("P%1").arg(i + 1, 6, 10, QLatin1Char('0'))},
                            {"PRO_NAME", QStringLiteral("สินค้าทดสอบ น้ำดื่ม ขวด 600 มล. รุ่น %1").arg(i)}, {"PRO_QTY", 1.0},
                            {"PRO_UNIT", QStringLiteral("ขวด")}, {"STK_POST", 1.0}, {"CUT_STOCK", QStringLiteral("1")}},
                           error))
            return false;
    }
    return transaction.commit(error);
}

// The engine's own lower bound of a line save: the insert of one line alone in its own write
// transaction, with the connection's durability, through the engine's client library.
class LineInsertBound
{
public:
    virtual ~LineInsertBound() = default;
    // Inserts one order1 line under number in its own transaction and tells whether both the
    // insert and the end of the transaction succeeded.
    virtual bool run(const QString &number) = 0;
};

class SqliteInsertBound : public LineInsertBound
{
public:
    // Prepared once here; if preparing fails, m_insert stays null and every run returns false.
    explicit SqliteInsertBound(sqlite3 *db) : m_db(db)
    {
        sqlite3_prepare_v2(db, "INSERT INTO order1 (INV_NO, PRO_NO, PRO_QTY, STK_POST) VALUES (?1, 'P000001', 1, 2)", -1,
                           &m_insert, nullptr);
    }
    ~SqliteInsertBound() override { sqlite3_finalize(m_insert); }
    bool run(const QString &number) override
    {
        const QByteArray inv = number.toUtf8();
        // BEGIN IMMEDIATE acquires SQLite's write lock at once, so any wait for it falls inside
        // the timed run.
        if (!m_insert || sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since inv is released when run returns.
        sqlite3_bind_text(m_insert, 1, inv.constData(), int(inv.size()), SQLITE_TRANSIENT);
        const bool inserted = sqlite3_step(m_insert) == SQLITE_DONE;
        // Reset lets the same prepared statement run again on the next call.
        sqlite3_reset(m_insert);
        // A failed insert is rolled back so the connection does not stay inside a transaction;
        // success needs both the insert and the commit.
        return sqlite3_exec(m_db, inserted ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && inserted;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_insert = nullptr;
};

class PgInsertBound : public LineInsertBound
{
public:
    explicit PgInsertBound(PGconn *connection) : m_connection(connection)
    {
        // Prepares the named statement on the server once per connection; the result is freed
        // without being checked.
        PQclear(PQprepare(m_connection, "bound_insert",
                          "INSERT INTO order1 (INV_NO, PRO_NO, PRO_QTY, STK_POST) VALUES ($1, 'P000001', 1, 2)", 1, nullptr));
    }
    bool run(const QString &number) override
    {
        const QByteArray inv = number.toUtf8();
        const char *values[] = {inv.constData()};
        // The BEGIN result is freed unchecked; only the insert and the commit or rollback decide
        // the outcome.
        PQclear(PQexec(m_connection, "BEGIN"));
        PGresult *result = PQexecPrepared(m_connection, "bound_insert", 1, values, nullptr, nullptr, 0);
        const bool inserted = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        // Ends the transaction either way, so a failed insert does not leave the session inside
        // it.
        result = PQexec(m_connection, inserted ? "COMMIT" : "ROLLBACK");
        const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        return inserted && done;
    }

private:
    PGconn *m_connection;
};

std::unique_ptr<LineInsertBound> MakeInsertBound(const Connection &connection)
{
    // Qt's driver handle wraps the native connection pointer: sqlite3* for the SQLite driver,
    // PGconn* for the PostgreSQL driver.
    const QVariant handle = connection.database().driver()->handle();
    // Every engine other than File is treated as PostgreSQL here.
    if (connection.engine() == EngineKind::File)
        return std::make_unique<SqliteInsertBound>(*static_cast<sqlite3 *const *>(handle.data()));
    return std::make_unique<PgInsertBound>(*static_cast<PGconn *const *>(handle.data()));
}

// A goods-in document of lineCount lines (lines in goods in never run short), made once.
bool EnsureGoodsInDocument(StockDocumentStore &store, const QString &number, int lineCount, QString *error)
{
    RecordList lines;
    // Existing lines decide how much to add: with 998 of 1,000 present, the loop below adds two.
    if (!store.readLines(number, &lines, error))
        return false;
    if (lines.size() >= lineCount)
        return true;
    QVariantMap product;
    // Each added line copies the product name of P000001, so that product must exist.
    if (!store.readProduct(false, QStringLiteral("P000001"), &product, error))
        return false;
    QSqlDatabase db = store.database();
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    // The header goes in only for a document that has no lines yet.
    if (lines.size() == 0
        && !InsertFullRow(db, QStringLiteral("order0"),
                          {{"INV_NO", number}, {"INV_TYPE", QStringLiteral("3")}, {"INV_DATE", QStringLiteral("01/12/2569")},
                           {"CUST_NO", QStringLiteral("S0001")}},
                          error))
        return false;
    for (int i = lines.size(); i < lineCount; ++i) {
        if (!InsertFullRow(db, QStringLiteral("order1"),
                           {{"INV_NO", number}, {"PRO_NO", QStringLiteral("P000001")}, {"PRO_NAME", product.value("PRO_NAME")},
                            {"PRO_QTY", 1.0}, {"STK_POST", 2.0}, {"CUT_STOCK", QStringLiteral("1")}},
                           error))
            return false;
    }
    return transaction.commit(error);
}

ReportDocument WithoutTexts(const ReportDocument &document)
{
    // Works on a copy, so the laid-out document keeps its items for the timed full render.
    ReportDocument bare = document;
    for (Page &page : bare.pages) {
        // Drops text, field, page-number and date items from every page and keeps the rest of the
        // layout, giving the render cost without text.
        page.items.removeIf([](const PageItem &item) {
            return item.kind == ElementKind::Text || item.kind == ElementKind::Field || item.kind == ElementKind::PageNumber
                   || item.kind == ElementKind::Date;
        });
    }
    return bare;
}

} // namespace

bool RunMeasurements(const QString &dir, int repeat, QTextStream &out, QString *error, MeasurementSet set)
{
    // An absolute path with a trailing slash, so file names such as data.abs append directly.
    const QString folder = QDir(dir).absolutePath() + QLatin1Char('/');
    SharedState &shared = Shared();
    shared.DataFolder = folder;
    shared.DatabasePath = folder + QStringLiteral("data.abs");
    shared.DbMaxConnections = 5;
    shared.DbMultiUser = true;

    const std::unique_ptr<Connection> connection = OpenDataConnection(error);
    if (!connection)
        return false;
    QSqlDatabase db = connection->database();
    QString typical, busiest;
    if (!PickProducts(db, &typical, &busiest, error))
        return false;
    if (!PrintOrderLines(db, out, error))
        return false;
    QList<BenchRow> rows;
    bool ok = true;
    // The Reports and AuditTrail sets print only their own rows and return before anything else
    // runs.
    if (set == MeasurementSet::Reports) {
        if (!MeasureReports(*connection, typical, busiest, repeat, &rows, error))
            return false;
        PrintBenchTable(out, rows);
        return true;
    }
    if (set == MeasurementSet::AuditTrail) {
        if (!MeasureAuditTrail(*connection, repeat, &rows, error))
            return false;
        PrintBenchTable(out, rows);
        return true;
    }

    {
        StockBalanceQuery balance(db);
        const std::unique_ptr<BareQuery> bound = BareQuery::prepare(
            *connection, {QStringLiteral("SELECT PRO_TOTAL FROM product WHERE PRO_NO = ?1"),
                          QStringLiteral("SELECT QTY_IN - QTY_OUT FROM stktotal WHERE PRO_NO = ?1")});
        for (const auto &[name, code] : {std::pair{QStringLiteral("typical"), typical}, std::pair{QStringLiteral("busiest"), busiest}}) {
            // Many calls per sample: one balance takes microseconds.
            const int calls = name == u"typical" ? 200 : 20;
            QString failure;
            const double ours = MedianMs(repeat, [&] {
                for (int i = 0; i < calls; ++i) {
                    if (!balance.balance(code, &failure))
                        return false;
                }
                return true;
            }, &ok) / calls;
            const double bare = MedianMs(repeat, [&] {
                for (int i = 0; i < calls; ++i) {
                    if (!bound->run({code}))
                        return false;
                }
                return true;
            }, &ok) / calls;
            rows.append({QStringLiteral("one product's balance (%1, %2)").arg(name, code), ours, bare, QStringLiteral("<= 0.05 ms")});
        }
    }

    // A line saved with its header's totals, into a document of 1 and of 1,000 lines, beside the
    // insert alone; each sample's line is taken out again (not timed).
    {
        QString failure;
        const std::unique_ptr<StockDocumentStore> store = StockDocumentStore::open(GoodsInKind(), &failure);
        if (!store || !store->readSettings(&failure)) {
            *error = failure;
            return false;
        }
        // A second connection, opened the same way, carries the bare insert and the trim, apart
        // from connection.
        const std::unique_ptr<Connection> boundConnection = OpenDataConnection(error);
        if (!boundConnection)
            return false;
        const std::unique_ptr<LineInsertBound> bound = MakeInsertBound(*boundConnection);
        QVariantMap product;
        if (!store->readProduct(false, QStringLiteral("P000001"), &product, &failure)) {
            *error = failure;
            return false;
        }
        // The two documents differ only in size, 1 line and 1,000 lines, so the two rows show how
        // a save grows with document length.
        for (const auto &[number, size] : {std::pair{QStringLiteral("BNCH3000001"), 1}, std::pair{QStringLiteral("BNCH3000002"), 1000}}) {
            if (!EnsureGoodsInDocument(*store, number, size, &failure)) {
                *error = failure;
                return false;
            }
            std::vector<double> ours, bare;
            for (int i = 0; i < repeat; ++i) {
                LineEntry line = LineEntry::ofProduct(product);
                line.quantity = 1;
                QElapsedTimer timer;
                timer.start();
                // The save is timed, then the bare insert into the same document; neither result
                // is checked until both timings are taken.
                const StockWriteResult saved = store->saveLine(number, line);
                ours.push_back(timer.nsecsElapsed() / 1e6);
                timer.restart();
                const bool inserted = bound->run(number);
                bare.push_back(timer.nsecsElapsed() / 1e6);
                // saved.error explains a failed save; a failing bare insert has no message of its
                // own, so a fixed one is used.
                if (!saved.done() || !inserted) {
                    *error = saved.done() ? QStringLiteral("the bare insert failed") : saved.error;
                    return false;
                }
                // Back to the document's size: the lines above it go again.
                QSqlQuery trim(boundConnection->database());
                // Removes lines whose AUTO is above the newest minus 2: with a newest AUTO of
                // 1002, it removes those at 1001 and 1002.
                trim.prepare(QStringLiteral("delete from order1 where INV_NO = :n and AUTO > (select max(AUTO) from order1 where INV_NO = :m) - 2"));
                trim.bindValue(QStringLiteral(":n"), number);
                trim.bindValue(QStringLiteral(":m"), number);
                trim.exec();
            }
            // Sorted so the upper-middle sample serves as the median, as elsewhere in the
            // benchmark.
            std::sort(ours.begin(), ours.end());
            std::sort(bare.begin(), bare.end());
            // The targets are 3 ms for the one-line document and 5 ms for the 1,000-line one.
            rows.append({QStringLiteral("save a line with its header totals (%1-line document)").arg(size),
                         ours[ours.size() / 2], bare[bare.size() / 2], size == 1 ? QStringLiteral("<= 3 ms") : QStringLiteral("<= 5 ms")});
        }
    }

    if (!MeasureReports(*connection, typical, busiest, repeat, &rows, error))
        return false;
    if (!MeasureStockCount(*connection, repeat, &rows, error))
        return false;
    if (!MeasureAuditTrail(*connection, repeat, &rows, error))
        return false;
    if (!MeasureTills(*connection, repeat, &rows, error))
        return false;

    if (!MeasureImports(folder, *connection, repeat, &rows, error))
        return false;

    {
        QList<WindowTimes> times;
        // Starts this executable against the folder and collects start-up and login times per run.
        if (!MeasureWindowTimes(QCoreApplication::applicationFilePath(), folder, repeat, &times, error))
            return false;
        QList<double> startup, login;
        for (const WindowTimes &t : times) {
            startup.append(t.startupMs);
            login.append(t.loginMs);
        }
        // These rows carry -1 where the other rows carry a bare time.
        rows.append({QStringLiteral("start-up to the main window (own process)"), Median(startup), -1, QStringLiteral("<= 300 ms")});
        rows.append({QStringLiteral("login to the enabled menu"), Median(login), -1, QStringLiteral("<= 300 ms")});
    }

    // A document of about 100 Letter pages to PDF, beside the same pages without their texts.
    if (!EnsureBenchDocument(db, 1900, error))
        return false;
    // Points the shared print settings at the bench document before any layout is created.
    shared.PrintDocNo = kBenchDocument;
    shared.PrintDocKind = 1;
    shared.PrintDocVariant = 1;
    std::shared_ptr<const ReportDocument> laidOut;
    QString failure;
    const double pdf = MedianMs(repeat, [&] {
        // A new layout per sample, so each timing includes preparing the pages as well as
        // rendering them.
        const std::unique_ptr<DocumentLayout> layout = CreateDocumentLayout(QStringLiteral("TPrnDO8"));
        QByteArray bytes;
        if (!layout->prepare(&failure) || !RenderReportPdf(*layout->document(), &bytes, &failure))
            return false;
        // Keeps the last laid-out document for the page count and the text-free render.
        laidOut = layout->document();
        return true;
    }, &ok);
    // Checked before laidOut is used, since a failed sample can leave it unset.
    if (!ok) {
        *error = failure;
        return false;
    }
    const ReportDocument bare = WithoutTexts(*laidOut);
    const double bareMs = MedianMs(repeat, [&] {
        QByteArray bytes;
        return RenderReportPdf(bare, &bytes, &failure);
    }, &ok);
    // The page count comes from the layout, so the label shows however many pages the 1,900 lines
    // filled.
    rows.append({QStringLiteral("%1-page document to PDF (TPrnDO8)").arg(laidOut->pages.size()), pdf, bareMs,
                 QStringLiteral("<= 500 ms")});

    if (!ok) {
        *error = failure;
        return false;
    }
    // The summary line names the folder, the engine and how many runs each median covers.
    out << "Data folder " << folder << " (" << (connection->engine() == EngineKind::File ? "file" : "server") << "), median of "
        << repeat << " runs" << Qt::endl;
    PrintBenchTable(out, rows);
    return true;
}
