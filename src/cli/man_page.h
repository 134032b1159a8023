#pragma once

#include <QDate>
#include <QString>

// The manual page larderon(1) in roff (man macros), made from the command table: every command
// with its options and exit codes, the program's options, exit status, environment and files.
QString ManPage(const QDate &date);

// text as roff reads it literally: backslashes, minus signs and a leading dot or quote escaped.
QString RoffText(const QString &text);
