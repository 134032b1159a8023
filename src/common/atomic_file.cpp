// Whole-file writing: the names no output may take and the messages, the same on every system. The
// writing itself is the system's (atomic_file_posix.cpp).
#include "common/atomic_file.h"

#include "common/shared_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The names of a database's own files, after "data.abs": exact suffixes, then the prefixes of
// work files (which carry further suffixes of their own: journals, unique endings).
constexpr const char *kDatabaseSuffixes[] = {"", "-journal", "-wal", "-shm", ".slots"};
// These are matched as prefixes, so "data.abs.tmp-journal" and "data.abs.new.Ab12cd.part" are
// refused too.
constexpr const char *kWorkFilePrefixes[] = {".tmp", ".new"};

// Only the last path component is looked at, case-insensitively, so "DATA.ABS-wal" counts.
// "data.absx" matches neither list: its rest "x" equals no suffix and starts with no prefix.
bool isDatabaseFileName(const QString &fileName)
{
    const QLatin1String base("data.abs");
    if (!fileName.startsWith(base, Qt::CaseInsensitive))
        return false;
    const QString rest = fileName.mid(base.size());
    for (const char *suffix : kDatabaseSuffixes) {
        if (rest.compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const char *prefix : kWorkFilePrefixes) {
        if (rest.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Compares whole absolute paths, case-sensitively, with the database path and the file its links
// lead to, each joined with every suffix. Work-file prefixes are not checked here, and an empty
// DatabasePath matches nothing.
bool sameFileOrFamily(const QString &path, const QString &databasePath)
{
    if (databasePath.isEmpty())
        return false;
    const QString candidate = QFileInfo(path).absoluteFilePath();
    const QString database = QFileInfo(databasePath).absoluteFilePath();
    for (const QString &name : {database, FileBehindLinks(database)}) {
        for (const char *suffix : kDatabaseSuffixes) {
            if (candidate == name + QLatin1String(suffix))
                return true;
        }
    }
    return false;
}

} // namespace

bool IsDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    // All four checks are needed: a link under another name that leads to data.abs, and a database
    // file with another name, are both caught.
    return isDatabaseFileName(info.fileName()) || isDatabaseFileName(QFileInfo(FileBehindLinks(path)).fileName())
           || sameFileOrFamily(path, Shared().DatabasePath)
           || sameFileOrFamily(FileBehindLinks(path), Shared().DatabasePath);
}

QString DatabaseFileRefusal(const QString &path)
{
    return QStringLiteral("\"%1\" เป็นไฟล์ของฐานข้อมูล จึงบันทึกทับไม่ได้ ให้เลือกชื่อไฟล์อื่น "
                          "(the name belongs to the database; choose another file name)")
        .arg(QDir::toNativeSeparators(path));
}

QString LinkRefusal(const QString &path)
{
    return QStringLiteral("\"%1\" เป็นลิงก์ไปยังไฟล์อื่น โปรแกรมจึงไม่เขียนผ่านลิงก์นี้ ให้ลบลิงก์นี้ออกจากโฟลเดอร์ข้อมูลก่อน "
                          "(the name is a symbolic link; files of the data folder are never written through links)")
        .arg(QDir::toNativeSeparators(path));
}

QString NotAFileRefusal(const QString &path)
{
    return QStringLiteral("\"%1\" ไม่ใช่ไฟล์ธรรมดา โปรแกรมจึงไม่เขียนทับ ให้ลบออกจากโฟลเดอร์ข้อมูลก่อน "
                          "(the name is a device, a pipe or a socket, not a regular file)")
        .arg(QDir::toNativeSeparators(path));
}

QString FileBehindLinks(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a dangling link, so such a link also returns path unchanged.
    if (!info.isSymLink() && !info.exists())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

bool HoldsBytes(const QString &path, const QByteArray &content, QString *error)
{
    QFile file(path);
    // A failed open and a mismatch give the same message. The whole file is read into memory to
    // compare it.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == content)
        return true;
    if (error)
        *error = QStringLiteral("what was written does not read back");
    return false;
}
