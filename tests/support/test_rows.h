#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Rows put in and figures read back by the data tests, failing the test with the engine's text.

// A row of table with values (the other columns as a new row of the program gets them).
void InsertTestRow(QSqlDatabase db, const QString &table, const QVariantMap &values);

// The first column of the first row of a statement with bound values; null without a row.
QVariant TestScalar(QSqlDatabase db, const QString &sql, const QVariantMap &values = {});

// Garbage over the cells of the root page of an index of the data file (its page header left as it
// is), so that the integrity check finds it and a statement that passes through it meets it.
void DamageIndex(const QString &databasePath, const QString &index);

// Garbage over the cells of page pageNo (counted from 1, not the first page) of the data file, its
// page header left as it is.
void DamagePage(const QString &databasePath, int pageNo);

// The same over the leaf page of table that comes last in the file: a statement that reads the
// table from its start reads sound rows first and meets the damage part way through. No
// connection to the file may be open.
void DamageLastLeafOf(const QString &databasePath, const QString &table);
