#include "report_measurements.h"

#include "db/on_order.h"

#include "bare_query.h"

#include "common/dates.h"
#include "db/schema.h"
#include "db/sql_statement.h"
#include "reports/find_product_code.h"
#include "reports/movement_analysis.h"
#include "reports/movement_listing.h"
#include "reports/product_lists.h"
#include "reports/register_listings.h"
#include "reports/stock_card_data.h"
#include "ui/fake_dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableView>

namespace {

// The month of the latest goods-out document: its first and last day as the windows type them,
// and as date keys.
struct Month
{
    QString fromText, toText, fromKey, toKey;
};

bool LatestMonth(QSqlDatabase db, Month *month, QString *error)
{
    SqlStatement latest(db, {QStringLiteral(" select max(%1) from invoice ").arg(QLatin1String(kHeaderDateKey))});
    bool ok = false;
    const QString key = QueryScalar(latest, error, &ok).toString();
    if (!ok)
        return false;
    // The key is the Buddhist-era date.
    const int year = key.left(4).toInt();
    const int m = key.mid(4, 2).toInt();
    month->fromText = MonthStartText(m, year);
    month->toText = MonthEndText(m, year);
    if (month->fromText.trimmed().size() != 10) {
        *error = QStringLiteral("the data folder holds no dated goods-out document");
        return false;
    }
    month->fromKey = DateKey(month->fromText);
    month->toKey = DateKey(month->toText);
    return true;
}

} // namespace

