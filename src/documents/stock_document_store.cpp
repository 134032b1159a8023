/*
 * Reads and writes stock documents (a header row, its lines and the header's totals) for one
 * DocumentKind, over a database that the store either owns through a connection or is handed. The
 * public writes run inside underWriteLock, one transaction in which locks on the head, the
 * document, any named order and the lines' products are taken before the figures they guard are
 * read. Line writes check stock against current balances where the kind calls for it, adjust the
 * per-product totals, and recompute the header's totals from the lines. Trail changes collected in
 * m_audit are flushed before commit. Statements built once in the constructor are rebound and
 * reused, while other reads build a fresh statement per call.
 */
#include "documents/stock_document_store.h"

#include "db/data_connection.h"
#include "db/schema.h"
#include "documents/document_numbering.h"
#include "db/purchase_order_state.h"
#include "engine/data_store.h"
#include "engine/transaction.h"
#include "registers/register_store.h"

#include <algorithm>

#include <QRandomGenerator>
#include <QSqlRecord>

#include <cmath>

namespace {

using Status = StockWriteResult::Status;

// Quantities are doubles: a remainder this close to 0 is 0, so that 0.1 + 0.2 received can be
// issued as 0.3.
constexpr double kQuantityTolerance = 1e-9;

// Dereferences what FindTable returns, so the name must be one the schema defines; each call here
// passes a kind's table or a fixed register table name.
const TableDef &tableDef(const QString &name)
{
    return *FindTable(name);
}

// A value as its column holds it: text for text columns (never null, and no longer than the column:
// a register's 80-character employee name goes into the header's 50), numbers for numbers.
QVariant typed(const ColumnDef &column, const QVariant &value)
{
    switch (column.type) {
    case ColumnType::Double:
        return value.toDouble();
    case ColumnType::SmallInt:
    case ColumnType::Integer:
        return value.toInt();
    case ColumnType::AutoInc:
        return value.toLongLong();
    case ColumnType::Text:
    case ColumnType::LongText:
    case ColumnType::Graphic:
        break;
    }
    // A null text would reach the store as NULL.
    QString text = value.toString();
    // Only Text columns with a declared width are cut, at the larger of width and storedWidth:
    // width 50 and storedWidth 0 keep the first 50 characters, while LongText and Graphic keep
    // their full length.
    if (column.type == ColumnType::Text && column.width > 0)
        text.truncate(std::max(column.width, column.storedWidth));
    return text.isNull() ? QStringLiteral("") : text;
}

// Binds ":p" + column for every column of the table named in the statement's text.
void bindColumns(SqlStatement &statement, const TableDef &table, const QVariantMap &values)
{
    // Only parameters the statement really contains are bound, so one values map can serve
    // statements that name different subsets of the table's columns.
    const QStringList &used = statement.parameters();
    for (const ColumnDef &column : table.columns) {
        // The parameter is "p" plus the lowercased column name: column P_BILL gives pp_bill,
        // matching :pp_bill in the statements below, and the lookup ignores case.
        const QString parameter = QStringLiteral("p") + column.name.toLower();
        // A column with no entry in values is bound as typed(QVariant()), that is 0 or empty text,
        // rather than left unbound.
        if (used.contains(parameter, Qt::CaseInsensitive))
            statement.bind(parameter, typed(column, values.value(column.name)));
    }
}

// The current row of a query keyed by the table's column names, whatever case the engine gives.
QVariantMap rowOf(const QSqlQuery &query, const TableDef &table)
{
    // Only the table's defined columns are kept: result columns outside the TableDef are dropped,
    // and a defined column missing from the result is absent from the map rather than present as
    // null.
    const QSqlRecord record = query.record();
    QVariantMap row;
    for (const ColumnDef &column : table.columns) {
        const int at = record.indexOf(column.name);
        if (at >= 0)
            row.insert(column.name, query.value(at));
    }
    return row;
}

// Qt needs forward-only set before the query runs, so it is set here at construction; these
// statements are read once with next() and then finished.
SqlStatement forwardOnly(QSqlDatabase db, const QStringList &lines)
{
    SqlStatement statement(db, lines);
    statement.query().setForwardOnly(true);
    return statement;
}

// Carries only a status and a message; callers set number, line, product, balance and remaining
// afterwards where they apply.
StockWriteResult result(Status status, const QString &error = {})
{
    StockWriteResult r;
    r.status = status;
    r.error = error;
    return r;
}

// Each placeholder is the column name lowercased behind a p, the form bindColumns binds, and a
// column is bound only if the header's TableDef lists it.
QStringList headerInsertLines(const QString &table)
{
    return {QStringLiteral(" insert into %1 ").arg(table),
            QStringLiteral(" (inv_no,of_no,ret_no,ref_bill,p_bill,inv_type,inv_date,inv_time,warn_date,ret_date, "),
            QStringLiteral(" cust_no,cust_name,cust_card,cust_birth,sale_no,sale_name,ref_order, "),
            QStringLiteral(" tax_rate,total,tax,sum_total,due_date,get_bill,fg_bill,get_money,fg_money,money_ok, "),
            QStringLiteral(" fg_ok,cust_cre,cust_disc,earn,discount,id_code2,id_code3,id_code4,id_code1, "),
            QStringLiteral(" fp,fg_end,fg_bye ) "),
            QStringLiteral(" values "),
            QStringLiteral(" (:pinv_no,:pof_no,:pret_no,:pref_bill,:pp_bill,:pinv_type, "),
            QStringLiteral(" :pinv_date,:pinv_time,:pwarn_date,:pret_date,:pcust_no,:pcust_name, "),
            QStringLiteral(" :pcust_card,:pcust_birth,:psale_no,:psale_name,:pref_order,:ptax_rate,:ptotal,:ptax,  "),
            QStringLiteral(" :psum_total,:pdue_date,:pget_bill,:pfg_bill,:pget_money,:pfg_money,:pmoney_ok,:pfg_ok,  "),
            QStringLiteral(" :pcust_cre,:pcust_disc,:pearn,:pdiscount,:pid_code2,:pid_code3,:pid_code4,:pid_code1,  "),
            QStringLiteral(" :pfp,:pfg_end,:pfg_bye )  ")};
}

// The row is found through :pinv_no, the same parameter that sets inv_no, so the key is rewritten
// to the value it already holds.
QStringList headerUpdateLines(const QString &table)
{
    return {QStringLiteral(" update %1 ").arg(table),
            QStringLiteral(" set "),
            QStringLiteral(" inv_no=:pinv_no,of_no=:pof_no,ret_no=:pret_no, "),
            QStringLiteral(" ref_bill=:pref_bill,p_bill=:pp_bill,inv_type=:pinv_type, "),
            QStringLiteral(" inv_date=:pinv_date,inv_time=:pinv_time,warn_date=:pwarn_date,ret_date=:pret_date, "),
            QStringLiteral(" cust_no=:pcust_no,cust_name=:pcust_name,cust_card=:pcust_card, "),
            QStringLiteral(" cust_birth=:pcust_birth,sale_no=:psale_no,sale_name=:psale_name, "),
            QStringLiteral(" ref_order=:pref_order,tax_rate=:ptax_rate,total=:ptotal, "),
            QStringLiteral(" tax=:ptax,sum_total=:psum_total,due_date=:pdue_date, "),
            QStringLiteral(" get_bill=:pget_bill,fg_bill=:pfg_bill,get_money=:pget_money, "),
            QStringLiteral(" fg_money=:pfg_money, "),
            QStringLiteral(" money_ok=:pmoney_ok,fg_ok=:pfg_ok,cust_cre=:pcust_cre, "),
            QStringLiteral(" cust_disc=:pcust_disc,earn=:pearn,discount=:pdiscount, "),
            QStringLiteral(" id_code2=:pid_code2,id_code3=:pid_code3,id_code4=:pid_code4, "),
            QStringLiteral(" id_code1=:pid_code1,fp=:pfp,fg_end=:pfg_end, "),
            // inv_time is set once: the server refuses a column assigned twice.
            QStringLiteral(" fg_bye=:pfg_bye "),
            QStringLiteral(" where inv_no =:pinv_no ")};
}

// auto is left to the database; writeLine reads the returned key from column 0 of the single
// result row.
QStringList lineInsertLines(const QString &table)
{
    return {QStringLiteral(" insert into %1 ").arg(table),
            QStringLiteral(" (inv_no,pro_no,pro_name,pro_group,attrib,attrib2,pro_qty,pro_unit,unit_price,for_proj,earn,warn_date,"
                           "discount,v_status,price,s_price,fg_bill,p_bill,tax_rate,tax,total,cut_stock,stk_post ) "),
            QStringLiteral(" values "),
            QStringLiteral(" (:pinv_no,:ppro_no,:ppro_name,:ppro_group,:pattrib,:pattrib2,:ppro_qty, "),
            QStringLiteral(" :ppro_unit,:punit_price,:pfor_proj,:pearn,:pwarn_date,:pdiscount, "),
            QStringLiteral(" :pv_status,:pprice,:ps_price,:pfg_bill,:pp_bill,:ptax_rate,:ptax,:ptotal,:pcut_stock,:pstk_post) "),
            // The trail names the new line by its key.
            QStringLiteral(" returning auto ")};
}

// inv_no is not in the set list, so a correction never moves a line to another document; :pauto is
// bound by writeLine after bindColumns, so the line's own key is the one that counts.
QStringList lineUpdateLines(const QString &table)
{
    return {QStringLiteral(" update %1 ").arg(table),
            QStringLiteral(" set "),
            QStringLiteral(" pro_no=:ppro_no,pro_name=:ppro_name,pro_group=:ppro_group,attrib=:pattrib,attrib2=:pattrib2,pro_qty=:ppro_qty, "),
            QStringLiteral(" pro_unit=:ppro_unit,unit_price=:punit_price,for_proj=:pfor_proj,earn=:pearn,warn_date=:pwarn_date,discount=:pdiscount, "),
            QStringLiteral(" v_status=:pv_status,price=:pprice,s_price=:ps_price,fg_bill=:pfg_bill,p_bill=:pp_bill,tax_rate=:ptax_rate,tax=:ptax,"
                           "total=:ptotal,cut_stock=:pcut_stock,stk_post=:pstk_post "),
            QStringLiteral(" where auto =:pauto ")};
}

// TOTAL of a document: the sum over its lines (of table, where inv_no is invNo) of quantity x unit
// price less the line discount (in percent, when above 0); empty values count as 0, no lines give 0.
QStringList linesSumLines(const QString &table, const QString &invNo)
{
    // With pro_qty 4, unit_price 10 and discount 25 a line adds 40 - 40*25/100 = 30. A null or
    // zero discount falls to the else branch (null > 0 is not true) and subtracts nothing. invNo
    // is pasted into the text, so it must be a column reference or a placeholder.
    return {QStringLiteral(" select coalesce(sum(coalesce(pro_qty, 0) * coalesce(unit_price, 0) "),
            QStringLiteral("   - case when discount > 0 then coalesce(pro_qty, 0) * coalesce(unit_price, 0) * discount / 100 else 0 end), 0) "),
            QStringLiteral(" from %1 where inv_no = %2 ").arg(table, invNo)};
}

QStringList linesTotalLines(const QString &table)
{
    // readTotals and numberAndInsert bind the document through :m_inv_no.
    return linesSumLines(table, QStringLiteral(":m_inv_no"));
}

} // namespace

