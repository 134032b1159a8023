#include "db/schema.h"

#include "db/stock_totals.h"
#include "engine/data_store.h"
#include "engine/statistics.h"
#include "engine/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>

namespace {

ColumnDef text(const char *name, int width)
{
    return {QString::fromLatin1(name), ColumnType::Text, width};
}
ColumnDef dbl(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Double, 0};
}
ColumnDef small(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::SmallInt, 0};
}
ColumnDef graphic(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Graphic, 0};
}

void addNumbered(QList<ColumnDef> &columns, const char *stem, int first, int last, ColumnDef (*make)(const char *, int), int width)
{
    for (int i = first; i <= last; ++i)
        columns.append(make(QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i).toLatin1().constData(), width));
}

QList<ColumnDef> settingsColumns()
{
    QList<ColumnDef> c = {text("OF_NAME", 80), text("OF_ADD1", 80), text("OF_ADD2", 80), text("OF_ADD3", 80),
                          text("OF_ADD4", 80), text("OF_ZIP", 5),   text("OF_ADD5", 1),  text("OF_TAXID", 13),
                          text("OF_TEL", 25),  text("OF_FAX", 25),  text("OF_EMAIL", 50), graphic("OF_MENU"),
                          text("OF_PHEAD", 1), text("OF_STATE", 1)};
    addNumbered(c, "PREFIX", 1, 9, text, 4);
    addNumbered(c, "LINE", 1, 5, text, 1);
    addNumbered(c, "VIEW", 1, 4, text, 1);
    addNumbered(c, "HEAD", 1, 4, text, 80);
    addNumbered(c, "FOOT", 1, 4, text, 80);
    c += {graphic("OF_LOGO"),     dbl("PRN_TOP"),         dbl("PRN_LEFT"),      text("PRN_PREVIEW", 1),
          text("PRN_LOGO", 1),    text("COM_PORT", 1),    text("SKIN_BUSINESS", 1), text("SKIN_SERVICE", 1),
          text("SKIN_RENT", 1),   text("TYPE_VAT", 1),    text("OF_NO", 3),     text("APP_PATH", 100),
          text("LINE6", 1),       text("PACK", 20),       text("POS_CHK_STK", 1), text("POS_PRINT", 1),
          text("H_BILL_IN", 80),  text("H_BILL_OUT", 80), text("H_BILL_ORDER", 80), text("M_IN", 10),
          text("M_OUT", 10),      text("F_IN", 20),       text("F_OUT", 20),    text("F_APPROVE", 20),
          text("F_REM_IN", 80),   text("F_REM_OUT", 80)};
    return c;
}

QList<ColumnDef> productColumns()
{
    QList<ColumnDef> c = {text("PRO_NO", 15),   text("PRO_NAME", 50), text("ATTRIB", 200), text("PRO_GROUP", 5),
                          dbl("PRO_BPRICE"),    dbl("PRO_SPRICE"),    dbl("PRO_RPRICE"),   dbl("EARN"),
                          dbl("FINE"),          text("F_VAT", 1),     text("WARN_TERM", 10), dbl("PRO_TOTAL"),
                          text("PRO_UNIT", 10), text("PRO_PACK", 15), dbl("PRO_RORDER"),   text("LAST_BUY", 10),
                          text("LAST_SALE", 10), text("INVEN_NO", 2), text("INV_NO", 11),  text("FP", 1)};
    for (int i = 2; i <= 5; ++i)
        c.append(dbl(QStringLiteral("PRO_SP%1").arg(i).toLatin1().constData()));
    c += {text("CUT_STOCK", 1), dbl("TAX_RATE"),   text("EXPIRE", 10), text("HOW_TO", 200), text("EFFECT", 200),
          text("LOCATE", 50),   text("STATUS", 1), text("DAMAGE", 50)};
    return c;
}

QList<ColumnDef> partyColumns()
{
    return {text("CUST_NO", 5),    text("CUST_FLAG", 1), text("CUST_HEAD", 6),  text("CUST_NAME", 100),
            text("CUST_CARD", 13), text("CUST_BIRTH", 10), text("CUST_ATTN", 50), text("CUST_ADD1", 80),
            text("CUST_ADD2", 80), text("CUST_ADD3", 80), text("CUST_ADD4", 80), text("CUST_ADD5", 1),
            text("CUST_ZIP", 5),   text("CUST_TEL", 25),  text("CUST_FAX", 25),  text("CUST_CRE", 6),
            dbl("CUST_DISC"),      text("CUST_GROUP", 1)};
}

