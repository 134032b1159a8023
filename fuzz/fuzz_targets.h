#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <functional>

// What became of one input of a command's target. A refusal is clean when the command exits 1 or
// 2, says why on standard error and leaves nothing behind (no document, no file); anything else
// ends the run as a crash would.
enum class FuzzOutcome {
    NotCounted, // a target of plain checks and conversions
    Accepted,
    RefusedCleanly,
};

// What users and scripts type into the program, as fuzz targets: each takes any bytes and must
// neither crash, nor trip a sanitizer, nor hang. seeds are inputs the target's own checks accept,
// the starting points of the mutations.
struct FuzzTarget
{
    QString name;
    QList<QByteArray> seeds;
    std::function<FuzzOutcome(const QByteArray &input)> run;
    // Mutations that keep the input's shape (a JSON document, a command line of words), used for
    // some of the inputs beside the byte mutations; none for the plain texts.
    std::function<QByteArray(const QByteArray &seed, QRandomGenerator &random)> reshape;
};

// The targets; the ones that need a data folder make a demo one in workFolder the first time.
QList<FuzzTarget> FuzzTargets(const QString &workFolder);
