/*
 * Reads the product search and the register listings from the database and turns them into rows,
 * CSV bytes and address lines. The product search builds one statement from the search kind, the
 * sort and the detail, and takes each product's stock on hand from a left join on stktotal where
 * the code matches exactly. Products the join misses are filled in afterwards from a
 * PostedSumsLookup, either the caller's or one loaded here. The register listing selects a table
 * chosen by ColumnsOf and maps its own column names to CODE, NAME and ADDRESS_LINE.
 */
#include "reports/register_listings.h"

#include "common/atomic_file.h"
#include "common/number_format.h"
#include "common/win874.h"
#include "db/direct_read.h"
#include "db/sql_statement.h"
#include "report/query_rows.h"
#include "report/report_data.h"
#include "reports/report_queries.h"

namespace {

// The column that the LIKE test applies to, and whether the text is wrapped in "%".
struct SearchStatement
{
    const char *column;
    bool part; // the text is looked for anywhere: "%" + text + "%"
};

// Group and All share the fallback. All's column is never used, because ReadProducts adds no where
// clause for All.
SearchStatement StatementOf(ProductSearch search)
{
    switch (search) {
    case ProductSearch::Name:
        return {"p.pro_name", false};
    case ProductSearch::NamePart:
        return {"p.pro_name", true};
    case ProductSearch::Code:
        return {"p.pro_no", false};
    case ProductSearch::CodePart:
        return {"p.pro_no", true};
    case ProductSearch::Group:
    case ProductSearch::All:
        break;
    }
    return {"p.pro_group", true};
}

// Per register: the whole select statement, the row's code and name columns, the prefix of its
// address columns, and whether the address line includes the fax.
struct RegisterColumns
{
    const char *statement;
    const char *code;
    const char *name;
    const char *prefix; // of the address columns: CUST_ or SALE_
    bool fax;
};

// Employees, and any value outside the enum, read Sale with SALE_ columns and no fax. The other
// two registers differ only in their table.
RegisterColumns ColumnsOf(RegisterListing listing)
{
    switch (listing) {
    case RegisterListing::Suppliers:
        return {" select * from Supply order by Cust_Name, Cust_No ", "CUST_NO", "CUST_NAME", "CUST_", true};
    case RegisterListing::Requisitioners:
        return {" select * from Customer order by Cust_Name, Cust_No ", "CUST_NO", "CUST_NAME", "CUST_", true};
    case RegisterListing::Employees:
        break;
    }
    return {" select * from Sale order by sale_Name, Sale_No ", "SALE_NO", "SALE_NAME", "SALE_", false};
}

} // namespace

// All falls through to the return after the switch.
QString ProductSearchPrompt(ProductSearch search)
{
    switch (search) {
    case ProductSearch::Name:
        return QStringLiteral("ชื่อสินค้า ที่ต้องการค้นหา");
    case ProductSearch::NamePart:
        return QStringLiteral("ส่วนหนึ่งของชื่อสินค้า ที่ต้องการค้นหา");
    case ProductSearch::Code:
        return QStringLiteral("รหัสสินค้า ที่ต้องการค้นหา");
    case ProductSearch::CodePart:
        return QStringLiteral("ส่วนหนึ่งของรหัสสินค้า ที่ต้องการค้นหา");
    case ProductSearch::Group:
        return QStringLiteral("กลุ่มสินค้า ที่ต้องการค้นหา");
    case ProductSearch::All:
        break;
    }
    return QStringLiteral("สินค้าทั้งหมด");
}

const RowColumns<ProductListRow> &ProductListColumns(ProductListDetail detail)
{
    // These are function-local statics, built on the first call and returned by reference, so a
    // caller may keep the reference. onHand is wrapped in a QVariant because it is a plain double.
    static const RowColumns<ProductListRow> listed = {
        {QStringLiteral("PRO_NO"), [](const ProductListRow &row) { return row.code; }},
        {QStringLiteral("PRO_NAME"), [](const ProductListRow &row) { return row.name; }},
        {QStringLiteral("PRO_GROUP"), [](const ProductListRow &row) { return row.group; }},
        {QStringLiteral("PRO_UNIT"), [](const ProductListRow &row) { return row.unit; }},
        {QStringLiteral("PRO_TOTAL"), [](const ProductListRow &row) { return row.total; }},
        {QStringLiteral("M_PRO_TOTAL"), [](const ProductListRow &row) { return QVariant(row.onHand); }},
    };
    // The full set is the listed set followed by the four extra columns, so both sets start with
    // the same six columns in the same order.
    static const RowColumns<ProductListRow> full = listed + RowColumns<ProductListRow>{
        {QStringLiteral("PRO_BPRICE"), [](const ProductListRow &row) { return row.buyPrice; }},
        {QStringLiteral("PRO_SPRICE"), [](const ProductListRow &row) { return row.salePrice; }},
        {QStringLiteral("LAST_BUY"), [](const ProductListRow &row) { return row.lastBuy; }},
        {QStringLiteral("LAST_SALE"), [](const ProductListRow &row) { return row.lastSale; }},
    };
    return detail == ProductListDetail::Full ? full : listed;
}

