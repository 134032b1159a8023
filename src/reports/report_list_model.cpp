/*
 * Implements the read-only list model: the window sets the columns and a row count with a cell
 * function, and a view pulls each cell through data, which formats it with the column's mask only
 * when asked. Each setter resets the whole model, so views drop what they hold and read the counts
 * again.
 */
#include "reports/report_list_model.h"

#include "report/field_text.h"

#include <algorithm>

ReportListModel::ReportListModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportListModel::setColumns(const QList<ListColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void ReportListModel::setRows(int count, CellValue value)
{
    beginResetModel();
    // Without a cell function the model has no rows whatever count says, and a negative count
    // becomes zero, so text never calls an empty function.
    m_count = value ? std::max(0, count) : 0;
    m_value = std::move(value);
    endResetModel();
}

QString ReportListModel::text(int row, int column) const
{
    // A row or column out of range gives empty text without reaching the cell function.
    if (row < 0 || row >= m_count || column < 0 || column >= m_columns.size())
        return {};
    return FieldText(m_value(row, column), m_columns.at(column).mask);
}

int ReportListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int ReportListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ReportListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (index.column() < m_columns.size() && !m_columns.at(index.column()).mask.isEmpty())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).caption;
    // Row headers count from 1: section 0 shows 1.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
