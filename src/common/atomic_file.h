#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <functional>

class QFile;

// Every file the program writes (backups, PDFs, exports, pictures, app_path.txt) is written whole
// or not at all: it is made under a temporary name in the folder of its final name, flushed to the
// disk, checked, and only then renamed into place. A failure at any step removes the temporary
// file and says why; a crash leaves at most a "*.part" file beside an untouched final name, which
// the next write of that name removes (a temporary is locked while it is written, and only one
// whose lock can be taken is ever removed, so a live writer's file stays).
//
// A name the user gave that is not a regular file (a character device, a FIFO) is never replaced:
// the whole output is made and checked first (in memory, or in a private temporary file), then
// written into it with every write and the close checked. "-" is the standard output, written the
// same way.

// One step on the temporary file: fill it, or check what was written. False with a reason.
using FileStep = std::function<bool(const QString &path, QString *error)>;

enum class ExistingFile {
    Replace, // the final name may exist and is replaced (keeping its permissions and group)
    Keep,    // the final name must not exist; it is never overwritten, not even by a race
};

// Whose choice the final name is.
enum class OutputName {
    // Given by the user (a command's argument, a save dialog): a symbolic link is followed and the
    // file it leads to replaced where it lies; a device or FIFO is written into; "-" is standard output.
    Given,
    // Chosen by the program in a data folder that other users may write to (the exports of the
    // windows, backups, server.ini, pictures): a symbolic link, device or FIFO under the name is
    // refused, never followed or written through, and the file is never reached through one.
    Own,
};

struct OutputOptions
{
    ExistingFile existing = ExistingFile::Replace;
    OutputName name = OutputName::Given;
    // A new file (not one it replaces) is no more open than this file (the data file whose contents
    // it copies or lists): it takes that file's group where the system allows, and lacks every
    // permission bit that file lacks (the group's too when the group could not be taken).
    QString accessLike;
};

// The name that stands for the standard output.
inline const QString kStandardOutputName = QStringLiteral("-");

// Writes target through `write`, which receives the path of a new, empty temporary file (and may
// open it by name). `verify`, when given, checks the temporary after it has been flushed. Refuses a
// target that names a file of a database (IsDatabaseFile).
bool WriteFileWhole(const QString &target, const FileStep &write, const FileStep &verify,
                    const OutputOptions &options, QString *error);
bool WriteFileWhole(const QString &target, const FileStep &write, const FileStep &verify,
                    ExistingFile existing, QString *error);

// Writes content as the whole text of target, replacing an older file, and checks it reads back.
bool WriteFileWhole(const QString &target, const QByteArray &content, const OutputOptions &options, QString *error);
bool WriteFileWhole(const QString &target, const QByteArray &content, QString *error);

// The steps of writing bytes that are known beforehand: write them (every failure reported with
// the system's reason), and check that the file holds exactly them.
bool WriteBytes(const QString &path, const QByteArray &content, QString *error);
bool HoldsBytes(const QString &path, const QByteArray &content, QString *error);

// True when path (or the file a symbolic link at path leads to) is a database file "data.abs",
// one of its journals, its connection slots file, a work file of maintenance or of init-data
// (data.abs.tmp, data.abs.new…), or the file named by the shared DatabasePath. No output of the
// program may take one of these names.
bool IsDatabaseFile(const QString &path);

// The message for a refused output name.
QString DatabaseFileRefusal(const QString &path);

// The messages for a name in a data folder that is a symbolic link, or neither a regular file nor
// a folder (a device, a FIFO, a socket), where the program makes or replaces a file of its own.
QString LinkRefusal(const QString &path);
QString NotAFileRefusal(const QString &path);

// For a name the program makes or replaces in a data folder: true when nothing is there or a
// regular file is; otherwise false with LinkRefusal or NotAFileRefusal (or why it cannot be seen).
bool OwnNameIsUsable(const QString &path, QString *error);

// Makes the folder (one level, its parent must exist) unless it is there; refuses a symbolic link
// or anything but a folder under the name. *made tells whether this call made it.
bool MakeOwnFolder(const QString &path, bool *made, QString *error);

// A file the program is writing under a temporary name of its own: created new (never through a
// link), readable and writable by its owner alone while it is written, and locked (flock) for as
// long as this object lives, so that RemoveLeftovers leaves it alone.
class TemporaryFile
{
public:
    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // Creates "<finalName>.XXXXXX.part" (six random letters and digits) and locks it.
    bool createBeside(const QString &finalName, QString *error);
    // Creates exactly path (which must not exist) and locks it.
    bool createAt(const QString &path, QString *error);

    const QString &path() const { return m_path; }
    int descriptor() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // The permissions the umask leaves a new file (0666 less the umask).
    unsigned umaskMode() const { return m_umaskMode; }
    // True while the name still names this very file (nobody removed or replaced it meanwhile).
    bool stillInPlace() const;
    // Removes the file under its name (only while the name is still this file) and closes it.
    void discard();
    // Closes the file without removing it (after it was renamed into place).
    void close();
    // Flushes the file to the disk; false when the system reports an error.
    bool sync() const;
    // Gives the file the permissions, the group and (for the superuser) the owner of the regular
    // file `replaced`, as a file replaced in place keeps them; when there is none, the umask's
    // permissions and the group of the folder of `replaced`.
    void takeOwnersAndModeOf(const QString &replaced);

private:
    // EEXIST is returned as false with *exists set, so that another name can be tried.
    bool open(const QString &path, bool *exists, QString *error);
    int m_fd = -1;
    QString m_path;
    unsigned m_umaskMode = 0644;
};

// Gives the open file fd the permissions and owners of the file `like` described by likeMode,
// likeUid and likeGid, the way a file replaced in place keeps them: its mode, its group where the
// system allows, and its owner when run as the superuser.
void TakeOwnersAndMode(int fd, unsigned likeMode, unsigned likeUid, unsigned likeGid);

// Gives the open file fd, new in folder, the permissions the umask leaves (umaskMode) and the
// folder's group where the system allows, as a setgid folder would.
void TakeFolderGroup(int fd, unsigned umaskMode, const QString &folder);

// Whether the system's access rights let this user write path (a file, or a folder's entries).
bool MayWrite(const QString &path);

// Opens path to write it from its start (truncated; made, for its user alone, when it is not
// there), never through a symbolic link at path; file then owns the descriptor. False with the
// reason otherwise.
bool OpenToWriteWithoutLinks(const QString &path, QFile *file, QString *error);

// The temporaries WriteFileWhole makes beside final names that match the wildcard pattern of file
// names (the leftovers of killed runs that RemoveLeftovers clears before a write of such a name).
QRegularExpression TemporariesOf(const QString &fileNamePattern);

// Removes the files in folder whose whole name matches pattern and that no live process holds:
// only a regular file whose lock can be taken is removed. Returns the names removed.
QStringList RemoveLeftovers(const QString &folder, const QRegularExpression &pattern);

// Flushes a file, or a folder's entries, to the disk; false when the system reports an error.
bool SyncFile(const QString &path);
bool SyncFolder(const QString &folder);

// Renames from to to; false (from left as it is) when to exists, also when it appears meanwhile.
bool RenameWithoutReplacing(const QString &from, const QString &to, QString *error);

// The file a path finally names once every symbolic link is followed; the path itself when it
// names no symbolic link (or a dangling one).
QString FileBehindLinks(const QString &path);
