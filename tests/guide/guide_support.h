#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextDocument>

// The help folder of the source tree, which the package installs as it is.
inline QString SourceHelpFolder()
{
    return QStringLiteral(LARDERON_SOURCE_DIR "/help");
}

// Every page under the help folder, relative to it.
inline QStringList HelpFilesOnDisk()
{
    QStringList files;
    QDirIterator it(SourceHelpFolder(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(SourceHelpFolder()).relativeFilePath(it.next()));
    files.sort();
    return files;
}

inline QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A page's text as a reader sees it, blanks and line breaks made single spaces.
inline QString PlainTextOf(const QString &relativePage)
{
    QTextDocument document;
    document.setHtml(ReadText(QDir(SourceHelpFolder()).filePath(relativePage)));
    return document.toPlainText().simplified();
}

inline bool CopyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}
