#pragma once

// Nodes that the tests make in their own temporary folders, never the machine's own devices:
// character devices with the numbers of the null device (takes everything) and of the full device
// (every write fails with ENOSPC), and FIFOs with a reader.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

enum class Node { Null, Full, Fifo };

inline const char *NodeName(Node node)
{
    return node == Node::Null ? "null device" : node == Node::Full ? "full device" : "FIFO";
}

// Makes the node; false when the system does not allow it (a device needs the superuser).
inline bool MakeNode(const QString &path, Node node)
{
    const QByteArray name = QFile::encodeName(path);
    if (node == Node::Fifo)
        return ::mkfifo(name.constData(), 0644) == 0;
    return ::mknod(name.constData(), S_IFCHR | 0644, makedev(1, node == Node::Null ? 3 : 7)) == 0;
}

// True while path is still that node: its type and, for a device, its numbers.
inline bool IsNode(const QString &path, Node node)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    if (node == Node::Fifo)
        return S_ISFIFO(info.st_mode);
    return S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, node == Node::Null ? 3 : 7);
}

// Reads everything written into a FIFO, on a thread of its own, until every writer has closed it.
class FifoReader
{
public:
    explicit FifoReader(const QString &path)
        : m_name(QFile::encodeName(path))
        , m_bytes(std::async(std::launch::async, [name = m_name] {
            QByteArray bytes;
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return QByteArray("(cannot open the FIFO)");
            char chunk[65536];
            for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    break;
                bytes.append(chunk, got);
            }
            ::close(fd);
            return bytes;
        }))
    {
    }
    ~FifoReader() { bytes(); }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    // What was read. Call it once the writer is done: a reader still waiting for a writer that
    // never came is let go (a writer that opens and closes at once ends its wait).
    QByteArray bytes()
    {
        if (!m_bytes.valid())
            return m_got;
        while (m_bytes.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const int fd = ::open(m_name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        m_got = m_bytes.get();
        return m_got;
    }

private:
    QByteArray m_name;
    std::future<QByteArray> m_bytes;
    QByteArray m_got;
};
