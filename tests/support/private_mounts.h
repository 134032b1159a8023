#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

// Read-only media and full disks for the tests, made with real mounts: the test process moves into
// a mount namespace of its own the first time one is asked for, so the mounts are seen by the test
// and the programs it starts, never by the rest of the machine, and vanish with the process. Each
// helper answers false with the system's reason where mounting is not allowed (the test then skips).
class PrivateMounts
{
public:
    // A folder made read-only in place (bound over itself, then read-only): the EROFS of a CD, a
    // write-protected stick or a share mounted read-only.
    static bool readOnly(const QString &folder, QString *why)
    {
        const QByteArray path = QFile::encodeName(folder);
        return enter(why) && check(::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr), why)
               && check(::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), why);
    }

    // An empty disk of the given size at folder (a tmpfs): what does not fit fails with ENOSPC.
    static bool smallDisk(const QString &folder, qint64 bytes, QString *why)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        return enter(why)
               && check(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()), why);
    }

    static void unmount(const QString &folder) { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }

private:
    static bool check(int result, QString *why)
    {
        if (result == 0)
            return true;
        *why = QStringLiteral("mounting is not allowed here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }

    static bool enter(QString *why)
    {
        static int entered = -1;
        static QString reason;
        if (entered < 0) {
            // Mounts made afterwards stay in this namespace (private propagation).
            entered = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
            if (!entered)
                reason = QStringLiteral("no mount namespace of its own: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (!entered)
            *why = reason;
        return entered;
    }
};
