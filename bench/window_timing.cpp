/*
 * Measures how long the program takes to show its main window and to log in, each run in a fresh
 * child process. The parent side starts this same program with "window-timing" and the data
 * folder, and takes the startup time from its own clock when the child's first full output line
 * arrives. The child side points a temporary work folder at that data folder, opens the main
 * window, prints "shown", logs in as the administrator through the login window and prints "login
 * <ms>", which the parent parses.
 */
#include "window_timing.h"

#include "access/passwd_full.h"
#include "app/main_window.h"
#include "app/program_font.h"
#include "common/app_path_file.h"
#include "ui/fake_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

namespace {

// Polls by handling events in slices of up to 5 ms, and gives up with false after 10 seconds.
bool WaitUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int RunWindowTiming(const QString &dir, const QElapsedTimer &sinceStart)
{
    QTextStream err(stderr);
    QTemporaryDir work;
    QString error;
    // An empty error after a failure means the temporary folder could not be made, since
    // WriteAppPath was never called.
    if (!work.isValid() || !WriteAppPath(work.path(), QDir(dir).absolutePath() + QLatin1Char('/'), &error)) {
        err << "window-timing: " << (error.isEmpty() ? QStringLiteral("no temporary folder") : error) << Qt::endl;
        return 1;
    }
    FakeDialogs dialogs; // the administrator's announced password makes the login ask; it is told No
    QApplication::setApplicationName(QStringLiteral("Talvora Larderon 3.0"));
    ApplyProgramFont();
    TMAIN main(work.path());
    main.showMaximized();
    if (!WaitUntil([&] { return main.windowHandle() && main.windowHandle()->isExposed(); })) {
        err << "window-timing: the main window was never shown" << Qt::endl;
        return 1;
    }
    // Handles the events that the exposure queued before the time is taken.
    QCoreApplication::processEvents();
    QTextStream out(stdout);
    // The parent reads the time from its start of this process to this line.
    out << "shown " << sinceStart.nsecsElapsed() / 1e6 << Qt::endl;

    main.item(QStringLiteral("mmlogin1"))->trigger();
    auto *login = main.findChild<Tpasswd_full *>();
    auto *name = login ? login->findChild<QLineEdit *>(QStringLiteral("LoginName")) : nullptr;
    auto *password = login ? login->findChild<QLineEdit *>(QStringLiteral("Password")) : nullptr;
    auto *button = login ? login->findChild<QPushButton *>(QStringLiteral("Login")) : nullptr;
    if (!name || !password || !button) {
        err << "window-timing: the login window did not open" << Qt::endl;
        return 1;
    }
    name->setText(QStringLiteral("admin"));
    password->setText(QStringLiteral("9806"));
    QElapsedTimer timer;
    timer.start();
    button->click();
    // Only the click and one pass of events are timed, so work the login defers past that pass is
    // not counted.
    QCoreApplication::processEvents();
    const double loginMs = timer.nsecsElapsed() / 1e6;
    // Checks by a menu item that the account's rights enable, so a refused login fails instead of
    // giving a time.
    if (!main.itemAllowed(QStringLiteral("mmoutstock"))) {
        err << "window-timing: the login did not enable the menu" << Qt::endl;
        return 1;
    }
    out << "login " << loginMs << Qt::endl;
    return 0;
}

bool MeasureWindowTimes(const QString &program, const QString &dir, int repeat, QList<WindowTimes> *times,
                        QString *error)
{
    for (int i = 0; i < repeat; ++i) {
        QProcess child;
        QElapsedTimer wall;
        wall.start();
        child.start(program, {QStringLiteral("window-timing"), dir});
        double shown = -1;
        // The first complete line is taken as "shown", ignoring its number. If the child exits or
        // stays silent for 60 s first, shown stays -1 and the run fails.
        while (child.waitForReadyRead(60000)) {
            if (child.canReadLine()) {
                shown = wall.nsecsElapsed() / 1e6;
                break;
            }
        }
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || shown < 0) {
            *error = QString::fromUtf8(child.readAllStandardError()).trimmed();
            if (error->isEmpty())
                *error = QStringLiteral("the window timing did not finish");
            return false;
        }
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // mid(6) drops "login ", so "login 12.5" gives 12.5 ms.
        if (lines.size() != 2 || !lines.at(1).startsWith(QLatin1String("login "))) {
            *error = QStringLiteral("the window timing printed no figures");
            return false;
        }
        times->append({shown, lines.at(1).mid(6).toDouble()});
    }
    return true;
}
