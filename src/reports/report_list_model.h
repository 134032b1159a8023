#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// One column of a report window's list: its caption, the row's column it shows (upper case, as
// RowFromRecord names it) and the number mask of its values; a hidden column exists but is not
// shown.
struct ListColumn
{
    ListColumn(QString caption, QString column, QString mask = {}, bool hidden = false)
        : caption(std::move(caption)), column(std::move(column)), mask(std::move(mask)), hidden(hidden)
    {
    }

    QString caption;
    QString column;
    QString mask;
    bool hidden = false;
};

// The rows of a report window's list, read-only. The window hands over how many rows there are and
// a function giving a cell's value (which holds the rows themselves); a cell is formatted with its
// column's mask only when a view asks for it, so tens of thousands of rows show at once. Masked
// columns are right-aligned; the captions are the horizontal header.
class ReportListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using CellValue = std::function<QVariant(int row, int column)>;

    explicit ReportListModel(QObject *parent = nullptr);

    const QList<ListColumn> &columns() const { return m_columns; }
    // The columns' captions and masks; the rows stay (a column the rows do not have shows empty).
    void setColumns(const QList<ListColumn> &columns);
    // Replaces every row at once: count rows whose cells value gives (its column is the list's).
    void setRows(int count, CellValue value);
    // The text a cell shows.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<ListColumn> m_columns;
    int m_count = 0;
    CellValue m_value;
};
