#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QTableView>

// What a window's list shows, read through its model as the view draws it.

// The text of the cell at row, column.
inline QString CellText(const QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data(Qt::DisplayRole).toString();
}

// The caption over column.
inline QString HeaderText(const QTableView *view, int column)
{
    return view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The number of rows listed.
inline int RowCount(const QTableView *view)
{
    return view->model()->rowCount();
}
