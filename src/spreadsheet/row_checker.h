#pragma once

#include "spreadsheet/import_columns.h"
#include "spreadsheet/sheet_reader.h"

#include <QList>
#include <QVariantMap>

// Why a row is refused: its number in the file, the column (as the file heads it) and the reason.
struct RowRefusal
{
    int row = 0;
    QString column;
    QString thai;
    QString english;
};

// Turns the cells of a row into the values of a kind's columns with the limits and checks of the
// register windows: a text longer than its column is refused, never cut; numbers, dates and
// yes/no flags are read by the program's own helpers; the key must be there.
class RowChecker
{
public:
    RowChecker(const ImportKindDef &kind, const ColumnMapping &mapping, const QStringList &headers);

    // The values of the mapped columns, keyed by column name (numbers as doubles); false with the
    // refusals of the row appended when a cell cannot be taken.
    bool check(const SheetRow &row, QVariantMap *values, QList<RowRefusal> *refusals) const;

    // The header of the file's column that goes into the kind's column at index.
    QString headerOf(int index) const;

    // A cell's value by rule; nullopt with the reason when it cannot be taken.
    static std::optional<QVariant> cellValue(const ImportColumn &column, const QString &cell, const QVariant &empty,
                                             QString *thai, QString *english);

private:
    const ImportKindDef &m_kind;
    ColumnMapping m_mapping;
    QStringList m_headers;
};
