#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// A data file found damaged carries a mark beside it ("data.abs.damaged", beside the file a
// symbolic link leads to), so that every later write, on every computer that shares the folder, is
// refused until a repair (or a restore) has put a proven file in its place and removed the mark. A
// write into a damaged file may go through where the damage is not on its way and be lost by the
// repair, or meet the damage half-way; reading goes on as far as the file can be read.
//
// The mark is made by the check when it finds damage and by any statement the engine refuses as
// damaged (NoteDatabaseError); a failure to make it (a read-only folder) changes nothing else.

// The words of a refused write on marked data (its reason classifies as damage).
inline constexpr char kDamageMarkRefusal[] = "the data was found damaged";

QString DamageMarkFile(const QString &databasePath);

// True when the data file of databasePath carries the mark; *what gets its text.
bool DamageMarked(const QString &databasePath, QString *what = nullptr);

// Marks the data file (what: the finding, kept in the mark with the time). An existing mark stays
// as it is. False with the reason when the mark cannot be written.
bool MarkDamaged(const QString &databasePath, const QString &what, QString *error);

// Removes the mark (after a proven file took the place of the damaged one).
bool ClearDamageMark(const QString &databasePath, QString *error);

// The error of a write refused because of the mark.
QString DamageMarkRefusal(const QString &databasePath, const QString &what);

// Looks at the error of a statement on db: an error of damage on a data file marks the file.
void NoteDatabaseError(const QSqlDatabase &db, const QSqlError &error);
