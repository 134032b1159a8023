/*
 * Exports one register kind's table into a single XLSX sheet. The kind's column list gives the SQL
 * select list and the sheet headers, and the rows come back in key order. Each value becomes a
 * cell by its column's rule. The writing runs inside the callback given to WriteXlsxFile, which
 * supplies the writer; each step reports a failure through false and stepError.
 */
#include "spreadsheet/register_export.h"

#include "db/sql_statement.h"
#include "spreadsheet/xlsx_writer.h"

bool ExportRegister(QSqlDatabase db, ImportKind kind, const QString &target, const OutputOptions &options, int *rows,
                    QString *error)
{
    const ImportKindDef &def = ImportKindDefOf(kind);
    QStringList columns, headers;
    // The names are lowercased for the select, and their order is kept, so query value c in the
    // loop below belongs to def.columns at c.
    for (const ImportColumn &column : def.columns) {
        columns.append(column.column.toLower());
        headers.append(column.header);
    }
    *rows = 0;
    const auto fill = [&](XlsxWriter &writer, QString *stepError) {
        SqlStatement statement(db, {QStringLiteral(" select %1 from %2 ").arg(columns.join(u','), def.table),
                                    QStringLiteral(" order by %1 ").arg(def.key.toLower())});
        // The rows are read once, front to back, so the query need not keep the rows already
        // passed.
        statement.query().setForwardOnly(true);
        if (!statement.exec(stepError) || !writer.addSheet(def.caption, headers, stepError))
            return false;
        QSqlQuery &query = statement.query();
        int written = 0;
        while (query.next()) {
            QList<SheetCell> cells;
            for (int c = 0; c < def.columns.size(); ++c) {
                const QVariant value = query.value(c);
                switch (def.columns.at(c).rule) {
                case CellRule::Number:
                    cells.append(SheetCell::ofNumber(value.toDouble()));
                    break;
                case CellRule::Date:
                    cells.append(SheetCell::ofDateText(value.toString()));
                    break;
                // Flags and memos go out as plain text like other texts, so a code such as 007
                // keeps its leading zeros.
                case CellRule::Text:
                case CellRule::Memo:
                case CellRule::Flag:
                    cells.append(SheetCell::ofText(value.toString()));
                    break;
                }
            }
            if (!writer.addRow(cells, stepError))
                return false;
            ++written;
        }
        // A failure reported here still fails the whole export after all rows were added.
        if (!statement.readWhole(stepError))
            return false;
        *rows = written;
        return true;
    };
    return WriteXlsxFile(target, fill, options, error);
}
