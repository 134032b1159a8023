#pragma once

#include "engine/database_file.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The tables of data.abs, their columns in the order the program writes them, and their keys.
// Widths are the character limits the windows enforce; the store keeps TEXT of any length.

// LongText: text of no set length (the before and after values of the audit trail).
enum class ColumnType { Text, Double, SmallInt, Integer, AutoInc, Graphic, LongText };

struct ColumnDef
{
    QString name;
    ColumnType type;
    int width = 0; // Text only: what the windows let the user type
    // Text only, when larger than width: what the store must hold (the password digest is longer
    // than the password typed).
    int storedWidth = 0;
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    QString key;           // unique key column; empty for the line tables (keyed by AUTO)
    QStringList lookups;   // extra (non-unique) lookup indexes, each a comma-separated column list
                           // or an expression in parentheses
};

// Every table of the database, in creation order.
const QList<TableDef> &SchemaTables();
// The tables of the program's data on a server, as the server keeps their names (lower case):
// larderon_schema and every table above. Server maintenance works on these and on nothing else.
QStringList ServerDataTableNames();
const TableDef *FindTable(const QString &name); // case-insensitive
// Character limit of a text column (0 when unknown or not text).
int ColumnWidth(const QString &table, const QString &column);

// The version that adds the stock count tables (stkcount, stkcount1, stkcount2).
inline constexpr int kStockCountSchemaVersion = 4;

// The version that adds the maintained per-product totals (stktotal), built from the lines.
inline constexpr int kMaintainedTotalsSchemaVersion = 5;

// The version that indexes what is on order: the purchase-order headers by state, their lines by
// order with product and quantity, the goods-in headers by the order they received against.
inline constexpr int kPurchaseOrderIndexSchemaVersion = 6;

// The version that adds the audit trail (audit_trail, its indexes, and audit_head, the one row that
// holds the chain's tail and the anchor left by an archive).
inline constexpr int kAuditSchemaVersion = kPurchaseOrderIndexSchemaVersion + 1;

// The version that indexes the products by name with what the lists of every product show, so that
// those lists read that index in their order instead of sorting the products.
inline constexpr int kProductListingSchemaVersion = kAuditSchemaVersion + 1;

// Version stored in PRAGMA user_version; raised with every change of the tables below.
inline constexpr int kSchemaVersion = kProductListingSchemaVersion;

// The date key yyyymmdd of a document header, as the headers of goods in and goods out index it.
// Range tests and sorts of headers by date write exactly this text so that the index serves them.
inline constexpr char kHeaderDateKey[] = "substr(inv_date,7,4)||substr(inv_date,4,2)||substr(inv_date,1,2)";

// Creates every table and index in an empty database and stamps the version. Runs in the
// caller's transaction.
bool CreateSchema(QSqlDatabase db, QString *error);

// Inserts the one row of audit_head (an empty chain) into new data. Runs in the caller's transaction;
// CreateSchema leaves the table empty so that a copy of a folder's data can bring its own row.
bool StartAuditChain(QSqlDatabase db, QString *error);

// Brings a database made by an earlier build up to kSchemaVersion, step by step in one
// transaction. Refuses a file of a newer build or a file that is not a data file of this program.
bool UpgradeSchema(QSqlDatabase db, QString *error);

// The same refusal made from the file's header alone, before anything opens (and so may change)
// the file.
bool CheckDataFileHeader(const DatabaseFileHeader &header, QString *error);
