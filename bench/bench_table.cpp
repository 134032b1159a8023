/*
 * Holds the timing helpers and the table printer shared by the measurement files. MedianMs times
 * repeated runs of work and hands the times to Median. PrintBenchTable writes BenchRows as
 * fixed-width columns with median divided by bound.
 */
#include "bench_table.h"

#include <QElapsedTimer>

#include <algorithm>

double MedianMs(int repeat, const std::function<bool()> &work, bool *ok)
{
    QList<double> times;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A failing run is not timed; the times already taken are dropped and 0 is returned.
        if (!work()) {
            *ok = false;
            return 0;
        }
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

double Median(QList<double> times)
{
    if (times.isEmpty())
        return 0;
    std::sort(times.begin(), times.end());
    // Returns the upper middle: with 4 times this is index 2, and an empty list gives 0.
    return times.at(times.size() / 2);
}

void PrintBenchTable(QTextStream &out, const QList<BenchRow> &rows)
{
    // A width of -58 left-aligns the operation in 58 characters, and the numeric columns are
    // right-aligned.
    out << QStringLiteral("%1 %2 %3 %4  %5").arg(QStringLiteral("operation"), -58).arg(QStringLiteral("median"), 11)
               .arg(QStringLiteral("bound"), 11).arg(QStringLiteral("ratio"), 7).arg(QStringLiteral("target"))
        << Qt::endl;
    for (const BenchRow &row : rows) {
        // A negative value prints as "-". Values under 1 ms keep three decimals: 0.1234 gives
        // "0.123 ms" and 12.34 gives "12.3 ms".
        const auto ms = [](double v) { return v < 0 ? QStringLiteral("-") : QStringLiteral("%1 ms").arg(v, 0, 'f', v < 1 ? 3 : 1); };
        // The ratio is shown only for a positive bound: 3.0 over 2.0 gives "1.50x".
        const QString ratio = row.bound > 0 ? QStringLiteral("%1x").arg(row.median / row.bound, 0, 'f', 2) : QStringLiteral("-");
        out << QStringLiteral("%1 %2 %3 %4  %5").arg(row.operation, -58).arg(ms(row.median), 11).arg(ms(row.bound), 11)
                   .arg(ratio, 7).arg(row.target)
            << Qt::endl;
    }
}
