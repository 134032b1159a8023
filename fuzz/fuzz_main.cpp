// A bounded fuzzer over what users and scripts type in: each target gets mutations of its seeds
// (bytes flipped, inserted, removed, repeated, spliced with another seed, words of the target's own
// vocabulary dropped in) for a number of inputs or seconds. A crash, a sanitizer report (in the
// sanitizer build, with ASAN_OPTIONS=abort_on_error=1) or an input that runs longer than the hang
// limit ends the run with exit code 3 and the input written to the work folder; so does a command
// that refuses an input without doing so cleanly (exit 1 or 2, a message, nothing written). The
// summary counts, per command target, the inputs refused cleanly and those accepted.
//   larderon-fuzz [TARGET...] [--runs N] [--seconds S] [--seed N] [--work DIR]
#include "fuzz_targets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <fcntl.h>

namespace {

constexpr unsigned kHangSeconds = 20;
QByteArray g_crashFile; // where the input in progress is kept, for a crash or a hang
int g_terminal = 2;     // the fuzzer's own standard error, kept apart from the commands' output

QByteArray Mutate(const QByteArray &seed, const QList<QByteArray> &seeds, QRandomGenerator &random)
{
    static const QList<QByteArray> words = {
        "--from", "--to", "--product", "--json", "--pdf", "--csv", "--sort", "--group", "--layout", "--date",
        "--sheet", "--symbology", "--skip", "--top", "--left", "--align", "--help", "DATA", "", "-", "--",
        "00/00/0000", "31/02/2569", "9999999999999999999", "-1e308", "1e-320", "NaN", "\"", "\\u0000", "{", "}", "[", "]",
        ":", ",", "null", "true", "\xe0\xb8", "\xff\xfe", "๙", "%s%n", "#,##0.00;(#)", "0.0E+00", "ทั้งหมด"};
    QByteArray data = seed;
    const int steps = 1 + int(random.bounded(8));
    for (int s = 0; s < steps; ++s) {
        const qsizetype at = data.isEmpty() ? 0 : qsizetype(random.bounded(quint32(data.size() + 1)));
        switch (random.bounded(7)) {
        case 0: // flip a byte
            if (!data.isEmpty())
                data[std::min(at, data.size() - 1)] = char(random.bounded(256));
            break;
        case 1: // insert random bytes
            for (int i = int(random.bounded(4)); i >= 0; --i)
                data.insert(at, char(random.bounded(256)));
            break;
        case 2: // remove a run
            data.remove(at, qsizetype(random.bounded(16)));
            break;
        case 3: // repeat a run
            data.insert(at, data.mid(at, qsizetype(random.bounded(64))).repeated(1 + int(random.bounded(50))));
            break;
        case 4: // splice with another seed
            data = data.left(at) + seeds.at(int(random.bounded(seeds.size()))).mid(at);
            break;
        case 5: // a word of the vocabulary, as a separate word or inside one
            data.insert(at, (random.bounded(2) ? QByteArray(1, '\0') : QByteArray()) + words.at(int(random.bounded(words.size()))));
            break;
        default: // cut the input short
            data.truncate(at);
            break;
        }
    }
    return data.left(1 << 16);
}

const QByteArray *g_input = nullptr; // the input being run

// On a crash, an abort (a sanitizer's report with abort_on_error=1) or a hang: the input goes to
// the work folder, and the run ends. Only calls that are safe in a signal handler.
void OnFatalSignal(int signal)
{
    const int fd = ::open(g_crashFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0 && g_input) {
        [[maybe_unused]] const ssize_t kept = ::write(fd, g_input->constData(), size_t(g_input->size()));
        ::close(fd);
    }
    static const char hang[] = "larderon-fuzz: an input ran longer than the hang limit; it is kept in ";
    static const char crash[] = "larderon-fuzz: an input crashed the program; it is kept in ";
    const char *message = signal == SIGALRM ? hang : crash;
    [[maybe_unused]] ssize_t written = ::write(g_terminal, message, signal == SIGALRM ? sizeof hang - 1 : sizeof crash - 1);
    written = ::write(g_terminal, g_crashFile.constData(), size_t(g_crashFile.size()));
    written = ::write(g_terminal, "\n", 1);
    ::_exit(3);
}

// The commands print what they refuse, thousands of lines: their output goes to output.log in the
// work folder (a sanitizer's report too, as the last thing there); the fuzzer's own lines go to the
// standard output and error kept here.
FILE *SendCommandOutputTo(const QString &logFile)
{
    FILE *terminal = ::fdopen(::dup(1), "w");
    g_terminal = ::dup(2);
    const int log = ::open(QFile::encodeName(logFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
        ::dup2(log, 1);
        ::dup2(log, 2);
        ::close(log);
    }
    return terminal;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const auto take = [&](const char *name, const QString &fallback) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(name));
        if (at < 0 || at + 1 >= arguments.size())
            return fallback;
        const QString value = arguments.takeAt(at + 1);
        arguments.removeAt(at);
        return value;
    };
    const int runs = take("--runs", QStringLiteral("2000")).toInt();
    const double seconds = take("--seconds", QStringLiteral("0")).toDouble();
    const quint64 seed = take("--seed", QStringLiteral("1")).toULongLong();
    QTemporaryDir temporary;
    const QString work = take("--work", temporary.path());
    QDir().mkpath(work);
    // The commands' relative output files land in the work folder.
    QDir::setCurrent(work);

