#pragma once

#include "audit/audit_query.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>

// The rows of the trail as the window's grid shows them: one line per row, the values before and
// after the change side by side, each as "COLUMN = value" lines in the order of the columns. A
// filter's numbers are read at once; the rows themselves in blocks as the grid asks for them, so a
// month of a busy shop lists without reading every row's values.
class AuditRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit AuditRowsModel(QObject *parent = nullptr);

    // Lists the rows of filter on db (which must outlive the listing). False with the error text.
    bool load(QSqlDatabase db, const AuditFilter &filter, QString *error);
    // The row at a line of the grid (read with its block when it is not yet); an empty row when the
    // read failed (lastError()).
    AuditRow row(int line) const;
    const QString &lastError() const { return m_error; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The columns of the grid.
    enum Column { Seq, Time, User, Level, Computer, Action, Table, Key, Document, Product, Before, After, ColumnCount };

    // "COLUMN = value" lines of a before or after JSON text.
    static QString valuesText(const QString &json);

private:
    static constexpr int kBlock = 200;
    const QList<AuditRow> *block(int index) const;

    QSqlDatabase m_db;
    AuditFilter m_filter;
    QList<qint64> m_numbers;
    mutable QHash<int, QList<AuditRow>> m_blocks;
    mutable QString m_error;
};