// Copies group, unit and stock flag from the product row once; quantity, price, details, project
// and autoKey are left for the caller, and lineValues writes these copied fields rather than the
// product's current ones.
LineEntry LineEntry::ofProduct(const QVariantMap &product)
{
    LineEntry line;
    line.product = product;
    line.group = product.value(QStringLiteral("PRO_GROUP")).toString();
    line.unit = product.value(QStringLiteral("PRO_UNIT")).toString();
    line.stockFlag = product.value(QStringLiteral("CUT_STOCK")).toString();
    return line;
}

// Every database or lock failure goes through here, so Failed marks a query or lock error as
// distinct from Missing, HasLines or a stock refusal.
StockWriteResult FailedWrite(const QString &error)
{
    return result(Status::Failed, error);
}

// The store owns the connection, and its database is the one every statement uses.
StockDocumentStore::StockDocumentStore(std::unique_ptr<Connection> connection, const DocumentKind &kind)
    : StockDocumentStore(std::move(connection), QSqlDatabase(), kind)
{
}

// The caller keeps the database and no connection is owned.
StockDocumentStore::StockDocumentStore(QSqlDatabase db, const DocumentKind &kind)
    : StockDocumentStore(nullptr, db, kind)
{
}

namespace {

// The header's totals as the lines make them.
QStringList updateTotalsLines(const QString &headerTable)
{
    // writeTotals binds total and sum_total to the lines' total, with discount and tax bound as 0.
    return {QStringLiteral(" update %1 ").arg(headerTable), QStringLiteral(" set "),
            QStringLiteral(" total=:ptotal,discount=:pdiscount,tax=:ptax,sum_total=:psum_total "),
            QStringLiteral(" where inv_no =:pinv_no ")};
}

// On a server, the lines' total with the header's totals as they are (its row locked for the
// update) and the server's time, in one statement: neither the trail's before-values nor its time
// cost a trip of their own.
QStringList lockedTotalsLines(const QString &lineTable, const QString &headerTable)
{
    // The lines' sum becomes a scalar subquery correlated with h.inv_no, so at most one row comes
    // back. readTotals reads column 0 as the lines' total, 1 to 4 as the stored totals and 5 as
    // the server time, so the time expression must stay a single column in that place.
    QStringList lines = linesSumLines(lineTable, QStringLiteral("h.inv_no"));
    lines.first().prepend(QStringLiteral(" select ( "));
    lines.append(QStringLiteral(" ), h.total, h.discount, h.tax, h.sum_total, ") + AuditServerTimeSql());
    // for update of h locks only the header row; with no header row nothing returns, and
    // readTotals reports Missing.
    lines.append(QStringLiteral(" from %1 h where h.inv_no =:m_inv_no for update of h ").arg(headerTable));
    return lines;
}

// On a server, the update of the header's totals carrying the write's trail rows (a write whose
// recorder remembers the head): the rows go in only with the header's update.
QStringList updateTotalsCarryingLines(const QString &headerTable)
{
    // The update becomes a CTE returning inv_no, the trail insert is conditioned on that CTE
    // having a row, and the last select returns the counts of updated headers and carried trail
    // rows, which writeTotals reads as columns 0 and 1.
    QStringList lines = updateTotalsLines(headerTable);
    lines.first().prepend(QStringLiteral(" with updated as ( "));
    lines.append(QStringLiteral(" returning inv_no ), "));
    // The final select counts rows of carried, so the carrying lines must provide a CTE by that
    // name.
    lines += AuditRecorder::carryingLines(QStringLiteral(" exists (select 1 from updated) "));
    lines.append(QStringLiteral(" select (select count(*) from updated), (select count(*) from carried) "));
    return lines;
}

} // namespace

