// The benchmark tool: makes shop-size data folders and measures the program's own data classes and
// layouts on them beside the engine's lower bound.
//   larderon-bench generate-data DIR [--products N] [--documents N] [--lines N] [--years N]
//                  [--seed N] [--server "host=... dbname=... user=..."]
//   larderon-bench run DIR [--repeat N] [--reports-only | --audit-only]
//   larderon-bench window-timing DIR   (one start-up and login, run by "run" in a process of its own)
#include "data_generator.h"
#include "measurements.h"
#include "window_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QApplication>
#include <QTextStream>

namespace {

QTextStream &Out()
{
    // A single stream on stdout is shared by every caller; the Qt::endl after each line flushes
    // it.
    static QTextStream stream(stdout);
    return stream;
}

int Usage()
{
    QTextStream(stderr) << "Usage:\n"
                           "  larderon-bench generate-data DIR [--products N] [--documents N] [--lines N] [--years N]\n"
                           "                 [--seed N] [--server \"host=... dbname=... user=...\"]\n"
                           "  larderon-bench run DIR [--repeat N] [--reports-only | --audit-only]\n";
    // Exit code 2 marks bad usage, apart from the 1 returned when a command fails.
    return 2;
}

// The value after option name in arguments (removed from them), or fallback.
QString TakeOption(QStringList &arguments, const QString &name, const QString &fallback = {})
{
    // An option given last, with no value after it, returns fallback and stays in the list. Run
    // then sees more than DIR left over: for "DIR --repeat" it prints usage.
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size())
        return fallback;
    const QString value = arguments.takeAt(at + 1);
    arguments.removeAt(at);
    return value;
}

int GenerateData(QStringList arguments)
{
    GeneratorOptions options;
    // Each default comes from GeneratorOptions. Text that is not a number becomes 0, which
    // GenerateShopData refuses for products, documents and years.
    options.products = TakeOption(arguments, "--products", QString::number(options.products)).toInt();
    options.documents = TakeOption(arguments, "--documents", QString::number(options.documents)).toInt();
    options.lines = TakeOption(arguments, "--lines", QString::number(options.lines)).toInt();
    options.years = TakeOption(arguments, "--years", QString::number(options.years)).toInt();
    // The seed defaults to 1, so equal options give the same random choices on every run.
    options.seed = TakeOption(arguments, "--seed", QStringLiteral("1")).toULongLong();
    options.serverText = TakeOption(arguments, "--server");
    // Exactly one argument, DIR, may remain once the known options are taken; a leftover unknown
    // option either adds to the count or starts with "--".
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        return Usage();
    QElapsedTimer timer;
    timer.start();
    QString error;
    // Prints each step prefixed with the seconds elapsed, to one decimal, such as "12.4 s
    // products".
    const bool ok = GenerateShopData(arguments.first(), options, [&](const QString &step) {
        Out() << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s  " << step << Qt::endl;
    }, &error);
    if (!ok) {
        QTextStream(stderr) << "larderon-bench generate-data: " << error << Qt::endl;
        return 1;
    }
    Out() << "Made " << arguments.first() << " (" << options.products << " products, " << options.documents
          << " documents, " << options.lines << " lines) in " << QString::number(timer.elapsed() / 1000.0, 'f', 1)
          << " s" << Qt::endl;
    return 0;
}

int Run(QStringList arguments)
{
    // repeat defaults to 5; a value that is not a number gives 0 and fails the check below.
    const int repeat = TakeOption(arguments, "--repeat", QStringLiteral("5")).toInt();
    // removeAll lets the flags appear anywhere on the line; giving both of them prints usage.
    const bool reportsOnly = arguments.removeAll(QStringLiteral("--reports-only")) > 0;
    const bool auditOnly = arguments.removeAll(QStringLiteral("--audit-only")) > 0;
    if (arguments.size() != 1 || repeat < 1 || (reportsOnly && auditOnly))
        return Usage();
    const MeasurementSet set = reportsOnly ? MeasurementSet::Reports
                               : auditOnly ? MeasurementSet::AuditTrail
                                           : MeasurementSet::All;
    QString error;
    if (!RunMeasurements(arguments.first(), repeat, Out(), &error, set)) {
        QTextStream(stderr) << "larderon-bench run: " << error << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Uses the offscreen platform unless the caller chose one, so the QApplication built for every
    // command starts without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // mid(1) drops the program's own name.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return Usage();
    const QString command = arguments.takeFirst();
    if (command == u"generate-data")
        return GenerateData(arguments);
    if (command == u"run")
        return Run(arguments);
    // sinceStart began before QApplication was built, so the window timing includes the
    // application's start-up.
    if (command == u"window-timing" && arguments.size() == 1)
        return RunWindowTiming(arguments.first(), sinceStart);
    return Usage();
}
