#pragma once

#include "audit/audit_chain.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the trail as the window's grid shows them: one line per row, the values before and
// after the change side by side, each as "COLUMN = value" lines in the order of the columns.
class AuditRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit AuditRowsModel(QObject *parent = nullptr);

    void setRows(QList<AuditRow> rows);
    const QList<AuditRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The columns of the grid.
    enum Column { Seq, Time, User, Level, Computer, Action, Table, Key, Document, Product, Before, After, ColumnCount };

    // "COLUMN = value" lines of a before or after JSON text.
    static QString valuesText(const QString &json);

private:
    QList<AuditRow> m_rows;
};