// With a connection the database comes from it and db is ignored; otherwise db is used as given,
// and every statement below is prepared on that one database.
StockDocumentStore::StockDocumentStore(std::unique_ptr<Connection> connection, QSqlDatabase db, const DocumentKind &kind)
    : m_connection(std::move(connection))
    , m_db(m_connection ? m_connection->database() : db)
    , m_kind(kind)
    , m_balances(m_db)
    , m_totals(m_db)
    , m_locks(m_db)
    // Only what the grid shows: a document of a thousand lines is read in a fraction of the time.
    , m_lines(forwardOnly(m_db,
                          {QStringLiteral(" select auto, pro_no, pro_name, attrib, pro_group, pro_qty, pro_unit, for_proj from %1 ")
                               .arg(kind.lineTable),
                           QStringLiteral(" where inv_no =:m_inv_no "), QStringLiteral(" order by auto ")}))
    , m_storedLine(forwardOnly(m_db,
                               {QStringLiteral(" select * from %1 ").arg(kind.lineTable),
                                QStringLiteral(" where auto =:pauto and inv_no =:m_inv_no ")}))
    , m_insertLine(m_db, lineInsertLines(kind.lineTable))
    , m_updateLine(m_db, lineUpdateLines(kind.lineTable))
    , m_linesTotal(forwardOnly(m_db, linesTotalLines(kind.lineTable)))
    , m_renumberLines(m_db, {QStringLiteral(" update %1 set inv_no =:pinv_no where inv_no =:pprovisional ").arg(kind.lineTable)})
    , m_updateTotals(m_db, updateTotalsLines(kind.headerTable))
    , m_lockedTotals(forwardOnly(m_db, lockedTotalsLines(kind.lineTable, kind.headerTable)))
    , m_updateTotalsCarrying(forwardOnly(m_db, updateTotalsCarryingLines(kind.headerTable)))
    , m_storedTotals(forwardOnly(m_db, {QStringLiteral(" select total, discount, tax, sum_total from %1 ").arg(kind.headerTable),
                                        QStringLiteral(" where inv_no =:pinv_no ")}))
    , m_audit(m_db)
{
    // Applied once to the reused locked-totals statement; readTotals then binds only :m_inv_no on
    // each read.
    BindAuditServerTime(m_lockedTotals);
}

StockDocumentStore::~StockDocumentStore() = default;

// Returns null when OpenDataConnection gives no connection, with *error passed through to it.
std::unique_ptr<StockDocumentStore> StockDocumentStore::open(const DocumentKind &kind, QString *error)
{
    std::unique_ptr<Connection> connection = OpenDataConnection(error);
    if (!connection)
        return nullptr;
    return std::make_unique<StockDocumentStore>(std::move(connection), kind);
}

QSqlDatabase StockDocumentStore::database() const
{
    return m_db;
}

bool StockDocumentStore::readRow(const QStringList &lines, const QString &table, const QVariantMap &values,
                                 QVariantMap *row, QString *error)
{
    // A failed read leaves no row of an earlier call behind.
    row->clear();
    // A fresh statement per call; each key of values is bound by name exactly as given, so keys
    // must match the placeholders without the colon.
    SqlStatement statement = forwardOnly(database(), lines);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
    if (!statement.exec(error))
        return false;
    QSqlQuery &query = statement.query();
    // Only the first row is taken. When there is none, readWhole tells an empty result, which
    // returns true with *row empty, from a read error.
    if (query.next())
        *row = rowOf(query, tableDef(table));
    else if (!statement.readWhole(error))
        return false;
    // finish releases the result set so the same connection is free for the next statement.
    query.finish();
    return true;
}

// Unlike readRow nothing is bound, so the text must be complete; *rows is replaced only once the
// query has run.
bool StockDocumentStore::readList(const QStringList &lines, RecordList *rows, QString *error)
{
    SqlStatement statement = forwardOnly(database(), lines);
    if (!statement.exec(error))
        return false;
    *rows = ReadRecords(statement.query());
    if (!statement.readWhole(error))
        return false;
    statement.query().finish();
    return true;
}

// With no settings row, readRow leaves the map empty, every setting becomes an empty string, and
// true is still returned.
bool StockDocumentStore::readSettings(QString *error)
{
    QVariantMap row;
    if (!readRow({QStringLiteral("select * from orvexsys")}, QStringLiteral("orvexsys"), {}, &row, error))
        return false;
    // head() and goods-out lines take their prefixes and VAT type from m_settings, which only this
    // method fills here.
    m_settings = {row.value(QStringLiteral("PREFIX1")).toString(), row.value(QStringLiteral("PREFIX3")).toString(),
                  row.value(QStringLiteral("LINE5")).toString(), row.value(QStringLiteral("VIEW1")).toString(),
                  row.value(QStringLiteral("TYPE_VAT")).toString()};
    return true;
}

// Goods-out kinds take PREFIX1 and goods-in kinds PREFIX3 from the settings, while any other kind
// uses its fixed prefix; the kind's digit is appended last. documentNumbers and lastNumber compare
// the result with the first five characters of inv_no.
QString StockDocumentStore::head() const
{
    QString prefix = m_kind.fixedPrefix;
    if (m_kind.goodsOut())
        prefix = m_settings.prefix1;
    else if (m_kind.goodsIn())
        prefix = m_settings.prefix3;
    return prefix + m_kind.digit;
}

bool StockDocumentStore::documentNumbers(RecordList *rows, QString *error)
{
    // Purchase orders are listed with their state.
    const QString state = m_kind.purchaseOrder()
        ? QStringLiteral(", %1 as po_state ").arg(PurchaseOrderState::captionSql(QStringLiteral("fg_end")))
        : QString();
    // Only numbers whose first five characters equal head() are listed, in key order, so a head of
    // any other length matches nothing.
    SqlStatement statement = forwardOnly(database(), {QStringLiteral(" select inv_no %1 from %2 ").arg(state, m_kind.headerTable),
                                                      QStringLiteral(" where substr(inv_no, 1, 5) =:mPrefix "),
                                                      QStringLiteral(" order by inv_no ")});
    statement.bind(QStringLiteral("mPrefix"), head());
    // The caption expression's own parameters are bound only when it was added to the select.
    if (m_kind.purchaseOrder())
        PurchaseOrderState::BindCaptions(statement);
    if (!statement.exec(error))
        return false;
    *rows = ReadRecords(statement.query());
    if (!statement.readWhole(error))
        return false;
    statement.query().finish();
    return true;
}

bool StockDocumentStore::readHeader(const QString &number, QVariantMap *header, QString *error)
{
    // An unknown number returns true with an empty map, so callers test the map and not only the
    // return value.
    return readRow({QStringLiteral(" select * from %1 ").arg(m_kind.headerTable), QStringLiteral(" where inv_no =:p_inv_no ")},
                   m_kind.headerTable, {{QStringLiteral("p_inv_no"), number}}, header, error);
}

bool StockDocumentStore::readLines(const QString &number, RecordList *rows, QString *error)
{
    // Reuses the prepared grid query and rebinds only the document number; rows come ordered by
    // auto.
    m_lines.bind(QStringLiteral("m_inv_no"), number);
    if (!m_lines.exec(error))
        return false;
    *rows = ReadRecords(m_lines.query());
    if (!m_lines.readWhole(error))
        return false;
    m_lines.query().finish();
    return true;
}

