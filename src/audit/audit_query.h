#pragma once

#include "audit/audit_chain.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the window and the command filter the trail by; an empty field does not filter. Each filter
// is served by an index of audit_trail (the time; the user, the action, the document and the product
// each with the time or the number).
struct AuditFilter
{
    QDate from; // the first day, inclusive
    QDate to;   // the last day, inclusive
    QString user;
    QString action;
    QString document;
    QString product;
    bool newestFirst = false;
    int limit = 0; // 0: every row
};

bool ReadAuditRows(QSqlDatabase db, const AuditFilter &filter, QList<AuditRow> *rows, QString *error);
// The numbers (SEQ) of the rows the filter selects, in its order: what the window's grid lists, reading
// the rows themselves only as they come into view.
bool ReadAuditNumbers(QSqlDatabase db, const AuditFilter &filter, QList<qint64> *numbers, QString *error);
// The rows of the filter whose numbers lie between first and last (inclusive), in the filter's order.
bool ReadAuditRange(QSqlDatabase db, const AuditFilter &filter, qint64 first, qint64 last, QList<AuditRow> *rows,
                    QString *error);

// The columns of a listing, in order, as captions and as JSON keys.
QStringList AuditColumnCaptions();
QStringList AuditColumnKeys();
// One row's cells in the order of the columns (before and after as their JSON texts).
QStringList AuditRowCells(const AuditRow &row);

// The rows as a CSV text (UTF-8 with its byte-order mark, CR LF: the values hold any character) and
// as JSON (an array of objects keyed by AuditColumnKeys, before and after as objects).
QByteArray AuditCsv(const QList<AuditRow> &rows);
QJsonArray AuditJson(const QList<AuditRow> &rows);

// The actions a row may name, for the window's choice.
QStringList AuditActions();

// Archives the rows recorded before the day `before` (at least one row stays): writes them to
// fileName as JSON, whole, and only then removes them, in one transaction that moves the chain's
// anchor to the last row archived (its number and digest) and records the archive. The remaining
// chain verifies from that anchor. *archived gets the number of rows; 0 (and no file) when none is
// older. Refused when the chain does not verify: a broken chain is archived by no one.
bool ArchiveAuditRows(QSqlDatabase db, const QDate &before, const QString &fileName, qint64 *archived,
                      QString *error);