namespace {

// sums looks up the products without a totals row of their own; without it, every total is read
// for them once the rows are read, and only when there is such a product.
bool ReadProducts(QSqlDatabase db, const PostedSumsLookup *sums, ProductSearch search, const QString &text,
                  ProductSort sort, ProductListDetail detail, QList<ProductListRow> *rows, QString *error)
{
    // Cleared first, so every failure return leaves no partial rows, and rows are appended to an
    // empty list.
    rows->clear();
    // Each product with its own totals row joined (the codes as they are) and its stock on hand
    // summed by the engine; null where no totals row carries the code as it is, and only such a
    // product looks for a code that differs from it in case. What the window lists is in one
    // index in name order, so that the listing by name reads the index alone.
    const bool full = detail == ProductListDetail::Full;
    // Column 5 is the stock on hand. For example, pro_total 10, qty_in 5 and qty_out 3 give 12,
    // and a missing total counts as 0 through coalesce. It is null only when the join found no
    // stktotal row, which marks the product for the lookup below.
    QStringList lines = {QStringLiteral(" select p.pro_no, p.pro_name, p.pro_group, p.pro_unit, p.pro_total, "
                                        "case when t.pro_no is null then null "
                                        "else coalesce(p.pro_total,0) + coalesce(t.qty_in,0) - coalesce(t.qty_out,0) end ")};
    // Only the full detail adds columns 6 to 9, which are read back below under the same
    // condition.
    if (full)
        lines.append(QStringLiteral(" , p.pro_bprice, p.pro_sprice, p.last_buy, p.last_sale "));
    lines.append(QStringLiteral(" from Product p left join stktotal t on t.pro_no = p.pro_no "));
    // Every product is every product: no pattern stands for "all".
    const SearchStatement s = StatementOf(search);
    if (search != ProductSearch::All) {
        // upper() on both sides: the engines agree on Latin letters in either case.
        lines.append(QStringLiteral(" where upper(%1) like upper(cast(:mspr_no as varchar(250))) ").arg(QLatin1String(s.column)));
    }
    lines.append(sort == ProductSort::Name ? QStringLiteral(" order by p.Pro_Name, p.Pro_No ")
                                           : QStringLiteral(" order by p.Pro_No "));
    DirectRead query(db, lines);
    if (search != ProductSearch::All)
        query.bind(QStringLiteral("mspr_no"), s.part ? u'%' + text + u'%' : text);
    if (!query.exec(error))
        return false;
    // These are indices, not references: emplaceBack may reallocate the list, but an index stays
    // valid.
    QList<qsizetype> unmatched; // rows of products without a totals row of their own
    while (query.next()) {
        ProductListRow &row = rows->emplaceBack();
        row.code = query.value(0);
        row.name = query.value(1);
        row.group = query.value(2);
        row.unit = query.value(3);
        row.total = query.value(4);
        // The row keeps onHand 0 until the lookup below sets it.
        if (query.isNull(5))
            unmatched.append(rows->size() - 1);
        else
            row.onHand = query.number(5);
        if (full) {
            row.buyPrice = query.value(6);
            row.salePrice = query.value(7);
            row.lastBuy = query.value(8);
            row.lastSale = query.value(9);
        }
    }
    // A failure while finishing the read throws away the rows already read.
    if (!query.finish(error)) {
        rows->clear();
        return false;
    }
    // No lookup is loaded when every product had its totals row.
    if (unmatched.isEmpty())
        return true;
    // Looked up once the rows are read: a server connection reads one statement at a time.
    PostedSumsLookup read;
    if (!sums) {
        if (!read.load(db, error)) {
            rows->clear();
            return false;
        }
        sums = &read;
    }
    for (const qsizetype at : std::as_const(unmatched)) {
        ProductListRow &row = (*rows)[at];
        const PostedSums posted = sums->findFolded(row.code.toString());
        // For example, total 10 with posted in 4 and out 1 gives 13. A null total reads as 0.
        row.onHand = row.total.toDouble() + posted.in - posted.out;
    }
    return true;
}

} // namespace

bool SearchProducts(QSqlDatabase db, ProductSearch search, const QString &text, ProductSort sort,
                    QList<ProductListRow> *rows, QString *error)
{
    // Full detail with no lookup, so the posted sums are loaded here only if some product needs
    // them.
    return ReadProducts(db, nullptr, search, text, sort, ProductListDetail::Full, rows, error);
}

bool SearchProducts(QSqlDatabase db, const PostedSumsLookup &sums, ProductSearch search, const QString &text,
                    ProductSort sort, QList<ProductListRow> *rows, QString *error)
{
    // Listed detail, using the caller's preloaded sums.
    return ReadProducts(db, &sums, search, text, sort, ProductListDetail::Listed, rows, error);
}