bool StockDocumentStore::readParty(bool byName, const QString &text, QVariantMap *party, QString *error)
{
    // byName chooses the column searched, and the one parameter :m_Cust_No carries either a name
    // or a code.
    return readRow({QStringLiteral(" Select * from %1 ").arg(m_kind.partyTable),
                    byName ? QStringLiteral(" where Cust_Name =:m_Cust_No ") : QStringLiteral(" where Cust_No =:m_Cust_No ")},
                   m_kind.partyTable, {{QStringLiteral("m_Cust_No"), text}}, party, error);
}

bool StockDocumentStore::parties(bool byName, RecordList *rows, QString *error)
{
    return readList({QStringLiteral(" select cust_no, cust_name from %1 ").arg(m_kind.partyTable),
                     byName ? QStringLiteral(" order by cust_name ") : QStringLiteral(" order by cust_no ")},
                    rows, error);
}

bool StockDocumentStore::employees(RecordList *rows, QString *error)
{
    return readList({QStringLiteral("select  sale_no , sale_name from sale"), QStringLiteral(" order by sale_no ")}, rows, error);
}

bool StockDocumentStore::products(bool byName, RecordList *rows, QString *error)
{
    return readList({QStringLiteral(" Select pro_no, pro_name from product "),
                     byName ? QStringLiteral(" order by pro_name ") : QStringLiteral(" order by pro_no ")},
                    rows, error);
}

bool StockDocumentStore::readProduct(bool byName, const QString &text, QVariantMap *product, QString *error)
{
    // A product missing from the register gives an empty map with true returned, as any readRow
    // miss does.
    return readRow({QStringLiteral(" Select * from Product "),
                    byName ? QStringLiteral(" where Pro_Name =:m_Pro_No ") : QStringLiteral(" where Pro_No =:m_Pro_No ")},
                   QStringLiteral("product"), {{QStringLiteral("m_Pro_No"), text}}, product, error);
}

bool StockDocumentStore::projects(bool byName, RecordList *rows, QString *error)
{
    return readList({byName ? QStringLiteral(" select proj_no, proj_name from project order by proj_name ")
                            : QStringLiteral(" select proj_no, proj_name from project order by proj_no ")},
                    rows, error);
}

bool StockDocumentStore::readProject(const QString &code, QVariantMap *project, QString *error)
{
    // At most one row is kept by readRow, so the order by has no effect on the result.
    return readRow({QStringLiteral(" select Proj_no , proj_name from project "),
                    QStringLiteral(" where Proj_no =:m_proj_no order by proj_no ")},
                   QStringLiteral("project"), {{QStringLiteral("m_proj_no"), code}}, project, error);
}

std::optional<double> StockDocumentStore::balance(const QString &productCode, QString *error)
{
    // Passes straight to m_balances, the same helper checkStock reads inside writes.
    return m_balances.balance(productCode, error);
}

std::optional<QString> StockDocumentStore::lastNumber(QString *error)
{
    // The highest well-formed number of the head, found from the top of the key index; a number of
    // the head whose running part is no 6-digit number lies outside the range and is passed over.
    SqlStatement statement = forwardOnly(database(), {QStringLiteral(" select inv_no from %1 ").arg(m_kind.headerTable),
                                                      QStringLiteral(" where inv_no >= :plowest and inv_no <= :phighest "),
                                                      QStringLiteral(" and substr(inv_no, 1, 5) = :head_bill "),
                                                      QStringLiteral(" order by inv_no desc limit 1 ")});
    // Bounding inv_no between head+000000 and head+999999 lets the descending scan stay within the
    // head's key range.
    const QString head = this->head();
    statement.bind(QStringLiteral("plowest"), head + QStringLiteral("000000"))
        .bind(QStringLiteral("phighest"), head + QStringLiteral("999999"))
        .bind(QStringLiteral("head_bill"), head);
    if (!statement.exec(error))
        return std::nullopt;
    QSqlQuery &query = statement.query();
    // No row gives an empty string, not nullopt. nullopt is kept for a failed read, so callers can
    // tell an empty head from an error.
    const QString last = query.next() ? query.value(0).toString() : QStringLiteral("");
    // readWhole is needed only when no row came back, to tell the end of data from a read error.
    if (last.isEmpty() && !statement.readWhole(error))
        return std::nullopt;
    query.finish();
    return last;
}

std::optional<bool> StockDocumentStore::headHasDocuments(QString *error)
{
    const std::optional<QString> last = lastNumber(error);
    if (!last)
        return std::nullopt;
    // nullopt passes the read failure on; true means the head already has at least one numbered
    // document.
    return !last->isEmpty();
}

QVariantMap StockDocumentStore::newHeader() const
{
    QVariantMap header;
    // Every header column starts as 0 or empty text through typed, so bindColumns later finds a
    // value for each; INV_TYPE is the kind's digit as text.
    for (const ColumnDef &column : tableDef(m_kind.headerTable).columns)
        header.insert(column.name, typed(column, QVariant()));
    header.insert(QStringLiteral("INV_TYPE"), QString(m_kind.digit));
    return header;
}

void StockDocumentStore::takeParty(QVariantMap &header, const QVariantMap &party, bool terms)
{
    // Only the party's identity columns are copied, plus the credit and discount terms when terms
    // is set. A column the party row lacks is stored as an invalid QVariant, which bindColumns
    // writes as 0 or empty.
    QStringList columns = {QStringLiteral("CUST_NO"), QStringLiteral("CUST_NAME"), QStringLiteral("CUST_CARD"),
                           QStringLiteral("CUST_BIRTH")};
    if (terms)
        columns += {QStringLiteral("CUST_CRE"), QStringLiteral("CUST_DISC")};
    for (const QString &column : columns)
        header.insert(column, party.value(column));
}

StockWriteResult StockDocumentStore::readTotals(const QString &number, double *total, QVariantMap *stored)
{
    QString error;
    const auto totalsOf = [](const QSqlQuery &query, int first) {
        return QVariantMap{{QStringLiteral("TOTAL"), query.value(first)}, {QStringLiteral("DISCOUNT"), query.value(first + 1)},
                           {QStringLiteral("TAX"), query.value(first + 2)}, {QStringLiteral("SUM_TOTAL"), query.value(first + 3)}};
    };
    // On a server the totals, the row lock and the server time come in one statement. Otherwise
    // the lines' total is read alone, and the stored totals are read only when the trail is on,
    // since they serve only as its before-values.
    if (EngineOf(m_db) == EngineKind::Server) {
        m_lockedTotals.bind(QStringLiteral("m_inv_no"), number);
        if (!m_lockedTotals.exec(&error))
            return FailedWrite(error);
        QSqlQuery &query = m_lockedTotals.query();
        const bool found = query.next();
        if (found) {
            *total = query.value(0).toDouble();
            *stored = totalsOf(query, 1);
            // The server time read with the lock is handed to the trail, so no separate query is
            // needed for it.
            m_audit.setServerTime(query.value(5).toString());
        }
        // A missing row is confirmed with readWhole, so a read error is not mistaken for a deleted
        // document.
        const bool whole = found || m_lockedTotals.readWhole(&error);
        query.finish();
        if (!whole)
            return FailedWrite(error);
        if (!found)
            return result(Status::Missing, QStringLiteral("the document %1 is no longer there").arg(number));
        return result(Status::Done);
    }
    m_linesTotal.bind(QStringLiteral("m_inv_no"), number);
    bool ok = false;
    *total = QueryScalar(m_linesTotal, &error, &ok).toDouble();
    m_linesTotal.query().finish();
    if (!ok)
        return FailedWrite(error);
    // When the trail is off, *stored stays empty on this path.
    if (m_audit.enabled()) {
        m_storedTotals.bind(QStringLiteral("pinv_no"), number);
        if (!m_storedTotals.exec(&error))
            return FailedWrite(error);
        if (m_storedTotals.query().next())
            *stored = totalsOf(m_storedTotals.query(), 0);
        const bool whole = m_storedTotals.readWhole(&error);
        m_storedTotals.query().finish();
        if (!whole)
            return FailedWrite(error);
    }
    return result(Status::Done);
}

