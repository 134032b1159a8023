/*
 * Reads a product's stock from the maintained totals in stktotal instead of from its lines.
 * posted() gives the in and out sums, and one balance() adds them to an opening figure the caller
 * passes. The other balance() reads the opening from product.Pro_Total and adds the totals in one
 * statement. Both statements are built once per StockBalanceQuery, forward only, and share run(),
 * which binds the product code, reads at most one row and ends the read.
 */
#include "db/stock_balance.h"

namespace {

// The posted sums are the maintained totals of the product (db/stock_totals.h): one row read.
const QStringList kPostedSums = {QStringLiteral(" select coalesce(sum(qty_in), 0), coalesce(sum(qty_out), 0) from stktotal "),
                                 QStringLiteral(" where pro_no = :mPro_No ")};
// Each coalesce turns a missing row into 0, so a product without a totals row gives its Pro_Total,
// and an unknown code gives 0.
const QStringList kBalance = {
    QStringLiteral(" select coalesce((select Pro_Total from product where pro_No = :mPro_No), 0) "),
    QStringLiteral(" + coalesce((select qty_in - qty_out from stktotal where pro_no = :mPro_No), 0) ")};

SqlStatement forwardOnly(QSqlDatabase db, const QStringList &lines)
{
    SqlStatement statement(db, lines);
    // Set before the first exec(), which is where the statement is prepared.
    statement.query().setForwardOnly(true);
    return statement;
}

} // namespace

StockBalanceQuery::StockBalanceQuery(QSqlDatabase db)
    : m_posted(forwardOnly(db, kPostedSums))
    , m_balance(forwardOnly(db, kBalance))
{
}

QStringList StockBalanceQuery::sumStatementTexts()
{
    return {kPostedSums.join(QLatin1Char('\n'))};
}

QString StockBalanceQuery::balanceStatementText()
{
    return kBalance.join(QLatin1Char('\n'));
}

bool StockBalanceQuery::run(SqlStatement &statement, const QString &productCode, double *first, double *second,
                            QString *error)
{
    statement.bind(QStringLiteral("mPro_No"), productCode);
    if (!statement.exec(error))
        return false;
    QSqlQuery &query = statement.query();
    const bool row = query.next();
    // No row means either an empty result or a read cut short; readWhole() tells them apart, and
    // only an empty result goes on to give 0.
    if (!row && !statement.readWhole(error))
        return false;
    *first = row ? query.value(0).toDouble() : 0;
    if (second)
        *second = row ? query.value(1).toDouble() : 0;
    // Ends the read now instead of at the next run, so no lock outlives the call.
    query.finish();
    return true;
}

std::optional<PostedSums> StockBalanceQuery::posted(const QString &productCode, QString *error)
{
    PostedSums sums;
    if (!run(m_posted, productCode, &sums.in, &sums.out, error))
        return std::nullopt;
    return sums;
}

std::optional<double> StockBalanceQuery::balance(const QString &productCode, double opening, QString *error)
{
    const auto sums = posted(productCode, error);
    if (!sums)
        return std::nullopt;
    // Example: opening 10, in 5 and out 3 give 12.
    return opening + sums->in - sums->out;
}

std::optional<double> StockBalanceQuery::balance(const QString &productCode, QString *error)
{
    double value = 0;
    if (!run(m_balance, productCode, &value, nullptr, error))
        return std::nullopt;
    return value;
}

std::optional<QHash<QString, PostedSums>> PostedSumsByProduct(QSqlDatabase db, QString *error)
{
    QHash<QString, PostedSums> sums;
    SqlStatement statement = forwardOnly(db, {QStringLiteral(" select pro_no, qty_in, qty_out from stktotal ")});
    if (!statement.exec(error))
        return std::nullopt;
    QSqlQuery &query = statement.query();
    // A product code met twice keeps its last row, since insert() replaces.
    while (query.next())
        sums.insert(query.value(0).toString(), {query.value(1).toDouble(), query.value(2).toDouble()});
    if (!statement.readWhole(error))
        return std::nullopt;
    return sums;
}
