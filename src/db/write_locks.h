#pragma once

#include "db/sql_statement.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The locks of the document writes that tills make side by side. Every lock the program's writes
// take is taken here or by the transaction itself (engine/transaction.h), so the rules below hold in
// one place.
//
// On the file the data has one writer at a time: its write transactions hold the file's write lock
// from their first statement, and every call here does nothing.
//
// On a server a write transaction begins in one of two modes. Immediate holds the program's write
// lock alone: nothing else writes until it ends (registers, imports of registers, maintenance,
// stock-count posting, purchase-order receipts and closing, product code changes). Concurrent holds
// the same lock shared: document writes run side by side and lock only what their reads decide,
// each lock held to the end of the transaction:
//  - numbering(head): the running numbers of one document head, taken before the last number is read,
//    so no number is issued twice;
//  - documents(numbers): a stored document, before its lines or its "has lines" are read, and the
//    purchase order a goods-in document names, before the order's state is worked out from the lines
//    of every goods-in document against it;
//  - products(codes): the products whose totals the write changes, before a balance is read for the
//    stock check, so no counted product falls below 0 between two tills.
// A transaction takes them in that order (numbering, its own document, the orders, then the products,
// which are taken all at once in one fixed order), so two writers never wait for each other in a
// circle. Locks that must come last (just before the commit) come after all of these. A lock that is
// not granted within the engine's wait (engine/connection.h) fails the write with the lock message;
// nothing is written and the caller reports it.
class WriteLocks
{
public:
    explicit WriteLocks(QSqlDatabase db);

    // An empty name locks nothing.
    bool numbering(const QString &head, QString *error);
    bool documents(const QStringList &numbers, QString *error);
    bool products(const QStringList &codes, QString *error);

    // The key of a name within one kind of lock: the same on every computer and every build.
    static qint32 keyOf(const QString &name);

private:
    bool take(int space, const QStringList &names, QString *error);
    // The statement that takes count locks of one kind in the order of its placeholders.
    SqlStatement &statement(int count);

    QSqlDatabase m_db;
    bool m_server = false;
    std::map<int, std::unique_ptr<SqlStatement>> m_statements; // by count, each prepared once
};