bool MeasureReports(const Connection &connection, const QString &typical, const QString &busiest, int repeat,
                    QList<BenchRow> *rows, QString *error)
{
    QSqlDatabase db = connection.database();
    Month month;
    if (!LatestMonth(db, &month, error))
        return false;
    bool ok = true;
    QString failure;

    // The card reads a product's lines with their documents from the (PRO_NO, INV_NO, PRO_QTY)
    // index: the bound is that range read in both line tables.
    {
        const std::unique_ptr<BareQuery> bound = BareQuery::prepare(
            connection, {QStringLiteral("SELECT INV_NO, PRO_QTY FROM invoice1 WHERE PRO_NO = ?1"),
                         QStringLiteral("SELECT INV_NO, PRO_QTY FROM order1 WHERE PRO_NO = ?1")});
        StockCardQuery card(db);
        for (const auto &[name, code] : {std::pair{QStringLiteral("typical"), typical}, std::pair{QStringLiteral("busiest"), busiest}}) {
            const double ours = MedianMs(repeat, [&] {
                StockCardResult result;
                return card.process({code, month.fromText, month.toText}, &result, &failure);
            }, &ok);
            const double bare = MedianMs(repeat, [&] { return bound->run({code}) || (failure = bound->error(), false); }, &ok);
            rows->append({QStringLiteral("stock card of a month (%1, %2)").arg(name, code), ours, bare,
                          name == u"busiest" ? QStringLiteral("<= 25 ms") : QString()});
        }
        card.dropWorkTable(&failure);
    }

    // A month's listing reads the month's documents through the date-key index and their lines.
    for (const int mode : {1, 2}) {
        const QString header = mode == 1 ? QStringLiteral("order0") : QStringLiteral("invoice");
        const QString lines = mode == 1 ? QStringLiteral("order1") : QStringLiteral("invoice1");
        const std::unique_ptr<BareQuery> bound = BareQuery::prepare(
            connection, {QStringLiteral("SELECT l.PRO_NO, l.PRO_QTY FROM (SELECT INV_NO FROM %1 WHERE %3 BETWEEN ?1 AND ?2) h "
                                        "JOIN %2 l ON l.INV_NO = h.INV_NO")
                             .arg(header, lines, QLatin1String(kHeaderDateKey))});
        ListingRequest request;
        request.mode = mode;
        request.fromText = month.fromText;
        request.toText = month.toText;
        const double ours = MedianMs(repeat, [&] {
            ListingResult result;
            return RunListing(db, request, &result, &failure);
        }, &ok);
        const double bare = MedianMs(repeat, [&] { return bound->run({month.fromKey, month.toKey}) || (failure = bound->error(), false); }, &ok);
        rows->append({QStringLiteral("%1 listing of a month").arg(mode == 1 ? QStringLiteral("goods-in") : QStringLiteral("goods-out")),
                      ours, bare, QStringLiteral("<= 20 ms")});
    }

    // The reorder and expiry lists need every product with its maintained totals: reading the
    // products and the totals once is the least the engine can do, whatever the number of lines.
    {
        const std::unique_ptr<BareQuery> bound = BareQuery::prepare(
            connection, {QStringLiteral("SELECT PRO_NO, PRO_NAME, PRO_RORDER, PRO_TOTAL FROM product"),
                         QStringLiteral("SELECT PRO_NO, QTY_IN, QTY_OUT FROM stktotal")});
        const double bare = MedianMs(repeat, [&] { return bound->run({}) || (failure = bound->error(), false); }, &ok);
        const double reorder = MedianMs(repeat, [&] {
            PostedSumsLookup sums;
            ReorderList list;
            return sums.load(db, &failure) && ReadReorderList(db, sums, ReorderSort::Code, &list, &failure);
        }, &ok);
        rows->append({QStringLiteral("reorder list"), reorder, bare, QStringLiteral("<= 50 ms")});
        // The same list netting what is on order, as the window and the command read it: the
        // grouped on-order statement joined into the products' one.
        const double netted = MedianMs(repeat, [&] {
            PostedSumsLookup sums;
            ReorderList list;
            return sums.load(db, &failure) && ReadReorderList(db, sums, ReorderSort::Code, ReorderRule::OnOrder, &list, &failure);
        }, &ok);
        rows->append({QStringLiteral("reorder list with on order"), netted, reorder,
                      QStringLiteral("<= 1.2x the reorder list (its figure beside it)")});
        // The lists as their windows read them: the rows the window shows and prints.
        const double expiry = MedianMs(repeat, [&] {
            QList<ExpiryRow> list;
            return ReadExpiryList(db, month.toText, ExpirySort::Name, &list, &failure);
        }, &ok);
        rows->append({QStringLiteral("expiry list"), expiry, bare, QStringLiteral("<= 50 ms")});
        const double summary = MedianMs(repeat, [&] {
            QList<SummaryRow> list;
            return ReadSummaryAnalysis(db, SummarySort::Name, &list, &failure);
        }, &ok);
        rows->append({QStringLiteral("summary analysis"), summary, bare, QStringLiteral("<= 50 ms")});
        // The search "6. ทั้งหมด" over every product, as the window runs it: what it lists, with the
        // sums it read when it opened.
        PostedSumsLookup openingSums;
        ok = ok && openingSums.load(db, &failure);
        const double listing = MedianMs(repeat, [&] {
            QList<ProductListRow> list;
            return SearchProducts(db, openingSums, ProductSearch::All, QString(), ProductSort::Name, &list, &failure);
        }, &ok);
        rows->append({QStringLiteral("product listing (all products)"), listing, bare, QStringLiteral("<= 50 ms")});
        // The same search in the product listing window, from the click on "6. ทั้งหมด" to its list
        // holding the rows and painted once: the read above is part of it. A fresh window each
        // time, as a user opens it; opening and closing it are not timed. A failure would show in
        // the error box: it is recorded here rather than waiting for a click.
        FakeDialogs dialogs;
        QList<double> times;
        for (int i = 0; ok && i < repeat; ++i) {
            Tfind_product_code window;
            if (!window.connected()) {
                failure = QStringLiteral("the product listing window found no data folder");
                ok = false;
                break;
            }
            window.show();
            QCoreApplication::processEvents();
            QAbstractButton *all = window.searchChoice()->button(int(ProductSearch::All));
            QElapsedTimer timer;
            timer.start();
            all->click();
            QCoreApplication::processEvents();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (window.list()->model()->rowCount() == 0) {
                failure = dialogs.shown().isEmpty() ? QStringLiteral("the product listing window listed no product")
                                                    : dialogs.shown().last();
                ok = false;
            }
            times.append(ms);
            window.close();
        }
        rows->append({QStringLiteral("product listing window (all products)"), Median(times), listing,
                      QStringLiteral("<= 50 ms")});
    }

    // What is on order of every product: one grouped pass over the purchase-order lines is the
    // least the engine can do.
    {
        const std::unique_ptr<BareQuery> bound =
            BareQuery::prepare(connection, {QStringLiteral("SELECT PRO_NO, sum(PRO_QTY) FROM Tmpord1 GROUP BY PRO_NO")});
        const double bare = MedianMs(repeat, [&] { return bound->run({}) || (failure = bound->error(), false); }, &ok);
        const double onOrder = MedianMs(repeat, [&] {
            QHash<QString, double> quantities;
            return OnOrderQuery(db).all(&quantities, &failure);
        }, &ok);
        rows->append({QStringLiteral("on-order figures (all products)"), onOrder, bare, QStringLiteral("<= 100 ms")});
    }

    if (!ok) {
        *error = failure.isEmpty() ? QStringLiteral("a lower-bound statement failed") : failure;
        return false;
    }
    return true;
}