QList<ColumnDef> employeeColumns()
{
    return {text("SALE_NO", 5),    text("SALE_NAME", 80), dbl("SALE_COM"),      text("SALE_ADD1", 80),
            text("SALE_ADD2", 80), text("SALE_ADD3", 80), text("SALE_ADD4", 80), text("SALE_ZIP", 5),
            text("SALE_TEL", 25),  dbl("SALARY")};
}

QList<ColumnDef> accountColumns()
{
    // PASSWD holds the salted digest of a password of up to 16 characters.
    QList<ColumnDef> c = {text("USRNAME", 16), {QStringLiteral("PASSWD"), ColumnType::Text, 16, 200}, text("NAME", 40),
                          text("POSITION", 20)};
    for (int i = 1; i <= 30; ++i)
        c.append(small(QStringLiteral("AC%1").arg(i).toLatin1().constData()));
    c.append(text("PER_NO", 5));
    return c;
}

QList<ColumnDef> headerColumns()
{
    return {text("INV_NO", 11),    text("OF_NO", 2),       text("RET_NO", 11),    text("REF_BILL", 11),
            text("P_BILL", 11),    text("INV_TYPE", 1),    text("INV_DATE", 10),  text("INV_TIME", 11),
            text("WARN_DATE", 10), text("RET_DATE", 10),   text("CUST_NO", 5),    text("CUST_NAME", 100),
            text("CUST_CARD", 13), text("CUST_BIRTH", 10), text("SALE_NO", 13),   text("SALE_NAME", 50),
            text("REF_ORDER", 20), dbl("TAX_RATE"),        dbl("TOTAL"),          dbl("TAX"),
            dbl("SUM_TOTAL"),      text("DUE_DATE", 10),   text("GET_BILL", 10),  small("FG_BILL"),
            text("GET_MONEY", 10), small("FG_MONEY"),      text("MONEY_OK", 10),  small("FG_OK"),
            text("CUST_CRE", 6),   dbl("CUST_DISC"),       dbl("EARN"),           dbl("DISCOUNT"),
            text("ID_CODE2", 20),  text("ID_CODE3", 20),   text("ID_CODE4", 20),  text("ID_CODE1", 20),
            text("FP", 1),         text("FG_END", 1),      text("FG_BYE", 1)};
}

QList<ColumnDef> lineColumns()
{
    return {{QStringLiteral("AUTO"), ColumnType::AutoInc, 0},
            text("INV_NO", 11),    text("PRO_NO", 15),   text("PRO_NAME", 50), text("PRO_GROUP", 5),
            text("ATTRIB", 40),    text("ATTRIB2", 40),  dbl("PRO_QTY"),       text("PRO_UNIT", 10),
            dbl("UNIT_PRICE"),     text("FOR_PROJ", 10), dbl("EARN"),          text("WARN_DATE", 10),
            dbl("DISCOUNT"),       text("V_STATUS", 1),  dbl("PRICE"),         dbl("S_PRICE"),
            small("FG_BILL"),      text("P_BILL", 11),   dbl("TAX_RATE"),      dbl("TAX"),
            dbl("TOTAL"),          text("CUT_STOCK", 1), dbl("STK_POST")};
}

