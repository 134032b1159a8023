#include "reports/register_listings.h"

#include "common/atomic_file.h"
#include "common/number_format.h"
#include "common/win874.h"
#include "db/sql_statement.h"
#include "report/query_rows.h"
#include "report/report_data.h"
#include "reports/report_queries.h"

namespace {

struct SearchStatement
{
    const char *column;
    bool part; // the text is looked for anywhere: "%" + text + "%"
};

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

struct RegisterColumns
{
    const char *statement;
    const char *code;
    const char *name;
    const char *prefix; // of the address columns: CUST_ or SALE_
    bool fax;
};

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

bool SearchProducts(QSqlDatabase db, const PostedSumsLookup &sums, ProductSearch search, const QString &text,
                    ProductSort sort, QList<QVariantMap> *rows, QString *error)
{
    rows->clear();
    // Each product with its own totals row joined (the codes as they are); only a product that no
    // totals row carries as it is looks for a code that differs from it in case.
    QStringList lines = {QStringLiteral(" select p.pro_no, p.pro_name, p.pro_group, p.pro_unit, p.pro_total, p.pro_bprice, "
                                        "p.pro_sprice, p.last_buy, p.last_sale, t.pro_no, t.qty_in, t.qty_out "
                                        "from Product p left join stktotal t on t.pro_no = p.pro_no ")};
    // Every product is every product: no pattern stands for "all".
    const SearchStatement s = StatementOf(search);
    if (search != ProductSearch::All) {
        // upper() on both sides: the engines agree on Latin letters in either case.
        lines.append(QStringLiteral(" where upper(%1) like upper(cast(:mspr_no as varchar(250))) ").arg(QLatin1String(s.column)));
    }
    lines.append(sort == ProductSort::Name ? QStringLiteral(" order by p.Pro_Name, p.Pro_No ")
                                           : QStringLiteral(" order by p.Pro_No "));
    SqlStatement select(db, lines);
    select.query().setForwardOnly(true);
    if (search != ProductSearch::All)
        select.bind(QStringLiteral("mspr_no"), s.part ? u'%' + text + u'%' : text);
    if (!select.exec(error))
        return false;
    const RowMaker maker({QStringLiteral("PRO_NO"), QStringLiteral("PRO_NAME"), QStringLiteral("PRO_GROUP"),
                          QStringLiteral("PRO_UNIT"), QStringLiteral("PRO_TOTAL"), QStringLiteral("PRO_BPRICE"),
                          QStringLiteral("PRO_SPRICE"), QStringLiteral("LAST_BUY"), QStringLiteral("LAST_SALE"),
                          QStringLiteral("M_PRO_TOTAL")});
    QSqlQuery &query = select.query();
    QVariant values[10];
    while (query.next()) {
        for (int i = 0; i < 9; ++i)
            values[i] = query.value(i);
        const PostedSums posted = query.isNull(9) ? sums.findFolded(values[0].toString())
                                                  : PostedSums{query.value(10).toDouble(), query.value(11).toDouble()};
        values[9] = values[4].toDouble() + posted.in - posted.out;
        rows->append(maker.make(values));
    }
    return true;
}

double StockOnHandTotal(const QList<QVariantMap> &rows)
{
    double total = 0;
    for (const QVariantMap &row : rows)
        total += row.value(QStringLiteral("M_PRO_TOTAL")).toDouble();
    return total;
}

QString ProductCsvCaptions()
{
    return QStringLiteral("รหัส , ชื่อ , กลุ่ม , คงเหลือ , หน่วยนับ  ");
}

QByteArray ProductCsv(const QList<QVariantMap> &rows, Windows874Losses *losses)
{
    const QString captions = ProductCsvCaptions();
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
    if (losses)
        *losses = csv.losses();
    return csv.bytes();
}

bool WriteProductCsv(const CsvTarget &target, const QList<QVariantMap> &rows, QString *warning, QString *error)
{
    Windows874Losses losses;
    const QByteArray bytes = ProductCsv(rows, &losses);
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
    SqlStatement select(db, {QLatin1String(c.statement)});
    select.query().setForwardOnly(true);
    if (!select.exec(error))
        return false;
    for (const QVariantMap &row : ReadAllRows(select.query())) {
        rows->append({{QStringLiteral("CODE"), row.value(QLatin1String(c.code))},
                      {QStringLiteral("NAME"), row.value(QLatin1String(c.name))},
                      {QStringLiteral("ADDRESS_LINE"), AddressLine(listing, row)}});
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
        if (!c.fax && qstrcmp(part.column, "FAX") == 0)
            continue;
        const QString value = ColumnValue(row, prefix + QLatin1String(part.column)).toString().trimmed();
        if (!value.isEmpty())
            line += QLatin1String(part.lead) + value;
    }
    return line;
}
