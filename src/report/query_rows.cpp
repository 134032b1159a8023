/*
 * Turns SQL result rows into maps keyed by upper-case column names. ReadAllRows reads the column
 * names once, from the record of the first row. It then fills one reused value buffer per row and
 * passes it to RowMaker. RowMaker sorts the column order once in its constructor, so that make
 * only appends values to the end of each map in key order.
 */
#include "report/query_rows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

QVariantMap RowFromRecord(const QSqlRecord &record)
{
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i).toUpper(), record.value(i));
    return row;
}

QList<QVariantMap> ReadAllRows(QSqlQuery &query)
{
    // The names once, the values row by row: a record per row would copy every field's
    // description for each of thousands of rows.
    QList<QVariantMap> rows;
    // next() must move onto the first row before record() is read; a query with no rows gives an
    // empty list.
    if (!query.next())
        return rows;
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i).toUpper());
    const RowMaker maker(names);
    QVarLengthArray<QVariant, 32> values(names.size());
    do {
        for (int i = 0; i < names.size(); ++i)
            values[i] = query.value(i);
        rows.append(maker.make(values.constData()));
    } while (query.next());
    return rows;
}

RowMaker::RowMaker(const QStringList &names)
    : m_names(names), m_order(names.size())
{
    std::iota(m_order.begin(), m_order.end(), 0);
    // The sort is stable so that equal names stay in the order given, which is what lets make's
    // later insert win. For example, names ["B","A"] give m_order [1,0].
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return m_names.at(a) < m_names.at(b); });
}

QVariantMap RowMaker::make(const QVariant *values) const
{
    QVariantMap row;
    for (const int i : m_order)
        row.insert(row.cend(), m_names.at(i), values[i]);
    return row;
}