// A stock count: stkcount is the count (its scope as the user gave it, when it started and when it
// was posted, the documents it made), stkcount1 the products of its scope with the balance each had
// when the count started, stkcount2 the entries of the counters, one row per entry.
QList<TableDef> stockCountTables()
{
    const ColumnDef autoKey{QStringLiteral("AUTO"), ColumnType::AutoInc, 0};
    const ColumnDef countId{QStringLiteral("CNT_ID"), ColumnType::Integer, 0};
    return {
        {QStringLiteral("stkcount"),
         {autoKey, text("CNT_NAME", 30), text("CNT_NOTE", 200), text("CNT_SCOPE", 200), text("CNT_STATE", 1),
          text("START_DATE", 10), text("START_TIME", 8), text("START_USER", 16), text("POST_DATE", 10),
          text("POST_TIME", 8), text("POST_USER", 16), text("UNCOUNTED", 1), text("IN_NO", 11), text("OUT_NO", 11)},
         QStringLiteral("CNT_NAME"),
         {QStringLiteral("CNT_STATE")}},
        {QStringLiteral("stkcount1"),
         {autoKey, countId, text("PRO_NO", 15), dbl("EXPECTED")},
         QStringLiteral("CNT_ID, PRO_NO"),
         {QStringLiteral("PRO_NO, CNT_ID")}},
        {QStringLiteral("stkcount2"),
         {autoKey, countId, text("PRO_NO", 15), dbl("QTY"), text("USRNAME", 16), text("COMPUTER", 50),
          text("ENTRY_DATE", 10), text("ENTRY_TIME", 8)},
         QString(),
         {QStringLiteral("CNT_ID, PRO_NO, QTY")}},
    };
}

// stktotal: per product code named by posted lines, the goods-in quantity (order1, STK_POST 2) and
// the goods-out quantity (invoice1, STK_POST 1), kept equal to the sums of those lines by every
// write of a line (see db/stock_totals.h).
TableDef stockTotalsTable()
{
    return {QStringLiteral("stktotal"), {text("PRO_NO", 15), dbl("QTY_IN"), dbl("QTY_OUT")}, QStringLiteral("PRO_NO"), {}};
}

// The audit trail: one row per change, numbered by SEQ without gaps; DIGEST chains each row to the
// one before it (audit/audit_chain.h). audit_head keeps the chain's tail (the last SEQ and DIGEST
// written) and the anchor an archive leaves (the last SEQ and DIGEST archived); on a server its one
// row is also the lock that keeps two writers from forking the chain.
QList<TableDef> auditTables()
{
    const auto integer = [](const char *name) { return ColumnDef{QString::fromLatin1(name), ColumnType::Integer, 0}; };
    const auto longText = [](const char *name) { return ColumnDef{QString::fromLatin1(name), ColumnType::LongText, 0}; };
    return {
        {QStringLiteral("audit_trail"),
         {integer("SEQ"), text("AT_TIME", 19), text("USRNAME", 64), small("USR_LEVEL"), text("COMPUTER", 64),
          text("ACTION", 30), text("TBL_NAME", 20), text("ROW_KEY", 40), text("INV_NO", 20), text("PRO_NO", 15),
          longText("BEFORE_VAL"), longText("AFTER_VAL"), text("DIGEST", 64)},
         QStringLiteral("SEQ"),
         {QStringLiteral("AT_TIME"), QStringLiteral("USRNAME, AT_TIME"), QStringLiteral("ACTION, AT_TIME"),
          QStringLiteral("INV_NO, SEQ"), QStringLiteral("PRO_NO, SEQ")}},
        {QStringLiteral("audit_head"),
         {small("ID"), integer("HEAD_SEQ"), text("HEAD_DIGEST", 64), integer("BASE_SEQ"), text("BASE_DIGEST", 64)},
         QStringLiteral("ID"),
         {}},
    };
}