bool SearchProducts(QSqlDatabase db, const PostedSumsLookup &sums, ProductSearch search, const QString &text,
                    ProductSort sort, QList<QVariantMap> *rows, QString *error)
{
    QList<ProductListRow> read;
    // Full detail, converted to maps with the default full columns, so the maps carry all ten
    // keys.
    if (!ReadProducts(db, &sums, search, text, sort, ProductListDetail::Full, &read, error)) {
        rows->clear();
        return false;
    }
    *rows = RowsAsMaps(read, ProductListColumns());
    return true;
}

double StockOnHandTotal(const QList<QVariantMap> &rows)
{
    double total = 0;
    for (const QVariantMap &row : rows)
        total += row.value(QStringLiteral("M_PRO_TOTAL")).toDouble();
    return total;
}

double StockOnHandTotal(const QList<ProductListRow> &rows)
{
    double total = 0;
    for (const ProductListRow &row : rows)
        total += row.onHand;
    return total;
}

QString ProductCsvCaptions()
{
    return QStringLiteral("รหัส , ชื่อ , กลุ่ม , คงเหลือ , หน่วยนับ  ");
}

QByteArray ProductCsv(const QList<QVariantMap> &rows, Windows874Losses *losses)
{
    const QString captions = ProductCsvCaptions();
    // The CSV's column count is taken from the caption line itself, so the five captions and each
    // five-field row must stay in step.
    Windows874Csv csv(Windows874Csv::ColumnsOfCaptionLine(captions));
    csv.addLine(QStringLiteral("<Talvora Larderon 3.0>"));
    csv.addLine(QString());
    csv.addLine(captions);
    for (const QVariantMap &row : rows) {
        csv.addRow({RowText(row, "PRO_NO"), RowText(row, "PRO_NAME"), RowText(row, "PRO_GROUP"),
                    FormatGeneral(row.value(QStringLiteral("M_PRO_TOTAL")).toDouble()), RowText(row, "PRO_UNIT")});
    }
    csv.addLine(QStringLiteral(" "));
    csv.addLine(QStringLiteral(" "));
    // losses is optional; WriteProductCsv passes it so that unrepresentable characters can become
    // a warning.
    if (losses)
        *losses = csv.losses();
    return csv.bytes();
}

bool WriteProductCsv(const CsvTarget &target, const QList<QVariantMap> &rows, QString *warning, QString *error)
{
    Windows874Losses losses;
    const QByteArray bytes = ProductCsv(rows, &losses);
    // The bytes are built in full before anything is written, and the fixed file name goes with
    // them.
    return WriteCsvExport(target, bytes, losses, ProductCsvFileName(), warning, error);
}

QString ProductExportedMessage()
{
    return QStringLiteral("Export ข้อมูล TO : %1 เรียบร้อยแล้ว...").arg(ProductCsvFileName());
}

bool ReadRegisterListing(QSqlDatabase db, RegisterListing listing, QList<QVariantMap> *rows, QString *error)
{
    rows->clear();
    const RegisterColumns c = ColumnsOf(listing);
    // The statement has no parameters; the table and its order come whole from ColumnsOf.
    SqlStatement select(db, {QLatin1String(c.statement)});
    // Forward-only lets the driver read the rows one way without keeping them for scrolling back.
    select.query().setForwardOnly(true);
    if (!select.exec(error))
        return false;
    // The rows are gathered first and the read is checked as a whole afterwards; a failure there
    // discards what was gathered.
    for (const QVariantMap &row : ReadAllRows(select.query())) {
        // Each row is reduced to the three names the layout binds, whatever the register's own
        // column names are.
        rows->append({{QStringLiteral("CODE"), row.value(QLatin1String(c.code))},
                      {QStringLiteral("NAME"), row.value(QLatin1String(c.name))},
                      {QStringLiteral("ADDRESS_LINE"), AddressLine(listing, row)}});
    }
    if (!select.readWhole(error)) {
        rows->clear();
        return false;
    }
    return true;
}

QString AddressLine(RegisterListing listing, const QVariantMap &row)
{
    const RegisterColumns c = ColumnsOf(listing);
    const QString prefix = QLatin1String(c.prefix);
    const struct
    {
        const char *lead;
        const char *column;
    } parts[] = {{"", "ADD1"}, {" ", "ADD2"}, {" ", "ADD4"}, {" ", "ZIP"}, {" Tel. ", "TEL"}, {" Fax. ", "FAX"}};
    QString line;
    for (const auto &part : parts) {
        // The employee register skips the fax part entirely.
        if (!c.fax && qstrcmp(part.column, "FAX") == 0)
            continue;
        // The column name is the prefix plus the part, such as CUST_ADD1 or SALE_TEL. The value is
        // trimmed, so a blank value counts as empty and is left out with its lead.
        const QString value = ColumnValue(row, prefix + QLatin1String(part.column)).toString().trimmed();
        if (!value.isEmpty())
            line += QLatin1String(part.lead) + value;
    }
    return line;
}
