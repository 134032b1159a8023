// Whole-file writing on POSIX systems: exclusive creation, fsync of files and folders, rename
// without replacing (renameat2, or a hard link where a file system has no such rename).
#include "common/atomic_file.h"
#include "common/atomic_file_system.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QString LastSystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

FileMode FileModeOf(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, unsigned(info.st_mode & 07777)};
}

bool CreateNewFile(const QString &name, const FileMode &mode, bool *taken, QString *error)
{
    *taken = false;
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *taken = errno == EEXIST;
        return fail(error, LastSystemError());
    }
    if (mode.known)
        ::fchmod(fd, mode_t(mode.bits));
    ::close(fd);
    return true;
}

bool ReplaceFile(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, LastSystemError());
    return true;
}

bool SyncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

bool RenameWithoutReplacing(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return fail(error, QStringLiteral("'%1' already exists").arg(to));
    if (errno != EINVAL && errno != ENOSYS)
        return fail(error, QStringLiteral("Cannot rename '%1' to '%2': %3").arg(from, to, LastSystemError()));
    // The file system has no such rename: a hard link refuses an existing name just as well.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST)
        return fail(error, QStringLiteral("'%1' already exists").arg(to));
    if (errno != EPERM && errno != EOPNOTSUPP)
        return fail(error, QStringLiteral("Cannot rename '%1' to '%2': %3").arg(from, to, LastSystemError()));
    // Neither is possible here (some network shares): check, then rename.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return fail(error, QStringLiteral("'%1' already exists").arg(to));
    if (std::rename(source.constData(), target.constData()) != 0)
        return fail(error, QStringLiteral("Cannot rename '%1' to '%2': %3").arg(from, to, LastSystemError()));
    return true;
}

bool WriteBytes(const QString &path, const QByteArray &content, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return fail(error, LastSystemError());
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t written = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const QString reason = written < 0 ? LastSystemError() : QStringLiteral("nothing could be written");
            ::close(fd);
            return fail(error, reason);
        }
        done += written;
    }
    if (::close(fd) != 0)
        return fail(error, LastSystemError());
    return true;
}