QList<TableDef> buildTables()
{
    const QString inv = QStringLiteral("INV_NO");
    // The second lookup covers the balance sums: a product's lines of one posting code and their
    // quantities are read from the index alone, never from the table.
    const QStringList lineLookups = {QStringLiteral("INV_NO"), QStringLiteral("PRO_NO, STK_POST, PRO_QTY")};
    // The reports read goods in and goods out by date and by product: a month's documents through
    // the index on the date key, a product's lines with their documents and quantities (the stock
    // card) from the line and header indexes alone.
    const QStringList reportLineLookups = lineLookups + QStringList{QStringLiteral("PRO_NO, INV_NO, PRO_QTY")};
    const QStringList reportHeaderLookups = {QStringLiteral("INV_NO, INV_DATE"),
                                             QLatin1Char('(') + QLatin1String(kHeaderDateKey) + QLatin1Char(')')};
    // What is on order is read from indexes alone: the open purchase orders by their state, their
    // lines by order with product and quantity, and the goods-in documents received against them
    // by the order's number.
    const QStringList receivedHeaderLookups = reportHeaderLookups + QStringList{QStringLiteral("RET_NO, INV_NO")};
    const QStringList orderHeaderLookups = {QStringLiteral("FG_END, INV_NO")};
    const QStringList orderLineLookups = lineLookups + QStringList{QStringLiteral("INV_NO, PRO_NO, PRO_QTY")};
    QList<TableDef> tables = {
        {QStringLiteral("orvexsys"), settingsColumns(), QStringLiteral("OF_NO"), {}},
        // The lists of every product by name (the product listing, the reorder, expiry and summary
        // lists) read what they list from this index alone, already in their order.
        {QStringLiteral("product"), productColumns(), QStringLiteral("PRO_NO"),
         {QStringLiteral("PRO_NAME, PRO_NO, PRO_GROUP, PRO_UNIT, PRO_TOTAL, PRO_RORDER, CUT_STOCK, EXPIRE")}},
        {QStringLiteral("customer"), partyColumns(), QStringLiteral("CUST_NO"), {}},
        {QStringLiteral("supply"), partyColumns(), QStringLiteral("CUST_NO"), {}},
        {QStringLiteral("sale"), employeeColumns(), QStringLiteral("SALE_NO"), {}},
        {QStringLiteral("project"),
         {text("PROJ_NO", 10), text("PROJ_NAME", 40), text("PROJ_DESC", 200)},
         QStringLiteral("PROJ_NO"),
         {}},
        {QStringLiteral("market"), accountColumns(), QStringLiteral("USRNAME"), {}},
        {QStringLiteral("invoice"), headerColumns(), inv, reportHeaderLookups},
        {QStringLiteral("invoice1"), lineColumns(), QString(), reportLineLookups},
        {QStringLiteral("order0"), headerColumns(), inv, receivedHeaderLookups},
        {QStringLiteral("order1"), lineColumns(), QString(), reportLineLookups},
        {QStringLiteral("Tmpord"), headerColumns(), inv, orderHeaderLookups},
        {QStringLiteral("Tmpord1"), lineColumns(), QString(), orderLineLookups},
    };
    return tables + stockCountTables() + QList<TableDef>{stockTotalsTable()} + auditTables();
}

// The file keeps TEXT of any length (the windows enforce the widths); the server refuses an
// over-long text, and sorts and compares texts by their code points as the file does.
QString sqlType(const ColumnDef &column, EngineKind engine)
{
    const bool server = engine == EngineKind::Server;
    switch (column.type) {
    case ColumnType::Text:
        return server ? QStringLiteral("varchar(%1) COLLATE \"C\"").arg(std::max(column.width, column.storedWidth))
                      : QStringLiteral("TEXT");
    case ColumnType::Double:
        return server ? QStringLiteral("double precision") : QStringLiteral("REAL");
    case ColumnType::SmallInt:
        return server ? QStringLiteral("smallint") : QStringLiteral("INTEGER");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::AutoInc:
        // Never reused: the file's AUTOINCREMENT, the server's identity (by default, so that a copy
        // moved from a file keeps its keys).
        return server ? QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                      : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Graphic:
        return server ? QStringLiteral("bytea") : QStringLiteral("BLOB");
    case ColumnType::LongText:
        return server ? QStringLiteral("text COLLATE \"C\"") : QStringLiteral("TEXT");
    }
    return {};
}

bool exec(QSqlDatabase db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
    return false;
}

bool createTable(QSqlDatabase db, const TableDef &table, QString *error);

// The data version: PRAGMA user_version of the file, the one row of larderon_schema on a server.
bool storedVersion(QSqlDatabase db, int *version, QString *error)
{
    const bool server = EngineOf(db) == EngineKind::Server;
    QSqlQuery query(db);
    if (server) {
        // A database without the table holds no data of this program (version 0).
        if (!query.exec(QStringLiteral("SELECT to_regclass('larderon_schema') IS NOT NULL")) || !query.next()) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
        if (!query.value(0).toBool()) {
            *version = 0;
            return true;
        }
    }
    if (!query.exec(server ? QStringLiteral("SELECT version FROM larderon_schema") : QStringLiteral("PRAGMA user_version"))
        || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    *version = query.value(0).toInt();
    return true;
}

bool stampVersion(QSqlDatabase db, QString *error)
{
    if (EngineOf(db) == EngineKind::File)
        return exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), error);
    QSqlQuery stamp(db);
    stamp.prepare(QStringLiteral("UPDATE larderon_schema SET version = :version"));
    stamp.bindValue(QStringLiteral(":version"), kSchemaVersion);
    if (stamp.exec() && stamp.numRowsAffected() == 1)
        return true;
    if (error)
        *error = stamp.lastError().text();
    return false;
}