StockWriteResult StockDocumentStore::writeTotals(const QString &number)
{
    double total = 0;
    QVariantMap storedTotals; // the totals as they were, for the trail
    const StockWriteResult read = readTotals(number, &total, &storedTotals);
    if (!read.done())
        return read;
    QString error;
    // No discount and no VAT are computed for these kinds: the grand total is the total.
    m_audit.addChange(AuditAction::Update, m_kind.headerTable, number, storedTotals,
                      {{QStringLiteral("TOTAL"), total}, {QStringLiteral("DISCOUNT"), 0.0}, {QStringLiteral("TAX"), 0.0},
                       {QStringLiteral("SUM_TOTAL"), total}},
                      number);
    // On a server whose recorder remembers the trail's head, the write's trail rows go with the update.
    const bool carrying = m_audit.canCarry();
    SqlStatement &update = carrying ? m_updateTotalsCarrying : m_updateTotals;
    update.bind(QStringLiteral("ptotal"), total)
        .bind(QStringLiteral("pdiscount"), 0.0)
        .bind(QStringLiteral("ptax"), 0.0)
        .bind(QStringLiteral("psum_total"), total)
        .bind(QStringLiteral("pinv_no"), number);
    if (carrying)
        m_audit.bindCarried(update);
    if (!update.exec(&error))
        return FailedWrite(error);
    bool updated = false;
    if (carrying) {
        QSqlQuery &query = update.query();
        const bool returned = query.next();
        // Exactly one updated header means the document is still there. The second count, the
        // trail rows inserted, goes to m_audit.carried, and a false from it fails the write.
        updated = returned && query.value(0).toInt() == 1;
        const qint64 written = returned ? query.value(1).toLongLong() : 0;
        const bool whole = returned || update.readWhole(&error);
        query.finish();
        if (!whole || !m_audit.carried(written, &error))
            return FailedWrite(error);
    } else {
        // Without carrying, the plain update's affected-row count decides whether the header still
        // exists.
        updated = update.query().numRowsAffected() == 1;
    }
    if (!updated)
        return result(Status::Missing, QStringLiteral("the document %1 is no longer there").arg(number));
    // Only goods-in documents move an order's state, and only after the header's totals are in
    // place.
    if (m_kind.goodsIn() && !refreshOrderState(number, &error))
        return FailedWrite(error);
    StockWriteResult done = result(Status::Done);
    done.number = number;
    return done;
}

bool StockDocumentStore::refreshOrderState(const QString &goodsInNumber, QString *error)
{
    // The order the goods-in document was received against is received once no product of it has
    // more ordered than the goods-in documents against it hold, and open again otherwise (a line
    // lowered or removed); a closed order stays closed.
    SqlStatement refresh(
        database(),
        {QStringLiteral(" update Tmpord set fg_end = case when %1 then :open else :received end ")
             .arg(PurchaseOrderState::outstandingSql(QStringLiteral("Tmpord.inv_no"))),
         QStringLiteral(" where inv_no = (select ret_no from order0 where inv_no =:goods_in) "),
         QStringLiteral(" and coalesce(fg_end, :none) <> :closed ")});
    // The same 1e-9 margin the stock check uses is bound as tolerance, next to the state values.
    refresh.bind(QStringLiteral("tolerance"), kQuantityTolerance)
        .bind(QStringLiteral("open"), PurchaseOrderState::open())
        .bind(QStringLiteral("received"), PurchaseOrderState::received())
        .bind(QStringLiteral("goods_in"), goodsInNumber)
        .bind(QStringLiteral("none"), QStringLiteral(""))
        .bind(QStringLiteral("closed"), PurchaseOrderState::closed());
    return refresh.exec(error);
}

StockWriteResult StockDocumentStore::nextNumber(const QString &last, const QString &firstNumber) const
{
    // With no document yet under the head, the caller's firstNumber must pass CheckFirstNumber and
    // is appended to the head. Otherwise NextDocumentNumber steps on from the last number, and its
    // nullopt means the head's range is used up.
    if (last.isEmpty()) {
        if (!CheckFirstNumber(firstNumber).valid)
            return result(Status::NeedsFirstNumber, QStringLiteral("the head %1 has no document yet").arg(head()));
        StockWriteResult first = result(Status::Done);
        first.number = head() + firstNumber;
        return first;
    }
    const std::optional<QString> next = NextDocumentNumber(last);
    if (!next)
        return result(Status::NumbersUsedUp, QStringLiteral("the numbers of %1 are used up").arg(head()));
    StockWriteResult numbered = result(Status::Done);
    numbered.number = *next;
    return numbered;
}

StockWriteResult StockDocumentStore::numberAndInsert(QVariantMap header, const QString &firstNumber)
{
    QString error;
    // Taken before the last number is read: the next writer of this head reads this one's number.
    if (!m_locks.numbering(head(), &error))
        return FailedWrite(error);
    const std::optional<QString> last = lastNumber(&error);
    if (!last)
        return FailedWrite(error);
    const StockWriteResult numbered = nextNumber(*last, firstNumber);
    if (!numbered.done())
        return numbered;
    const QString number = numbered.number;
    // Inside writeDocument the lines still carry the provisional number at this point, so this
    // total counts only lines already filed under the new number; writeTotals later sets the final
    // figures.
    m_linesTotal.bind(QStringLiteral("m_inv_no"), number);
    bool ok = false;
    const double total = QueryScalar(m_linesTotal, &error, &ok).toDouble();
    m_linesTotal.query().finish();
    if (!ok)
        return FailedWrite(error);
    // P_BILL and FG_BILL are reset, and the totals are set from the lines with no discount or tax,
    // whatever the caller's header held.
    header.insert(QStringLiteral("INV_NO"), number);
    header.insert(QStringLiteral("P_BILL"), QStringLiteral(""));
    header.insert(QStringLiteral("FG_BILL"), 0);
    header.insert(QStringLiteral("TOTAL"), total);
    header.insert(QStringLiteral("SUM_TOTAL"), total);
    header.insert(QStringLiteral("DISCOUNT"), 0.0);
    header.insert(QStringLiteral("TAX"), 0.0);
    SqlStatement insert(database(), headerInsertLines(m_kind.headerTable));
    bindColumns(insert, tableDef(m_kind.headerTable), header);
    if (!insert.exec(&error))
        return FailedWrite(error);
    // Recorded only after the insert ran, with no before-values.
    m_audit.addChange(AuditAction::Insert, m_kind.headerTable, number, {}, header, number);
    StockWriteResult done = result(Status::Done);
    done.number = number;
    return done;
}

