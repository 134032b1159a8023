#pragma once

#include <QByteArray>
#include <QString>

// What the program asks of the desktop session it runs in. The answers are the system's own
// (desktop_session_linux.cpp on Linux); the rest of the program does not ask which system it is on.

// Whether there is a display to show windows on (or Qt is told which platform to use).
bool HasDisplay();

// Qt's runtime folder for one run. Qt's GUI classes use the user's runtime folder and complain on
// standard error when there is none, which is the case under cron, su and ssh. While an object of
// this class lives, the program has one: the user's own when it is usable, else a private folder
// made for the run and removed again at the end, when the variable is set back as it was.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

    // The private folder, or empty when the user's own is used.
    const QString &path() const { return m_path; }

private:
    QString m_path;
    QByteArray m_savedVariable;
    bool m_variableWasSet = false;
};
