#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

// What a user waits for at the start of the day, measured in a process of its own (a fresh process
// each time: the fonts, the first connection and the first window are all part of it).
struct WindowTimes
{
    double startupMs = 0; // from starting the process to the main window shown (as its parent sees it)
    double loginMs = 0;   // from pressing "Login" to the menu enabled by the account's rights
};

// The child's side: sinceStart was started first thing in main(). Opens the main window on the
// data folder dir, prints "shown <ms since main()>" once it is shown, logs in as the administrator
// and prints "login <ms>".
int RunWindowTiming(const QString &dir, const QElapsedTimer &sinceStart);

// The parent's side: runs the program's window timing `repeat` times in child processes of
// program (this benchmark tool) and answers each run's times.
bool MeasureWindowTimes(const QString &program, const QString &dir, int repeat, QList<WindowTimes> *times,
                        QString *error);