StockWriteResult StockDocumentStore::underWriteLock(const std::function<StockWriteResult()> &write)
{
    QString error;
    // Drops trail changes left by an earlier call, so only this write's changes reach the flush.
    m_audit.discard();
    Transaction transaction(database());
    if (!transaction.begin(Transaction::Mode::Concurrent, &error))
        return FailedWrite(error);
    const StockWriteResult written = write();
    // A write that did not finish returns without a commit, and its recorded changes are dropped.
    if (!written.done()) {
        m_audit.discard();
        return written;
    }
    // The trail is flushed before the commit, so its rows belong to the same transaction; a
    // failure of either is reported as Failed.
    if (!m_audit.flush(&error) || !transaction.commit(&error))
        return FailedWrite(error);
    return written;
}

bool StockDocumentStore::lockDocument(const QString &number, const QString &newOrder, QString *error)
{
    if (!m_locks.documents({number}, error))
        return false;
    // Only goods-in documents name an order, so other kinds need no further lock.
    if (!m_kind.goodsIn())
        return true;
    // Read under the document's lock: no other write changes it until this one ends.
    SqlStatement order = forwardOnly(database(), {QStringLiteral(" select ret_no from %1 ").arg(m_kind.headerTable),
                                                  QStringLiteral(" where inv_no =:m_inv_no ")});
    order.bind(QStringLiteral("m_inv_no"), number);
    bool ok = false;
    const QString named = QueryScalar(order, error, &ok).toString();
    order.query().finish();
    // Locks the order named now and newOrder together. If the read of ret_no failed, ok is false
    // and no order lock is attempted.
    return ok && m_locks.documents({named, newOrder}, error);
}

bool StockDocumentStore::lockProducts(const QList<LineEntry> &lines, const QVariantMap &stored, QString *error)
{
    // Purchase-order lines add nothing to the totals and are never checked against a balance.
    if (m_kind.purchaseOrder())
        return true;
    QStringList codes;
    codes.reserve(lines.size() + 1);
    // A line whose product map is empty is a correction of a product no longer in the register, so
    // its code comes from the stored line.
    for (const LineEntry &line : lines)
        codes.append((line.product.isEmpty() ? stored : line.product).value(QStringLiteral("PRO_NO")).toString());
    // The stored line's own product is locked too, since a correction that moves to another
    // product changes both products' totals.
    if (!stored.isEmpty())
        codes.append(stored.value(QStringLiteral("PRO_NO")).toString());
    return m_locks.products(codes, error);
}

StockWriteResult StockDocumentStore::insertHeader(const QVariantMap &header, const QString &firstNumber)
{
    // Only the header is written; its totals come from whatever lines are already filed under the
    // new number.
    return underWriteLock([&] { return numberAndInsert(header, firstNumber); });
}

StockWriteResult StockDocumentStore::updateHeader(const QVariantMap &header)
{
    const QString number = header.value(QStringLiteral("INV_NO")).toString();
    return underWriteLock([&]() -> StockWriteResult {
        QString error;
        // Goods-in headers also lock the order currently named and the RET_NO the update will
        // write.
        if (!lockDocument(number, header.value(QStringLiteral("RET_NO")).toString(), &error))
            return FailedWrite(error);
        QVariantMap values = header;
        values.insert(QStringLiteral("P_BILL"), QStringLiteral(""));
        values.insert(QStringLiteral("FG_BILL"), 0);
        QVariantMap stored;
        // The header as stored before the update, kept as the trail's before-values.
        if (!readHeader(number, &stored, &error))
            return FailedWrite(error);
        SqlStatement update(database(), headerUpdateLines(m_kind.headerTable));
        bindColumns(update, tableDef(m_kind.headerTable), values);
        if (!update.exec(&error))
            return FailedWrite(error);
        // A header that vanished after its lock was taken updates no row and is reported as
        // Missing.
        if (update.query().numRowsAffected() != 1)
            return result(Status::Missing, QStringLiteral("the document %1 is no longer there").arg(number));
        // The columns the update writes, as it wrote them.
        QVariantMap written;
        for (const ColumnDef &column : tableDef(m_kind.headerTable).columns)
            written.insert(column.name, typed(column, values.value(column.name)));
        m_audit.addChange(AuditAction::Update, m_kind.headerTable, number, stored, written, number);
        // The totals follow the lines as they are now.
        return writeTotals(number);
    });
}

StockWriteResult StockDocumentStore::deleteDocument(const QString &number)
{
    return underWriteLock([&]() -> StockWriteResult {
        QString error;
        // Tested under the document's lock: no other copy adds a line between the test and the delete.
        if (!m_locks.documents({number}, &error))
            return FailedWrite(error);
        SqlStatement count = forwardOnly(database(), {QStringLiteral(" select count(*) from %1 ").arg(m_kind.lineTable),
                                                      QStringLiteral(" where inv_no =:m_inv_no ")});
        count.bind(QStringLiteral("m_inv_no"), number);
        bool ok = false;
        const int lines = QueryScalar(count, &error, &ok).toInt();
        count.query().finish();
        if (!ok)
            return FailedWrite(error);
        // A document with lines is refused, for example "the document X still has 3 lines"; lines
        // are removed one at a time through deleteLine, which takes each one out of its product's
        // totals.
        if (lines > 0)
            return result(Status::HasLines, QStringLiteral("the document %1 still has %2 lines").arg(number).arg(lines));
        QVariantMap stored;
        if (!readHeader(number, &stored, &error))
            return FailedWrite(error);
        SqlStatement remove(database(), {QStringLiteral(" delete from %1 ").arg(m_kind.headerTable),
                                         QStringLiteral(" where inv_no =:d_inv_no ")});
        remove.bind(QStringLiteral("d_inv_no"), number);
        if (!remove.exec(&error))
            return FailedWrite(error);
        // Zero rows deleted is reported as Missing, not as a failure.
        if (remove.query().numRowsAffected() != 1)
            return result(Status::Missing, QStringLiteral("the document %1 is no longer there").arg(number));
        m_audit.addChange(AuditAction::Delete, m_kind.headerTable, number, stored, {}, number);
        StockWriteResult done = result(Status::Done);
        done.number = number;
        return done;
    });
}

