/*
 * Moves a folder's SQLite data file onto a server. MoveDataFolderToServer first takes every
 * connection slot, checks and upgrades the file, and rejects values the server would refuse, all
 * before it opens the server. Inside one server transaction it then creates the schema, copies
 * each table in batches through CopyTable and InsertRows, moves each auto-increment counter past
 * the file's highest key, and compares row counts and number sums with CompareTotals before
 * committing. Only after that is server.ini written and synced and data.abs renamed, and afterStep
 * is told after each of the three steps. A rerun while both names exist compares the copy the
 * server already committed instead of copying again.
 */
#include "db/move_to_server.h"

#include "common/atomic_file.h"
#include "db/data_folder.h"
#include "db/schema.h"
#include "db/sql_statement.h"
#include "engine/connection.h"
#include "engine/connection_slots.h"
#include "engine/database_file.h"
#include "engine/raw_database.h"
#include "engine/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

// Rows sent to the server in one statement: few round trips, statements of moderate size.
constexpr int kRowsPerInsert = 200;

// Double, SmallInt, Integer and AutoInc count as numbers; the same test picks the columns checked
// for stray texts and the columns whose sums are compared.
bool IsNumber(ColumnType type)
{
    return type == ColumnType::Double || type == ColumnType::SmallInt || type == ColumnType::Integer
           || type == ColumnType::AutoInc;
}

// What the server would refuse, found on the file first so that the message can name the column:
// a text longer than the server's column, a number column holding text.
bool CheckFileValues(RawDatabase &file, const TableDef &table, QString *error)
{
    for (const ColumnDef &column : table.columns) {
        QString failure;
        if (column.type == ColumnType::Text) {
            // The limit is the larger of the two widths, so a 45-character text passes a column
            // whose width is 40 and whose storedWidth is 50.
            const int width = std::max(column.width, column.storedWidth);
            // On an empty table max() is NULL and is coalesced to 0, so the table passes; an
            // invalid variant means the query itself failed, and failure holds the reason.
            const QVariant longest = file.scalar(
                QStringLiteral("SELECT coalesce(max(length(%1)), 0) FROM %2").arg(column.name, table.name), &failure);
            if (!longest.isValid()) {
                *error = failure;
                return false;
            }
            if (longest.toInt() > width) {
                *error = QStringLiteral("%1.%2 holds a text of %3 characters; the server's column takes %4")
                             .arg(table.name, column.name, longest.toString(), QString::number(width));
                return false;
            }
        } else if (IsNumber(column.type)) {
            // SQLite's typeof() reports the type of each stored value rather than the column's
            // type, so a text stored in a number column is counted here.
            const QVariant texts = file.scalar(
                QStringLiteral("SELECT count(*) FROM %1 WHERE typeof(%2) NOT IN ('integer', 'real', 'null')")
                    .arg(table.name, column.name),
                &failure);
            if (!texts.isValid()) {
                *error = failure;
                return false;
            }
            if (texts.toLongLong() > 0) {
                *error = QStringLiteral("%1.%2 holds %3 values that are not numbers")
                             .arg(table.name, column.name, texts.toString());
                return false;
            }
        }
    }
    return true;
}

// One multi-row INSERT for count rows of table, every column bound by name.
QString InsertText(const TableDef &table, int count)
{
    // Parameter names carry the row and the column, :r0c0 up to :r199cN, so 200 rows of a 5-column
    // table bind 1000 names; InsertRows rebuilds the same names to bind them.
    QStringList columns;
    for (const ColumnDef &column : table.columns)
        columns.append(column.name);
    QStringList rows;
    for (int r = 0; r < count; ++r) {
        QStringList values;
        for (int c = 0; c < table.columns.size(); ++c)
            values.append(QStringLiteral(":r%1c%2").arg(r).arg(c));
        rows.append(u'(' + values.join(QStringLiteral(", ")) + u')');
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table.name, columns.join(QStringLiteral(", ")), rows.join(QStringLiteral(", ")));
}