    const QList<FuzzTarget> targets = FuzzTargets(work);
    QList<FuzzTarget> chosen;
    for (const FuzzTarget &t : targets) {
        if (arguments.isEmpty() || arguments.contains(t.name))
            chosen.append(t);
    }
    if (chosen.size() != (arguments.isEmpty() ? targets.size() : arguments.size())) {
        QTextStream err(stderr);
        err << "usage: larderon-fuzz [TARGET...] [--runs N] [--seconds S] [--seed N] [--work DIR]\n  targets:";
        for (const FuzzTarget &t : targets)
            err << ' ' << t.name;
        err << Qt::endl;
        return 2;
    }

    FILE *terminal = SendCommandOutputTo(QDir(work).filePath(QStringLiteral("output.log")));
    for (const int signal : {SIGALRM, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, OnFatalSignal);
    QRandomGenerator random(seed);
    for (const FuzzTarget &target : chosen) {
        g_crashFile = QDir(work).filePath(QStringLiteral("input-%1").arg(target.name)).toLocal8Bit();
        QElapsedTimer timer;
        timer.start();
        qint64 executions = 0;
        qint64 refused = 0;
        qint64 accepted = 0;
        for (;; ++executions) {
            if (seconds > 0 ? timer.elapsed() >= seconds * 1000 : executions >= runs)
                break;
            const QByteArray &base = target.seeds.at(int(random.bounded(target.seeds.size())));
            const QByteArray input = executions < target.seeds.size() ? target.seeds.at(executions)
                                     : target.reshape && random.bounded(4) != 0 ? target.reshape(base, random)
                                                                                 : Mutate(base, target.seeds, random);
            g_input = &input;
            ::alarm(kHangSeconds);
            const FuzzOutcome outcome = target.run(input);
            ::alarm(0);
            refused += outcome == FuzzOutcome::RefusedCleanly;
            accepted += outcome == FuzzOutcome::Accepted;
        }
        std::fprintf(terminal, "%-16s %8lld inputs in %.1f s", qPrintable(target.name), static_cast<long long>(executions),
                     timer.elapsed() / 1000.0);
        if (refused + accepted > 0) {
            std::fprintf(terminal, ": %lld refused cleanly (exit 1 or 2, a message, nothing written), %lld accepted",
                         static_cast<long long>(refused), static_cast<long long>(accepted));
        }
        std::fprintf(terminal, "\n");
        std::fflush(terminal);
    }
    return 0;
}
