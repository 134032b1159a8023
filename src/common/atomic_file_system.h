#pragma once

#include <QString>

// The system calls behind whole-file writing (atomic_file.h), in a file of their own for each
// system (atomic_file_posix.cpp): everything else of the writing is the same everywhere.

// The permission bits of a file, when it exists.
struct FileMode
{
    bool known = false;
    unsigned bits = 0;
};
FileMode FileModeOf(const QString &path);

// Makes name as a new, empty file, with mode's permission bits when they are known; false when it
// cannot (*taken true when the name exists already).
bool CreateNewFile(const QString &name, const FileMode &mode, bool *taken, QString *error);

// Renames from to to, replacing a file at to in one step.
bool ReplaceFile(const QString &from, const QString &to, QString *error);

// The system's reason for its last failure.
QString LastSystemError();