bool InsertRows(QSqlDatabase server, const TableDef &table, const QList<QVariantList> &rows, QString *error)
{
    // The statement is prepared anew for each batch because its text depends on the row count;
    // only a table's last batch can be shorter than kRowsPerInsert.
    QSqlQuery insert(server);
    if (!insert.prepare(InsertText(table, int(rows.size())))) {
        *error = insert.lastError().text();
        return false;
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < table.columns.size(); ++c)
            insert.bindValue(QStringLiteral(":r%1c%2").arg(r).arg(c), rows.at(r).at(c));
    }
    if (!insert.exec()) {
        *error = QStringLiteral("%1: %2").arg(table.name, insert.lastError().text());
        return false;
    }
    return true;
}

bool CopyTable(RawDatabase &file, QSqlDatabase server, const TableDef &table, QString *error)
{
    QStringList columns;
    for (const ColumnDef &column : table.columns)
        columns.append(column.name);
    // The columns are listed in schema order, the same order InsertText uses, so value(c) lands on
    // the parameters of column c; a forward-only query does not keep the rows it has passed.
    QSqlQuery read(file.db());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table.name))) {
        *error = QStringLiteral("%1: %2").arg(table.name, read.lastError().text());
        return false;
    }
    QList<QVariantList> batch;
    while (read.next()) {
        QVariantList row;
        for (int c = 0; c < columns.size(); ++c)
            row.append(read.value(c));
        batch.append(row);
        // A full batch is sent at once: 450 rows go as 200 and 200, and the last 50 are sent after
        // the loop.
        if (batch.size() == kRowsPerInsert) {
            if (!InsertRows(server, table, batch, error))
                return false;
            batch.clear();
        }
    }
    QString failure;
    // next() returns false both at the end and on an error, and RowsReadWhole tells the two apart,
    // so a read that stopped early is never taken for the whole table.
    if (!RowsReadWhole(file.db(), read, &failure)) {
        *error = QStringLiteral("%1: %2").arg(table.name, failure);
        return false;
    }
    // An empty table, or a row count that is a multiple of 200, leaves no batch to send.
    return batch.isEmpty() || InsertRows(server, table, batch, error);
}

// The server's counter of an auto-increment key continues after the highest key the file ever
// issued (its sqlite_sequence), so no key is issued twice.
bool ContinueCounter(RawDatabase &file, QSqlDatabase server, const TableDef &table, QString *error)
{
    for (const ColumnDef &column : table.columns) {
        if (column.type != ColumnType::AutoInc)
            continue;
        QString failure;
        // The highest key is the greater of sqlite_sequence's seq and the column's current
        // maximum, each 0 when missing; seq 120 with a maximum of 100 (rows 101-120 deleted) gives
        // 120.
        const QVariant issued = file.scalar(
            QStringLiteral("SELECT max(coalesce((SELECT max(seq) FROM sqlite_sequence WHERE name = :name), 0), "
                           "coalesce((SELECT max(%1) FROM %2), 0))")
                .arg(column.name, table.name),
            &failure, {{QStringLiteral(":name"), table.name}});
        if (!issued.isValid()) {
            *error = failure;
            return false;
        }
        // A table that has never issued a key leaves the server's counter as it is.
        if (issued.toLongLong() < 1)
            continue;
        QSqlQuery counter(server);
        // setval with a value makes the server's next key value+1. pg_get_serial_sequence takes
        // the column name literally, so both names are lowered to match the server's folding of
        // unquoted names.
        counter.prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence(:table, :column), :value)"));
        counter.bindValue(QStringLiteral(":table"), table.name.toLower());
        counter.bindValue(QStringLiteral(":column"), column.name.toLower());
        counter.bindValue(QStringLiteral(":value"), issued.toLongLong());
        if (!counter.exec()) {
            *error = QStringLiteral("%1: %2").arg(table.name, counter.lastError().text());
            return false;
        }
    }
    return true;
}

