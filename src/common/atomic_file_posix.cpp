// Whole-file writing on POSIX systems: exclusive creation, descriptors that follow no link,
// fsync of files and folders, rename without replacing, devices, FIFOs and standard output as
// outputs. The names and messages that are the same on every system are in atomic_file.cpp.
#include "common/atomic_file.h"

#include "common/shared_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool lstatOf(const QString &path, struct stat *info)
{
    return ::lstat(encoded(path).constData(), info) == 0;
}

bool statOf(const QString &path, struct stat *info)
{
    return ::stat(encoded(path).constData(), info) == 0;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The temporaries made beside final names: "<final name>.XXXXXX.part".
const QString kTemporaryEnding = QStringLiteral("\\.[A-Za-z0-9]{6}\\.part");

QRegularExpression temporariesOf(const QString &namesExpression)
{
    return QRegularExpression(QStringLiteral("\\A(?:%1)%2\\z").arg(namesExpression, kTemporaryEnding));
}

// Writes all of data to fd; false with errno set.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// While it lives, a write into a pipe whose reader has gone fails with EPIPE (and is reported)
// instead of ending the program.
class BrokenPipeIsAnError
{
public:
    BrokenPipeIsAnError()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_saved = ::sigaction(SIGPIPE, &ignore, &m_old) == 0;
    }
    ~BrokenPipeIsAnError()
    {
        if (m_saved)
            ::sigaction(SIGPIPE, &m_old, nullptr);
    }
    BrokenPipeIsAnError(const BrokenPipeIsAnError &) = delete;
    BrokenPipeIsAnError &operator=(const BrokenPipeIsAnError &) = delete;

private:
    struct sigaction m_old = {};
    bool m_saved = false;
};

// The permissions of a new file: what the umask leaves, and no more than the file `like` allows.
void giveNewFileMode(int fd, unsigned umaskMode, const QString &like)
{
    unsigned mode = umaskMode & 0666;
    struct stat model = {};
    if (!like.isEmpty() && statOf(like, &model)) {
        if (::fchown(fd, uid_t(-1), model.st_gid) != 0) {
            // Not a member of that group: the file keeps the group it was made with.
        }
        struct stat own = {};
        unsigned allowed = (model.st_mode & 0666) | 0600;
        if (::fstat(fd, &own) != 0 || own.st_gid != model.st_gid)
            allowed &= ~0070u;
        mode &= allowed;
    }
    ::fchmod(fd, mode);
}

// Reads the whole file fd from its start and checks it is exactly content.
bool descriptorHolds(int fd, const QByteArray &content)
{
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk.data(), size_t(chunk.size()), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return done == content.size();
        if (done + got > content.size() || std::memcmp(chunk.constData(), content.constData() + done, size_t(got)) != 0)
            return false;
        done += got;
    }
}

// The output that is made whole before it goes anywhere: a step that fills a temporary file, or
// bytes known beforehand.
struct Output
{
    const FileStep *write = nullptr;
    const FileStep *verify = nullptr;
    const QByteArray *content = nullptr;
};

// Fills the temporary file: through the steps, or with the bytes (through its descriptor, so that
// nothing put under its name meanwhile is written through). The file is flushed and checked.
bool fill(TemporaryFile &temporary, const Output &output, QString *failure)
{
    if (output.content) {
        if (!writeAll(temporary.descriptor(), output.content->constData(), size_t(output.content->size())))
            return fail(failure, systemError());
    } else if (!(*output.write)(temporary.path(), failure)) {
        return false;
    }
    if (::fsync(temporary.descriptor()) != 0)
        return fail(failure, QStringLiteral("cannot flush it to the disk: %1").arg(systemError()));
    if (output.content && !descriptorHolds(temporary.descriptor(), *output.content))
        return fail(failure, QStringLiteral("what was written does not read back"));
    if (output.verify && *output.verify && !(*output.verify)(temporary.path(), failure))
        return false;
    if (!temporary.stillInPlace())
        return fail(failure, QStringLiteral("the temporary file '%1' was removed or replaced meanwhile").arg(temporary.path()));
    return true;
}

// Copies the whole of the file `from` (read from its start) into the descriptor to.
bool copyInto(int from, int to)
{
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(from, chunk.data(), size_t(chunk.size()), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, chunk.constData(), size_t(got)))
            return false;
        offset += got;
    }
}

