#pragma once

#include <QList>
#include <QStringList>
#include <QVarLengthArray>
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

// A list read into one plain struct per row, with the names its columns are known by: the window
// and the command read the structs, and a printed layout or an export that takes name -> value rows
// gets them made here, each value as the struct holds it.
template <typename Row>
struct RowColumn
{
    QString name;
    QVariant (*value)(const Row &row);
};

template <typename Row>
using RowColumns = QList<RowColumn<Row>>;

template <typename Row>
QList<QVariantMap> RowsAsMaps(const QList<Row> &rows, const RowColumns<Row> &columns)
{
    QStringList names;
    for (const RowColumn<Row> &column : columns)
        names.append(column.name);
    const RowMaker maker(names);
    QVarLengthArray<QVariant, 16> values(columns.size());
    QList<QVariantMap> maps;
    maps.reserve(rows.size());
    for (const Row &row : rows) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            values[i] = columns.at(i).value(row);
        maps.append(maker.make(values.constData()));
    }
    return maps;
}

// The accessor of the column of that name, or null when the rows have no such column.
template <typename Row>
QVariant (*RowColumnValue(const RowColumns<Row> &columns, const QString &name))(const Row &)
{
    for (const RowColumn<Row> &column : columns) {
        if (column.name == name)
            return column.value;
    }
    return nullptr;
}
