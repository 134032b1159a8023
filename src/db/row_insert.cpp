/*
 * Inserts one row into a schema table from a map of column names to values, then adds the line's
 * share to its product's stock totals. Columns come from the table's definition with
 * auto-increment ones left out. Map keys match column names regardless of case, and a column
 * missing from the map gets an empty text, empty bytes or 0, by its type. The share is worked out
 * from STK_POST and PRO_QTY and added under PRO_NO, and only after the insert succeeds.
 */
#include "db/row_insert.h"

#include "db/schema.h"
#include "db/sql_statement.h"
#include "db/stock_totals.h"

bool InsertFullRow(QSqlDatabase db, const QString &table, const QVariantMap &values, QString *error)
{
    const TableDef *def = FindTable(table);
    if (!def) {
        if (error)
            *error = QStringLiteral("Unknown table %1").arg(table);
        return false;
    }
    QStringList columns, parameters;
    for (const ColumnDef &column : def->columns) {
        if (column.type == ColumnType::AutoInc)
            continue;
        columns.append(column.name);
        parameters.append(QStringLiteral(":p") + column.name.toLower());
    }
    SqlStatement insert(db, {QStringLiteral(" insert into %1 ").arg(def->name),
                             QStringLiteral(" (%1) ").arg(columns.join(QStringLiteral(", "))),
                             QStringLiteral(" values (%1) ").arg(parameters.join(QStringLiteral(", ")))});
    for (const ColumnDef &column : def->columns) {
        if (column.type == ColumnType::AutoInc)
            continue;
        QVariant value;
        // If the map holds the same name in two cases, such as pro_no and PRO_NO, the key that
        // comes later in the map's order wins.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key().compare(column.name, Qt::CaseInsensitive) == 0)
                value = it.value();
        }
        if (!value.isValid()) {
            if (column.type == ColumnType::Text)
                value = QStringLiteral("");
            else if (column.type == ColumnType::Graphic)
                value = QByteArray("");
            else
                value = 0;
        }
        insert.bind(QStringLiteral("p") + column.name.toLower(), value);
    }
    if (!insert.exec(error))
        return false;
    // A posted line adds its share to its product's totals, as every write of a line does.
    const auto value = [&](const char *column) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return QVariant();
    };
    // A missing STK_POST or PRO_QTY reads as 0.
    const LineShare share = ShareOfLine(def->name, value("STK_POST").toDouble(), value("PRO_QTY").toDouble());
    return StockTotalsWriter(db).add(value("PRO_NO").toString(), share, error);
}