// Writes the output into a file that is not replaced: a device, a FIFO, or the standard output
// (target "-"). The whole output is made and checked first (bytes in memory, or a private temporary
// file in the system's temporary folder), then written with every write and the close checked.
bool writeIntoNode(const QString &target, const Output &output, QString *error)
{
    const bool standardOutput = target == kStandardOutputName;
    const QString shown = standardOutput ? QStringLiteral("the standard output") : QStringLiteral("'%1'").arg(target);
    const auto failed = [&](const QString &reason) { return fail(error, QStringLiteral("Cannot write %1: %2").arg(shown, reason)); };

    TemporaryFile temporary;
    if (!output.content) {
        const QString base = QDir(QDir::tempPath()).filePath(QStringLiteral("larderon-output"));
        RemoveLeftovers(QDir::tempPath(), temporariesOf(QRegularExpression::escape(QFileInfo(base).fileName())));
        QString failure;
        if (!temporary.createBeside(base, &failure) || !fill(temporary, output, &failure))
            return failed(failure);
    }

    int fd = -1;
    if (standardOutput) {
        std::fflush(stdout);
        fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    } else {
        do
            fd = ::open(encoded(target).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC); // a FIFO waits for its reader
        while (fd < 0 && errno == EINTR);
    }
    if (fd < 0)
        return failed(systemError());
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || (!standardOutput && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))) {
        ::close(fd);
        return failed(QStringLiteral("it was replaced by a file meanwhile"));
    }
    bool ok;
    {
        const BrokenPipeIsAnError noSignal;
        ok = output.content ? writeAll(fd, output.content->constData(), size_t(output.content->size()))
                            : copyInto(temporary.descriptor(), fd);
        // The standard output may be a file on a disk: what it holds must reach it.
        if (ok && S_ISREG(info.st_mode) && ::fsync(fd) != 0 && errno != EINVAL)
            ok = false;
    }
    const QString reason = ok ? QString() : systemError();
    if (::close(fd) != 0 && ok)
        return failed(systemError());
    return ok || failed(reason);
}

bool writeWhole(const QString &target, const Output &output, const OutputOptions &options, QString *error)
{
    if (target.isEmpty())
        return fail(error, QStringLiteral("No file name was given"));
    const bool given = options.name == OutputName::Given;
    if (given && target == kStandardOutputName)
        return writeIntoNode(target, output, error);
    if (IsDatabaseFile(target))
        return fail(error, DatabaseFileRefusal(target));
    struct stat named = {};
    const bool present = lstatOf(target, &named);
    if (!given && !OwnNameIsUsable(target, error))
        return false;
    if (given) {
        struct stat behind = {};
        if (statOf(target, &behind) && !S_ISDIR(behind.st_mode) && !S_ISREG(behind.st_mode)) {
            if (options.existing == ExistingFile::Keep)
                return fail(error, QStringLiteral("'%1' already exists").arg(target));
            return writeIntoNode(target, output, error);
        }
    }
    if (QFileInfo(target).isDir())
        return fail(error, QStringLiteral("'%1' is a folder").arg(target));
    if (options.existing == ExistingFile::Keep && present)
        return fail(error, QStringLiteral("'%1' already exists").arg(target));

    // A file reached through a symbolic link the user gave is replaced where it lies; the link stays.
    const QString finalName = given && options.existing == ExistingFile::Replace ? FileBehindLinks(target) : target;
    const QFileInfo finalInfo(finalName);
    RemoveLeftovers(finalInfo.absolutePath(), temporariesOf(QRegularExpression::escape(finalInfo.fileName())));

    TemporaryFile temporary;
    QString failure;
    bool ok = temporary.createBeside(finalName, &failure) && fill(temporary, output, &failure);
    if (ok) {
        struct stat old = {};
        if (options.existing == ExistingFile::Replace && lstatOf(finalName, &old) && S_ISREG(old.st_mode))
            TakeOwnersAndMode(temporary.descriptor(), old.st_mode, old.st_uid, old.st_gid);
        else
            giveNewFileMode(temporary.descriptor(), temporary.umaskMode(), options.accessLike);
        if (options.existing == ExistingFile::Keep) {
            ok = RenameWithoutReplacing(temporary.path(), finalName, &failure);
        } else if (std::rename(encoded(temporary.path()).constData(), encoded(finalName).constData()) != 0) {
            failure = systemError();
            ok = false;
        }
    }
    if (!ok) {
        temporary.discard();
        return fail(error, QStringLiteral("Cannot write '%1': %2").arg(target, failure));
    }
    temporary.close();
    SyncFolder(finalInfo.absolutePath());
    return true;
}

} // namespace