// Refuses versions this build cannot use: newer ones, and those no build of it ever wrote.
bool acceptVersion(qint64 version, const QString &fileName, QString *error)
{
    if (version > kSchemaVersion) {
        if (error)
            *error = QStringLiteral("The database file was made by a newer version of the program (data version %1, this program knows %2)")
                         .arg(QString::number(version), QString::number(kSchemaVersion));
        return false;
    }
    if (version < 1) {
        if (error)
            *error = QStringLiteral("The file '%1' is not a data file of this program").arg(fileName);
        return false;
    }
    return true;
}

QString lookupIndexSql(const TableDef &table, int index)
{
    return QStringLiteral("CREATE INDEX %1_lookup%2 ON %1 (%3)").arg(table.name).arg(index + 1).arg(table.lookups[index]);
}

// Version 1 looked lines up by (PRO_NO, STK_POST); version 2 adds PRO_QTY to that index so the
// balance sums never touch the line rows.
bool addBalanceCoveringIndexes(QSqlDatabase db, QString *error)
{
    for (const char *name : {"invoice1", "order1", "Tmpord1"}) {
        const TableDef *table = FindTable(QString::fromLatin1(name));
        if (!exec(db, QStringLiteral("DROP INDEX IF EXISTS %1_lookup2").arg(table->name), error)
            || !exec(db, lookupIndexSql(*table, 1), error))
            return false;
    }
    return true;
}

// Version 3 adds the report indexes: the date key and (INV_NO, INV_DATE) on the goods-in and
// goods-out headers, (PRO_NO, INV_NO, PRO_QTY) on their lines.
bool addReportIndexes(QSqlDatabase db, QString *error)
{
    // The indexes this version made, by position (later versions add more to the same tables).
    const struct
    {
        const char *table;
        int first;
        int count;
    } added[] = {{"invoice", 0, 2}, {"order0", 0, 2}, {"invoice1", 2, 1}, {"order1", 2, 1}};
    for (const auto &a : added) {
        const TableDef *table = FindTable(QString::fromLatin1(a.table));
        for (int i = a.first; i < a.first + a.count; ++i) {
            if (!exec(db, lookupIndexSql(*table, i), error))
                return false;
        }
    }
    return true;
}

// The stock count version adds the count tables, empty.
bool addStockCountTables(QSqlDatabase db, QString *error)
{
    for (const TableDef &table : stockCountTables()) {
        if (!createTable(db, table, error))
            return false;
    }
    return true;
}

// The totals version adds stktotal, built from the lines as they are.
bool addStockTotals(QSqlDatabase db, QString *error)
{
    return createTable(db, stockTotalsTable(), error) && RebuildStockTotals(db, error);
}

// The purchase-order index version adds the indexes what is on order is read from.
bool addPurchaseOrderIndexes(QSqlDatabase db, QString *error)
{
    const struct
    {
        const char *table;
        int index;
    } added[] = {{"order0", 2}, {"Tmpord", 0}, {"Tmpord1", 2}};
    for (const auto &a : added) {
        if (!exec(db, lookupIndexSql(*FindTable(QString::fromLatin1(a.table)), a.index), error))
            return false;
    }
    return true;
}

bool startAuditChain(QSqlDatabase db, QString *error)
{
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO audit_head (id, head_seq, head_digest, base_seq, base_digest) "
                                  "VALUES (:id, :seq, :digest, :seq, :digest)"));
    insert.bindValue(QStringLiteral(":id"), 1);
    insert.bindValue(QStringLiteral(":seq"), 0);
    insert.bindValue(QStringLiteral(":digest"), QStringLiteral(""));
    if (insert.exec())
        return true;
    if (error)
        *error = insert.lastError().text();
    return false;
}

