#pragma once

#include <QList>
#include <QString>
#include <QTextStream>

#include <functional>

// One line of the benchmark's table: an operation's median time beside the engine's lower bound
// measured in the same run.
struct BenchRow
{
    QString operation;
    double median = 0;
    double bound = -1; // < 0: no bound
    QString target;
};

// The median of repeat runs of work, in milliseconds; work answers false on failure, which sets
// *ok false and stops.
double MedianMs(int repeat, const std::function<bool()> &work, bool *ok);

// The median of measured times, in milliseconds.
double Median(QList<double> times);

void PrintBenchTable(QTextStream &out, const QList<BenchRow> &rows);