bool OwnNameIsUsable(const QString &path, QString *error)
{
    struct stat info = {};
    if (!lstatOf(path, &info))
        return true; // nothing there (or nothing that can be seen, which the write will report)
    if (S_ISLNK(info.st_mode))
        return fail(error, LinkRefusal(path));
    if (S_ISDIR(info.st_mode))
        return fail(error, QStringLiteral("'%1' is a folder").arg(path));
    if (!S_ISREG(info.st_mode))
        return fail(error, NotAFileRefusal(path));
    return true;
}

bool MakeOwnFolder(const QString &path, bool *made, QString *error)
{
    *made = false;
    struct stat info = {};
    if (lstatOf(path, &info)) {
        if (S_ISLNK(info.st_mode))
            return fail(error, LinkRefusal(path));
        if (S_ISREG(info.st_mode))
            return fail(error, QStringLiteral("'%1' is a file, not a folder").arg(path));
        if (!S_ISDIR(info.st_mode))
            return fail(error, NotAFileRefusal(path));
        return true;
    }
    if (::mkdir(encoded(path).constData(), 0777) == 0)
        *made = true;
    else if (errno != EEXIST)
        return fail(error, QStringLiteral("Cannot make the folder '%1': %2").arg(path, systemError()));
    // Made by this call or by another at the same moment: it must be a folder, not a link.
    if (!lstatOf(path, &info))
        return fail(error, QStringLiteral("Cannot make the folder '%1': %2").arg(path, systemError()));
    if (S_ISLNK(info.st_mode))
        return fail(error, LinkRefusal(path));
    if (S_ISREG(info.st_mode))
        return fail(error, QStringLiteral("'%1' is a file, not a folder").arg(path));
    if (!S_ISDIR(info.st_mode))
        return fail(error, NotAFileRefusal(path));
    return true;
}

TemporaryFile::~TemporaryFile()
{
    discard();
}

bool TemporaryFile::open(const QString &path, bool *exists, QString *error)
{
    *exists = false;
    const int fd = ::open(encoded(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            *exists = true;
            return fail(error, QStringLiteral("'%1' already exists").arg(path));
        }
        return fail(error, QStringLiteral("Cannot create '%1': %2").arg(path, systemError()));
    }
    struct stat info = {};
    if (::fstat(fd, &info) == 0)
        m_umaskMode = info.st_mode & 0777;
    // Private while it is written; the final permissions are given once it is whole.
    if (::fchmod(fd, 0600) != 0) {
        const QString reason = systemError();
        ::unlink(encoded(path).constData());
        ::close(fd);
        return fail(error, QStringLiteral("Cannot create '%1': %2").arg(path, reason));
    }
    // A file system without these locks leaves the file unlocked: no cleaner can lock it either.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    m_fd = fd;
    m_path = path;
    // A cleaner may have taken the lock first and removed the new file under its name.
    if (!stillInPlace()) {
        ::close(fd);
        m_fd = -1;
        *exists = true;
        return fail(error, QStringLiteral("'%1' was removed as soon as it was made").arg(path));
    }
    return true;
}

bool TemporaryFile::createBeside(const QString &finalName, QString *error)
{
    discard();
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        bool exists = false;
        if (open(finalName + QLatin1Char('.') + suffix + QStringLiteral(".part"), &exists, error))
            return true;
        if (!exists)
            return fail(error, QStringLiteral("Cannot create a file in the folder of '%1': %2")
                                   .arg(finalName, error ? *error : QString()));
    }
    return fail(error, QStringLiteral("Cannot find a free temporary name beside '%1'").arg(finalName));
}

bool TemporaryFile::createAt(const QString &path, QString *error)
{
    discard();
    bool exists = false;
    return open(path, &exists, error);
}

bool TemporaryFile::stillInPlace() const
{
    struct stat open = {}, named = {};
    return m_fd >= 0 && ::fstat(m_fd, &open) == 0 && lstatOf(m_path, &named) && sameFile(open, named);
}