QVariantMap StockDocumentStore::lineValues(const QString &number, const LineEntry &line) const
{
    // A line with a key is a correction: price, discount, billing, warning-date, earn and (outside
    // goods-out) status columns keep their stored values from line.stored, while new lines get the
    // defaults passed to kept.
    const bool correcting = line.autoKey != 0;
    const auto kept = [&](const char *column, const QVariant &fresh) {
        return correcting ? line.stored.value(QString::fromLatin1(column)) : fresh;
    };
    // A corrected line whose product left the register keeps what it has.
    const QVariantMap &product = line.product.isEmpty() ? line.stored : line.product;
    QVariantMap values;
    values.insert(QStringLiteral("INV_NO"), number);
    values.insert(QStringLiteral("PRO_NO"), product.value(QStringLiteral("PRO_NO")));
    values.insert(QStringLiteral("PRO_NAME"), product.value(QStringLiteral("PRO_NAME")));
    values.insert(QStringLiteral("PRO_GROUP"), line.group);
    values.insert(QStringLiteral("PRO_UNIT"), line.unit);
    values.insert(QStringLiteral("ATTRIB"), line.detail1);
    values.insert(QStringLiteral("ATTRIB2"), line.detail2);
    values.insert(QStringLiteral("PRO_QTY"), line.quantity);
    values.insert(QStringLiteral("FOR_PROJ"), line.project);
    values.insert(QStringLiteral("UNIT_PRICE"), kept("UNIT_PRICE", line.unitPrice));
    // PRICE for a new line is unit price times quantity (2.5 x 4 gives 10.0). TOTAL copies PRICE,
    // so a correction keeps the stored figure even when its quantity changes.
    values.insert(QStringLiteral("PRICE"), kept("PRICE", line.unitPrice * line.quantity));
    for (const char *column : {"DISCOUNT", "S_PRICE", "FG_BILL"})
        values.insert(QString::fromLatin1(column), kept(column, 0));
    for (const char *column : {"WARN_DATE", "P_BILL"})
        values.insert(QString::fromLatin1(column), kept(column, QStringLiteral("")));
    values.insert(QStringLiteral("EARN"), kept("EARN", 1));
    // Goods-out lines always take the settings' VAT type, whether new or corrected.
    values.insert(QStringLiteral("V_STATUS"), m_kind.goodsOut() ? QVariant(m_settings.typeVat) : kept("V_STATUS", QStringLiteral("")));
    // Stock-counted lines take the product's tax rate, and any other line gets 7.0.
    values.insert(QStringLiteral("TAX_RATE"), IsStockCounted(line.stockFlag) ? product.value(QStringLiteral("TAX_RATE")).toDouble() : 7.0);
    values.insert(QStringLiteral("TAX"), 0);
    values.insert(QStringLiteral("TOTAL"), values.value(QStringLiteral("PRICE")));
    values.insert(QStringLiteral("CUT_STOCK"), line.stockFlag);
    // STK_POST comes from the kind, and shareOf later reads it back with PRO_QTY.
    values.insert(QStringLiteral("STK_POST"), m_kind.stockPost);
    return values;
}

bool StockDocumentStore::readLine(const QString &number, qint64 autoKey, QVariantMap *stored, QString *error)
{
    // *stored is cleared before the read, so an absent line leaves it empty with true returned;
    // writeLine and deleteLine turn that into Missing.
    m_storedLine.bind(QStringLiteral("pauto"), autoKey).bind(QStringLiteral("m_inv_no"), number);
    if (!m_storedLine.exec(error))
        return false;
    QSqlQuery &query = m_storedLine.query();
    stored->clear();
    if (query.next())
        *stored = rowOf(query, tableDef(m_kind.lineTable));
    else if (!m_storedLine.readWhole(error))
        return false;
    query.finish();
    return true;
}

bool StockDocumentStore::checkReadsBalance(const LineEntry &line) const
{
    // Purchase orders never read a balance. A new goods-in line of positive quantity cannot make a
    // balance negative, so it skips the read, while a corrected goods-in line or a new one of 0 or
    // less is checked.
    if (m_kind.purchaseOrder())
        return false;
    // A new goods-in line of a positive quantity only raises its product's balance.
    return !(m_kind.goodsIn() && line.autoKey == 0 && line.quantity > 0);
}

StockWriteResult StockDocumentStore::checkStock(const LineEntry &line, const QVariantMap &stored)
{
    if (!checkReadsBalance(line))
        return result(Status::Done);
    const auto refuse = [](const QString &product, double balance, double remaining) {
        StockWriteResult r = result(Status::NotEnoughStock);
        r.product = product;
        r.balance = balance;
        r.remaining = remaining;
        return r;
    };
    QString error;
    // As in lockProducts, a correction whose product map is empty keeps the stored product's code.
    const QString code = (line.product.isEmpty() ? stored : line.product).value(QStringLiteral("PRO_NO")).toString();
    const QString storedCode = stored.value(QStringLiteral("PRO_NO")).toString();
    const double storedQuantity = stored.value(QStringLiteral("PRO_QTY")).toDouble();
    // The stored line counts back only for its own product.
    const bool sameProduct = !stored.isEmpty() && storedCode == code;
    // Only stock-counted lines are held against their product's balance.
    if (IsStockCounted(line.stockFlag)) {
        const std::optional<double> balance = m_balances.balance(code, &error);
        if (!balance)
            return FailedWrite(error);
        // The stored quantity is handed back only when the product stays the same, and
        // RemainingQuantity combines it with the balance and the new quantity for this kind.
        const double remaining =
            RemainingQuantity(m_kind, *balance, sameProduct ? storedQuantity : 0, line.quantity);
        // The margin lets float noise pass: a remaining of -5.6e-17 is accepted, while -0.001 is
        // refused with product, balance and remaining filled in.
        if (remaining < -kQuantityTolerance)
            return refuse(code, *balance, remaining);
    }
    // A goods-in line moved to another product takes its quantity away from the product it had.
    if (!stored.isEmpty() && !sameProduct && m_kind.goodsIn()
        && IsStockCounted(stored.value(QStringLiteral("CUT_STOCK")).toString())) {
        // The old product must still cover the stored quantity with nothing new added to it.
        const std::optional<double> balance = m_balances.balance(storedCode, &error);
        if (!balance)
            return FailedWrite(error);
        const double remaining = RemainingQuantity(m_kind, *balance, storedQuantity, 0);
        if (remaining < -kQuantityTolerance)
            return refuse(storedCode, *balance, remaining);
    }
    return result(Status::Done);
}

StockWriteResult StockDocumentStore::writeLine(const QString &number, const LineEntry &line)
{
    QString error;
    QVariantMap stored;
    // Read again even when the caller already read it, so the check and the kept columns use the
    // row as it stands under the locks.
    if (line.autoKey != 0) {
        if (!readLine(number, line.autoKey, &stored, &error))
            return FailedWrite(error);
        if (stored.isEmpty())
            return result(Status::Missing, QStringLiteral("the line %1 of %2 is no longer there").arg(line.autoKey).arg(number));
    }
    // The stock is checked under the write lock, on the balance as it is now.
    StockWriteResult checked = checkStock(line, stored);
    if (!checked.done())
        return checked;
    LineEntry entry = line;
    if (line.autoKey != 0)
        entry.stored = stored; // the kept columns as stored now
    SqlStatement &statement = line.autoKey != 0 ? m_updateLine : m_insertLine;
    bindColumns(statement, tableDef(m_kind.lineTable), lineValues(number, entry));
    // Bound after bindColumns, so any :pauto that bindColumns set from the values (which carry no
    // key) is replaced by the line's key.
    if (line.autoKey != 0)
        statement.bind(QStringLiteral("pauto"), line.autoKey);
    if (!statement.exec(&error))
        return FailedWrite(error);
    qint64 key = line.autoKey;
    if (key == 0) {
        // The new line's key, as the insert returned it.
        if (!statement.query().next()) {
            statement.query().finish();
            // An insert that returned no row fails the write, since the trail names the line by
            // its key.
            return FailedWrite(QStringLiteral("the new line of %1 returned no key").arg(number));
        }
        key = statement.query().value(0).toLongLong();
        statement.query().finish();
    }
    // The product totals follow in the same transaction: the stored line's share leaves its
    // product, the line as written now adds its own.
    if (!stored.isEmpty() && !takeFromTotals(stored, &error))
        return FailedWrite(error);
    // Built again from entry and equal to what was bound, for the totals and the trail.
    const QVariantMap written = lineValues(number, entry);
    // The stored share was removed just above, so for an unchanged product the totals end up moved
    // by the new share less the old one.
    if (!m_totals.add(written.value(QStringLiteral("PRO_NO")).toString(), shareOf(written), &error))
        return FailedWrite(error);
    QVariantMap typedValues;
    // Only values of defined line columns go into the trail, typed as the statement bound them.
    for (const ColumnDef &column : tableDef(m_kind.lineTable).columns) {
        if (written.contains(column.name))
            typedValues.insert(column.name, typed(column, written.value(column.name)));
    }
    // Named by the line's key as text, with the document number and product code alongside.
    m_audit.addChange(line.autoKey != 0 ? AuditAction::Update : AuditAction::Insert, m_kind.lineTable,
                      QString::number(key), stored, typedValues, number, written.value(QStringLiteral("PRO_NO")).toString());
    StockWriteResult done = result(Status::Done);
    done.number = number;
    return done;
}

