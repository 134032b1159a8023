// The desktop session on Linux: X11 or Wayland displays, and the XDG runtime folder.
#include "app/desktop_session.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

namespace {

// A runtime folder Qt accepts without a word: a folder of this user that only this user may enter.
bool usableRuntimeFolder(const QByteArray &path)
{
    struct stat info = {};
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

} // namespace

PrivateRuntimeFolder::PrivateRuntimeFolder()
    : m_savedVariable(qgetenv("XDG_RUNTIME_DIR"))
    , m_variableWasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
{
    if (usableRuntimeFolder(m_savedVariable))
        return;
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/larderon-runtime-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr)
        return; // Qt then says what it says; the command's own work does not depend on the folder
    m_path = QFile::decodeName(pattern);
    qputenv("XDG_RUNTIME_DIR", pattern);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (m_path.isEmpty())
        return;
    QDir(m_path).removeRecursively();
    if (m_variableWasSet)
        qputenv("XDG_RUNTIME_DIR", m_savedVariable);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}