// Row count and the sum of every number column, as one row of values.
QString TotalsText(const TableDef &table)
{
    // The row holds count(*) first and then one coalesced sum for each number column in schema
    // order, so an index means the same figure on both engines.
    QStringList parts = {QStringLiteral("count(*)")};
    for (const ColumnDef &column : table.columns) {
        if (IsNumber(column.type))
            parts.append(QStringLiteral("coalesce(sum(%1), 0)").arg(column.name));
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(parts.join(QStringLiteral(", ")), table.name);
}

bool ReadTotals(QSqlDatabase db, const TableDef &table, QList<double> *totals, QString *error)
{
    QSqlQuery query(db);
    // Even an empty table yields one row (count 0, sums coalesced to 0), so a missing row means
    // the statement failed.
    if (!query.exec(TotalsText(table)) || !query.next()) {
        *error = QStringLiteral("%1: %2").arg(table.name, query.lastError().text());
        return false;
    }
    totals->clear();
    for (int i = 0; i < query.record().count(); ++i)
        totals->append(query.value(i).toDouble());
    return true;
}

bool SameTotal(double a, double b)
{
    // The tolerance is relative, with a floor of 1: totals near 1,000,000 may differ by 0.001,
    // while small totals may differ by at most 1e-9, which absorbs the different rounding of the
    // two engines' sums of reals.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Compares the copy with the file table by table; the report gets one line per table.
bool CompareTotals(RawDatabase &file, QSqlDatabase server, QStringList *report, QString *error)
{
    for (const TableDef &table : SchemaTables()) {
        QList<double> onFile, onServer;
        if (!ReadTotals(file.db(), table, &onFile, error) || !ReadTotals(server, table, &onServer, error))
            return false;
        QStringList names = {QStringLiteral("rows")};
        for (const ColumnDef &column : table.columns) {
            if (IsNumber(column.type))
                names.append(column.name);
        }
        for (int i = 0; i < names.size(); ++i) {
            // Lists of different lengths also count as a difference; value(i) then gives 0 for the
            // missing entry in the message.
            if (onFile.size() != onServer.size() || !SameTotal(onFile.at(i), onServer.at(i))) {
                *error = QStringLiteral("%1 differs on the server: %2 is %3 in data.abs and %4 on the server")
                             .arg(table.name, names.at(i), QString::number(onFile.value(i), 'g', 15),
                                  QString::number(onServer.value(i), 'g', 15));
                return false;
            }
        }
        // The first total is count(*), the table's row count.
        report->append(QStringLiteral("%1: %2 rows, the same on the server").arg(table.name).arg(qint64(onFile.first())));
    }
    return true;
}

} // namespace

bool MoveDataFolderToServer(const QString &folder, const ServerConfig &server, QStringList *report, QString *error,
                            const std::function<void(MoveStep)> &afterStep)
{
    report->clear();
    const auto fail = [error](const QString &text) {
        *error = text;
        return false;
    };
    // The prefix tells the user that the folder still works from data.abs.
    const auto notMoved = [&fail](const QString &why) { return fail(QStringLiteral("Nothing was moved: ") + why); };
    const auto step = [&afterStep](MoveStep done) {
        if (afterStep)
            afterStep(done);
    };
    const QDir dir(folder);
    const QString databasePath = dir.absoluteFilePath(QStringLiteral("data.abs"));
    const QString ini = dir.absoluteFilePath(QStringLiteral("server.ini"));
    // A folder without data.abs but with server.ini has already been switched.
    if (!QFileInfo(databasePath).isFile()) {
        if (QFileInfo::exists(ini))
            return fail(QStringLiteral("'%1' already names a server").arg(ini));
        return fail(QStringLiteral("'%1' holds no data.abs to move").arg(folder));
    }
    QString failure;
    // Both names: a move that was interrupted before data.abs was renamed. The data is still in
    // data.abs; the move goes on only to the server server.ini names.
    const bool resuming = QFileInfo::exists(ini);
    if (resuming) {
        ServerConfig named;
        if (!ReadServerIni(ini, &named, &failure))
            return fail(QStringLiteral("The data is in data.abs, and server.ini cannot be read (%1); remove it and move again")
                            .arg(failure));
        // The two configurations are compared by their connection text.
        if (named.connectionText() != server.connectionText())
            return fail(QStringLiteral("The data is in data.abs; server.ini names %1, not %2: remove server.ini to move "
                                       "to %2, or move to %1 to finish the move that was interrupted")
                            .arg(named.describe(), server.describe()));
    }

    // Nobody may write the file while it is copied: every slot is taken, so no window of any copy
    // of the program is open on it.
    ConnectionSlot everySlot;
    // Taking every slot fails while any copy of the program holds one. The header check then
    // confirms that the file is a data file before it is opened for writing.
    if (!everySlot.acquireAll(databasePath, &failure) || !CheckDatabaseFile(databasePath, CheckDataFileHeader, &failure))
        return fail(failure);
    RawDatabase file(databasePath, RawDatabase::Access::ReadWrite);
    // The upgrade gives the file every column SchemaTables lists, and the checks, copies and
    // totals all depend on those columns.
    if (!file.isOpen() || !UpgradeSchema(file.db(), &failure))
        return fail(file.isOpen() ? failure : file.openError());
    // The values are checked before the server is opened, so a refusal leaves the server
    // untouched.
    for (const TableDef &table : SchemaTables()) {
        if (!CheckFileValues(file, table, &failure))
            return notMoved(failure);
    }

    const std::unique_ptr<Connection> connection = Connection::openServer({databasePath, 1, true}, server, &failure);
    if (!connection)
        return fail(failure);
    QSqlDatabase db = connection->database();
    // When resuming, program data already on the server is taken as the committed copy and is used
    // only if its totals still match the file; otherwise the server must hold no program data.
    if (resuming && !ServerHoldsNoProgramData(db, &failure)) {
        // The copy was committed before the move stopped: it is used once it still equals the file.
        if (!CompareTotals(file, db, report, &failure))
            return notMoved(QStringLiteral("%1; the data is in data.abs, and the server holds an older copy").arg(failure));
    } else {
        if (!ServerHoldsNoProgramData(db, &failure))
            return fail(failure);
        // Schema creation, every table copy, every counter and the comparison all run in this one
        // transaction, and the commit follows only after the totals match.
        Transaction transaction(db);
        if (!transaction.begin(Transaction::Mode::Immediate, &failure) || !CreateSchema(db, &failure))
            return notMoved(failure);
        for (const TableDef &table : SchemaTables()) {
            if (!CopyTable(file, db, table, &failure) || !ContinueCounter(file, db, table, &failure))
                return notMoved(failure);
        }
        if (!CompareTotals(file, db, report, &failure) || !transaction.commit(&failure))
            return notMoved(failure);
    }
    step(MoveStep::Copied);

    // The folder switches with one rename. Until data.abs is renamed it holds the data, whatever
    // server.ini says (the opening of a folder that holds both refuses and says so); server.ini is
    // on the disk before that rename, so that the folder never names neither.
    if (!WriteServerIni(ini, server, &failure) || !SyncFolder(dir.absolutePath()))
        return notMoved(QStringLiteral("server.ini cannot be written (%1); the data stays in data.abs").arg(failure));
    step(MoveStep::ServerNamed);
    const QString moved = databasePath + QStringLiteral(".moved");
    // The rename is the switch. If it fails, the folder holds both names, and the resuming path
    // finishes the move on the next run.
    if (!RenameWithoutReplacing(databasePath, moved, &failure))
        return fail(QStringLiteral("The data stays in data.abs: it could not be renamed to data.abs.moved (%1); the server "
                                   "holds a checked copy, and running the move again finishes it")
                        .arg(failure));
    // The result is not checked because the rename has already taken effect.
    SyncFolder(dir.absolutePath());
    step(MoveStep::Switched);
    report->append(QStringLiteral("data.abs is kept as data.abs.moved; server.ini names %1").arg(server.describe()));
    return true;
}