LineShare StockDocumentStore::shareOf(const QVariantMap &line) const
{
    // The split into in and out quantities is ShareOfLine's, from the line table, STK_POST and
    // quantity.
    return ShareOfLine(m_kind.lineTable, line.value(QStringLiteral("STK_POST")).toDouble(),
                       line.value(QStringLiteral("PRO_QTY")).toDouble());
}

bool StockDocumentStore::takeFromTotals(const QVariantMap &stored, QString *error)
{
    const LineShare share = shareOf(stored);
    // Adds the negated in and out of the stored line, taking back the share that writing it had
    // added.
    return m_totals.add(stored.value(QStringLiteral("PRO_NO")).toString(), {-share.in, -share.out}, error);
}

StockWriteResult StockDocumentStore::saveLine(const QString &number, const LineEntry &line)
{
    return underWriteLock([&]() -> StockWriteResult {
        QString error;
        QVariantMap stored;
        // The stored line is read before the product locks so that its product is locked as well;
        // writeLine reads it again under those locks. No new order is passed, so only the
        // currently named order is locked.
        if (!lockDocument(number, {}, &error) || (line.autoKey != 0 && !readLine(number, line.autoKey, &stored, &error))
            || !lockProducts({line}, stored, &error))
            return FailedWrite(error);
        const StockWriteResult written = writeLine(number, line);
        if (!written.done())
            return written;
        return writeTotals(number);
    });
}

StockWriteResult StockDocumentStore::deleteLine(const QString &number, qint64 autoKey)
{
    return underWriteLock([&]() -> StockWriteResult {
        QString error;
        QVariantMap stored;
        // readLine matches both key and document, so a key of another document is Missing here.
        if (!lockDocument(number, {}, &error) || !readLine(number, autoKey, &stored, &error))
            return FailedWrite(error);
        if (stored.isEmpty())
            return result(Status::Missing, QStringLiteral("the line %1 of %2 is no longer there").arg(autoKey).arg(number));
        if (!lockProducts({}, stored, &error))
            return FailedWrite(error);
        // Removing a received quantity is correcting it to 0: the product must still have it.
        LineEntry removal;
        removal.autoKey = autoKey;
        removal.stockFlag = stored.value(QStringLiteral("CUT_STOCK")).toString();
        removal.quantity = 0;
        // Only goods-in removals are checked against the balance; other kinds delete without a
        // check.
        if (m_kind.goodsIn()) {
            const StockWriteResult checked = checkStock(removal, stored);
            if (!checked.done())
                return checked;
        }
        // The delete goes by key alone, because the read above already tied that key to this
        // document under its lock.
        SqlStatement remove(database(), {QStringLiteral(" delete from %1 ").arg(m_kind.lineTable),
                                         QStringLiteral(" where auto =:q_inv_id ")});
        remove.bind(QStringLiteral("q_inv_id"), autoKey);
        // The line's share leaves its product's totals in the same transaction as the delete.
        if (!remove.exec(&error) || !takeFromTotals(stored, &error))
            return FailedWrite(error);
        m_audit.addChange(AuditAction::Delete, m_kind.lineTable, QString::number(autoKey), stored, {}, number,
                          stored.value(QStringLiteral("PRO_NO")).toString());
        return writeTotals(number);
    });
}

StockWriteResult StockDocumentStore::postDocument(const QVariantMap &header, const QList<LineEntry> &lines,
                                                  const QString &firstNumber)
{
    // Header and lines are written together in one transaction, with the trail flushed before it
    // commits.
    return underWriteLock([&] { return writeDocument(header, lines, firstNumber); });
}

StockWriteResult StockDocumentStore::writeDocument(const QVariantMap &header, const QList<LineEntry> &lines,
                                                   const QString &firstNumber)
{
    QString error;
    // A head without numbers left, or without a first number, refuses the document before a line is
    // looked at; the number itself is settled at the end, under the head's lock.
    const std::optional<QString> last = lastNumber(&error);
    if (!last)
        return FailedWrite(error);
    const StockWriteResult numberable = nextNumber(*last, firstNumber);
    if (!numberable.done())
        return numberable;
    // The order a goods-in document names and the products of its lines, before their figures are read.
    if ((m_kind.goodsIn() && !m_locks.documents({header.value(QStringLiteral("RET_NO")).toString()}, &error))
        || !lockProducts(lines, {}, &error))
        return FailedWrite(error);
    // The lines go in under a number of this transaction's own, which no other connection sees, and
    // take the document's number once it is issued: the head's numbers stay locked only for the
    // moment between issuing the number and the commit, so tills do not queue for each other's lines.
    const QString provisional = provisionalNumber();
    // Lines are written in turn, and the first failure stops the loop; its index goes into
    // written.line and the number is cleared, since none was issued.
    for (int i = 0; i < lines.size(); ++i) {
        StockWriteResult written = writeLine(provisional, lines.at(i));
        if (!written.done()) {
            written.line = i;
            written.number.clear();
            m_audit.discard();
            return written;
        }
    }
    // numberAndInsert takes the head's lock and reads the last number again, so the number issued
    // can differ from the one checked at the start.
    const StockWriteResult inserted = numberAndInsert(header, firstNumber);
    if (!inserted.done()) {
        m_audit.discard();
        return inserted;
    }
    // The trail names the lines by the document's number, after its header.
    m_audit.renameDocument(provisional, inserted.number);
    // With no lines there is nothing to renumber.
    if (!lines.isEmpty()) {
        m_renumberLines.bind(QStringLiteral("pinv_no"), inserted.number).bind(QStringLiteral("pprovisional"), provisional);
        if (!m_renumberLines.exec(&error))
            return FailedWrite(error);
        // Every line written under the provisional number must move, and any other count fails the
        // write.
        if (m_renumberLines.query().numRowsAffected() != lines.size())
            return FailedWrite(QStringLiteral("%1 of the %2 lines of %3 were written")
                                   .arg(m_renumberLines.query().numRowsAffected())
                                   .arg(lines.size())
                                   .arg(inserted.number));
    }
    // The header's totals are recomputed only after the renumbering, so they count the document's
    // lines.
    StockWriteResult totals = writeTotals(inserted.number);
    if (!totals.done()) {
        m_audit.discard();
        return totals;
    }
    // In a caller's transaction the trail rows go now; under postDocument nothing is left to flush.
    if (!m_audit.flush(&error))
        return FailedWrite(error);
    return totals;
}

// bounded(36) gives 0 to 35, indexing the 36 characters before the terminating NUL. The result is
// "~" plus ten characters, one of 36^10 (about 3.7e15) possible names.
QString StockDocumentStore::provisionalNumber()
{
    // No document number begins with "~"; ten random characters keep two connections' apart.
    static const char kCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString number = QStringLiteral("~");
    for (int i = 0; i < 10; ++i)
        number.append(QLatin1Char(kCharacters[QRandomGenerator::global()->bounded(36)]));
    return number;
}
