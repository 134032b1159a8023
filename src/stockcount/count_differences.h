#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// A product of a count's scope as the engine gives it: what was expected when the count started,
// what has been counted so far (nothing when it never was) and its balance now.
struct CountRow
{
    QString product;
    QString name;
    QString unit;
    QString group;
    double cost = 0;     // PRO_BPRICE; 0 when the product has none
    double expected = 0; // the balance when the count started
    std::optional<double> counted;
    double balanceNow = 0;
    bool known = true; // false when the product has left the register since the count started
    // The product's register columns a document line copies (PRO_NO, PRO_NAME, PRO_GROUP,
    // PRO_UNIT, CUT_STOCK, TAX_RATE).
    QVariantMap productRow;
};

// What to do with products of the scope that were never counted.
enum class Uncounted {
    Zero, // counted as 0: the whole expected quantity is short
    Keep, // left as they are: no difference
};

struct CountDifference
{
    CountRow row;
    // counted - expected (uncounted: -expected when counted as 0, else 0), to two decimals.
    double difference = 0;
    // difference * cost, when the product has a cost.
    std::optional<double> value;
    // What the product's balance becomes when the difference is posted now: its balance now plus
    // the difference, that is what was counted plus whatever moved since the count started.
    double afterPost = 0;
};

// The differences of a count. Goods that moved while the count went on do not distort them: the
// counted quantity is compared with the balance at the start, and the movement since is left in
// the balance the difference is posted onto.
struct CountDifferences
{
    QList<CountDifference> counted;   // products with at least one entry, by group and code
    QList<CountDifference> uncounted; // products never counted, by group and code
    double surplusValue = 0;
    double shortageValue = 0; // below 0

    // Every product with a difference other than 0, counted first, then uncounted.
    QList<CountDifference> changes() const;
    // Products whose posted shortage would take their balance below 0.
    QStringList belowZero() const;
};

CountDifferences ComputeDifferences(const QList<CountRow> &rows, Uncounted uncounted);

// "zero" / "keep" on the command line; the stored letters "0" / "K".
std::optional<Uncounted> UncountedFromWord(const QString &word);
QString UncountedLetter(Uncounted uncounted);
