/*
 * Turns a count's rows into differences: for each product, counted minus expected, its value at
 * cost and the balance a post would leave, all held to two decimals. The rows are split into
 * counted and uncounted lists, and surplus and shortage totals are added up. changes and belowZero
 * only read those lists afterwards. The last two helpers map the choice for uncounted products to
 * its command-line word and its stored letter.
 */
#include "stockcount/count_differences.h"

#include <cmath>

namespace {

// Quantities hold two decimals: sums of entries such as 0.1 + 0.2 come back as exactly 0.3.
double twoDecimals(double value)
{
    // For example, 0.1 + 0.2 = 0.30000000000000004 becomes 30.000000000000004 × 100, rounds to 30,
    // and gives 0.3. A tiny negative such as -0.001 rounds to -0.0, which compares equal to 0 and
    // is replaced.
    const double rounded = std::round(value * 100.0) / 100.0;
    return rounded == 0 ? 0.0 : rounded; // never -0
}

} // namespace

QList<CountDifference> CountDifferences::changes() const
{
    QList<CountDifference> list;
    for (const QList<CountDifference> *part : {&counted, &uncounted}) {
        for (const CountDifference &d : *part) {
            if (d.difference != 0)
                list.append(d);
        }
    }
    return list;
}

QStringList CountDifferences::belowZero() const
{
    QStringList products;
    for (const CountDifference &d : changes()) {
        // Only shortages are listed, so a product already below 0 that gains a surplus is not
        // named.
        if (d.difference < 0 && d.afterPost < 0)
            products.append(d.row.product);
    }
    return products;
}

CountDifferences ComputeDifferences(const QList<CountRow> &rows, Uncounted uncounted)
{
    CountDifferences result;
    for (const CountRow &row : rows) {
        CountDifference d;
        d.row = row;
        if (row.counted)
            d.difference = twoDecimals(*row.counted - row.expected);
        else
            d.difference = uncounted == Uncounted::Zero ? twoDecimals(-row.expected) : 0.0;
        if (row.cost != 0) {
            // A row with cost 0 gets no value and adds to neither total. A difference of exactly 0
            // with a cost adds 0 to shortageValue.
            d.value = twoDecimals(d.difference * row.cost);
            (d.difference > 0 ? result.surplusValue : result.shortageValue) += *d.value;
        }
        // Example: expected 10, counted 8, balanceNow 7 (one sold since the start) gives
        // difference -2 and afterPost 5.
        d.afterPost = twoDecimals(row.balanceNow + d.difference);
        (row.counted ? result.counted : result.uncounted).append(d);
    }
    // The totals are rounded again because a sum of rounded values can drift away from two
    // decimals.
    result.surplusValue = twoDecimals(result.surplusValue);
    result.shortageValue = twoDecimals(result.shortageValue);
    return result;
}

std::optional<Uncounted> UncountedFromWord(const QString &word)
{
    if (word == u"zero")
        return Uncounted::Zero;
    if (word == u"keep")
        return Uncounted::Keep;
    return std::nullopt;
}

QString UncountedLetter(Uncounted uncounted)
{
    return uncounted == Uncounted::Zero ? QStringLiteral("0") : QStringLiteral("K");
}