// The audit version adds the trail and its head, an empty chain.
bool addAuditTrail(QSqlDatabase db, QString *error)
{
    for (const TableDef &table : auditTables()) {
        if (!createTable(db, table, error))
            return false;
    }
    return startAuditChain(db, error);
}

// The product listing version adds the products' index in name order.
bool addProductListingIndex(QSqlDatabase db, QString *error)
{
    return exec(db, lookupIndexSql(*FindTable(QStringLiteral("product")), 0), error);
}

// Upgrade steps: entry i turns a version-(i+1) file into version i+2.
using UpgradeStep = bool (*)(QSqlDatabase, QString *);
const UpgradeStep kUpgradeSteps[] = {addBalanceCoveringIndexes, addReportIndexes, addStockCountTables, addStockTotals,
                                     addPurchaseOrderIndexes, addAuditTrail, addProductListingIndex};
static_assert(std::size(kUpgradeSteps) == kSchemaVersion - 1, "every version needs its upgrade step");

// A table with its unique key and its lookup indexes.
bool createTable(QSqlDatabase db, const TableDef &table, QString *error)
{
    const EngineKind engine = EngineOf(db);
    QStringList columns;
    for (const ColumnDef &column : table.columns)
        columns.append(column.name + QLatin1Char(' ') + sqlType(column, engine));
    if (!exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", "))), error))
        return false;
    if (!table.key.isEmpty()
        && !exec(db, QStringLiteral("CREATE UNIQUE INDEX %1_key ON %1 (%2)").arg(table.name, table.key), error))
        return false;
    for (int i = 0; i < table.lookups.size(); ++i) {
        if (!exec(db, lookupIndexSql(table, i), error))
            return false;
    }
    return true;
}

} // namespace

const QList<TableDef> &SchemaTables()
{
    static const QList<TableDef> tables = buildTables();
    return tables;
}

QStringList ServerDataTableNames()
{
    QStringList names = {QStringLiteral("larderon_schema")};
    for (const TableDef &table : SchemaTables())
        names.append(table.name.toLower());
    return names;
}

const TableDef *FindTable(const QString &name)
{
    for (const TableDef &table : SchemaTables()) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

int ColumnWidth(const QString &table, const QString &column)
{
    if (const TableDef *def = FindTable(table)) {
        for (const ColumnDef &c : def->columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.type == ColumnType::Text ? c.width : 0;
        }
    }
    return 0;
}

bool CreateSchema(QSqlDatabase db, QString *error)
{
    const EngineKind engine = EngineOf(db);
    if (engine == EngineKind::Server
        && !(exec(db, QStringLiteral("CREATE TABLE larderon_schema (version integer NOT NULL)"), error)
             && exec(db, QStringLiteral("INSERT INTO larderon_schema (version) VALUES (0)"), error)))
        return false;
    for (const TableDef &table : SchemaTables()) {
        if (!createTable(db, table, error))
            return false;
    }
    return stampVersion(db, error);
}

bool StartAuditChain(QSqlDatabase db, QString *error)
{
    return startAuditChain(db, error);
}

bool UpgradeSchema(QSqlDatabase db, QString *error)
{
    int version = 0;
    if (!storedVersion(db, &version, error))
        return false;
    if (version == kSchemaVersion)
        return true;
    if (!acceptVersion(version, db.databaseName(), error))
        return false;
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    // Another copy may have upgraded the file while this one waited for the lock.
    if (!storedVersion(db, &version, error) || !acceptVersion(version, db.databaseName(), error))
        return false;
    const bool upgrading = version < kSchemaVersion;
    for (; version < kSchemaVersion; ++version) {
        if (!kUpgradeSteps[version - 1](db, error))
            return false;
    }
    if (!stampVersion(db, error) || !transaction.commit(error))
        return false;
    // The new indexes are planned by figures only once they have been analysed. The upgrade stands
    // without them; they are made again when a report window closes.
    if (upgrading)
        UpdatePlannerStatistics(db, ServerDataTableNames(), nullptr);
    return true;
}

bool CheckDataFileHeader(const DatabaseFileHeader &header, QString *error)
{
    return acceptVersion(header.userVersion, header.path, error);
}