void TemporaryFile::discard()
{
    if (m_fd < 0)
        return;
    if (stillInPlace())
        ::unlink(encoded(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

void TemporaryFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool TemporaryFile::sync() const
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

void TemporaryFile::takeOwnersAndModeOf(const QString &replaced)
{
    struct stat original = {};
    if (statOf(replaced, &original) && S_ISREG(original.st_mode))
        TakeOwnersAndMode(m_fd, original.st_mode, original.st_uid, original.st_gid);
    else
        TakeFolderGroup(m_fd, m_umaskMode, QFileInfo(replaced).absolutePath());
}

bool MayWrite(const QString &path)
{
    return ::access(encoded(path).constData(), W_OK) == 0;
}

bool OpenToWriteWithoutLinks(const QString &path, QFile *file, QString *error)
{
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(error, systemError());
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, file->errorString());
    }
    return true;
}

void TakeOwnersAndMode(int fd, unsigned likeMode, unsigned likeUid, unsigned likeGid)
{
    // The owner only for the superuser; the group wherever the owner is one of its members.
    if (::geteuid() != 0 || ::fchown(fd, uid_t(likeUid), gid_t(likeGid)) != 0) {
        if (::fchown(fd, uid_t(-1), gid_t(likeGid)) != 0) {
            // Not a member of that group: the file keeps the group it was made with.
        }
    }
    ::fchmod(fd, mode_t(likeMode & 07777));
}

void TakeFolderGroup(int fd, unsigned umaskMode, const QString &folder)
{
    struct stat info = {};
    if (statOf(folder, &info) && ::fchown(fd, uid_t(-1), info.st_gid) != 0) {
        // Not a member of the folder's group: the file keeps the group it was made with.
    }
    ::fchmod(fd, mode_t(umaskMode & 0666));
}

QRegularExpression TemporariesOf(const QString &fileNamePattern)
{
    return temporariesOf(QRegularExpression::wildcardToRegularExpression(fileNamePattern,
                                                                         QRegularExpression::UnanchoredWildcardConversion));
}

QStringList RemoveLeftovers(const QString &folder, const QRegularExpression &pattern)
{
    QStringList removed;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        struct stat seen = {};
        if (!lstatOf(path, &seen) || !S_ISREG(seen.st_mode))
            continue; // never opened: a link, a device or a FIFO is no temporary of the program
        const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat open = {}, named = {};
        // Only while this lock is held, and only the very file that was locked.
        if (::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && lstatOf(path, &named) && sameFile(open, named) && ::unlink(encoded(path).constData()) == 0)
            removed.append(name);
        ::close(fd);
    }
    return removed;
}

bool SyncFile(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool SyncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

bool RenameWithoutReplacing(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return fail(error, QStringLiteral("'%1' already exists").arg(to));
    if (errno != EINVAL && errno != ENOSYS)
        return fail(error, QStringLiteral("Cannot rename '%1' to '%2': %3").arg(from, to, systemError()));
    // The file system has no such rename: a hard link refuses an existing name just as well.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST)
        return fail(error, QStringLiteral("'%1' already exists").arg(to));
    if (errno != EPERM && errno != EOPNOTSUPP)
        return fail(error, QStringLiteral("Cannot rename '%1' to '%2': %3").arg(from, to, systemError()));
    // Neither is possible here (some network shares): check, then rename.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return fail(error, QStringLiteral("'%1' already exists").arg(to));
    if (std::rename(source.constData(), target.constData()) != 0)
        return fail(error, QStringLiteral("Cannot rename '%1' to '%2': %3").arg(from, to, systemError()));
    return true;
}

bool WriteFileWhole(const QString &target, const FileStep &write, const FileStep &verify, const OutputOptions &options,
                    QString *error)
{
    return writeWhole(target, {&write, &verify, nullptr}, options, error);
}

bool WriteFileWhole(const QString &target, const FileStep &write, const FileStep &verify, ExistingFile existing,
                    QString *error)
{
    OutputOptions options;
    options.existing = existing;
    return WriteFileWhole(target, write, verify, options, error);
}

bool WriteFileWhole(const QString &target, const QByteArray &content, const OutputOptions &options, QString *error)
{
    return writeWhole(target, {nullptr, nullptr, &content}, options, error);
}

bool WriteFileWhole(const QString &target, const QByteArray &content, QString *error)
{
    return WriteFileWhole(target, content, OutputOptions(), error);
}

bool WriteBytes(const QString &path, const QByteArray &content, QString *error)
{
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(error, systemError());
    if (!writeAll(fd, content.constData(), size_t(content.size()))) {
        const QString reason = systemError();
        ::close(fd);
        return fail(error, reason);
    }
    if (::close(fd) != 0)
        return fail(error, systemError());
    return true;
}

