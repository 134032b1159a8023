#pragma once

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <vector>

class QSqlQuery;
class QSqlRecord;

// One result row as column name -> value. Names are upper case, as the tables define them,
// whatever case the engine reports them in (the server reports them in lower case).
QVariantMap RowFromRecord(const QSqlRecord &record);
// Reads the remaining rows of an executed query, in the order the store returns them.
QList<QVariantMap> ReadAllRows(QSqlQuery &query);

// Makes rows of many thousands of products cheaply: the names are given once, and each row's
// values are put in name order, each after the last, so that no value looks for its place.
class RowMaker
{
public:
    explicit RowMaker(const QStringList &names);
    int size() const { return int(m_names.size()); }
    // values[i] is the value of names[i]; a name given twice keeps its later value.
    QVariantMap make(const QVariant *values) const;

private:
    QStringList m_names;
    std::vector<int> m_order; // indexes of m_names in name order (equal names in given order)
};
