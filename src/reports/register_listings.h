#pragma once

#include "reports/csv_export.h"

#include "reports/product_lists.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The register listings: the product search with each product's stock on hand and its CSV export,
// and the printed listings of the suppliers, the requisitioners and the employees.

// "1. ชื่อ" … "6. ทั้งหมด", in the order the window offers them.
enum class ProductSearch { Name, NamePart, Code, CodePart, Group, All };
enum class ProductSort { Name, Code }; // "ชื่อ", "รหัส"

// The prompt over the search text for a choice.
QString ProductSearchPrompt(ProductSearch search);

// What a product of the search carries: what the window lists (code, name, group, unit, opening
// stock and stock on hand), or that and the prices and the dates of the last receipt and issue.
enum class ProductListDetail { Listed, Full };

// One product the search finds.
struct ProductListRow
{
    QVariant code;      // PRO_NO
    QVariant name;      // PRO_NAME
    QVariant group;     // PRO_GROUP
    QVariant unit;      // PRO_UNIT
    QVariant total;     // PRO_TOTAL
    QVariant buyPrice;  // PRO_BPRICE; this and the three below only in ProductListDetail::Full
    QVariant salePrice; // PRO_SPRICE
    QVariant lastBuy;   // LAST_BUY
    QVariant lastSale;  // LAST_SALE
    double onHand = 0;  // M_PRO_TOTAL, the stock on hand (PRO_TOTAL + posted in - posted out)
};

Q_DECLARE_TYPEINFO(ProductListRow, Q_RELOCATABLE_TYPE); // a list of them grows by moving its bytes

// PRO_NO, PRO_NAME, PRO_GROUP, PRO_UNIT, PRO_TOTAL and M_PRO_TOTAL; in full also PRO_BPRICE,
// PRO_SPRICE, LAST_BUY and LAST_SALE.
const RowColumns<ProductListRow> &ProductListColumns(ProductListDetail detail = ProductListDetail::Full);

// The products the search finds, in the chosen order (ties by code). Name and code are matched
// with LIKE against the text as typed (its "%" and "_" are patterns), the parts and the group with
// "%" + text + "%", letter case ignored for Latin letters; All lists every product whatever the
// text. The posted sums of a product are its totals row's; a product that no totals row carries as
// it is takes those of a code that differs from it only in case (PostedSumsLookup::findFolded),
// read when the first such product is met.
bool SearchProducts(QSqlDatabase db, ProductSearch search, const QString &text, ProductSort sort,
                    QList<ProductListRow> *rows, QString *error);
// The same with what the window lists, the sums of such products looked up in sums (the window
// reads them when it opens, as the reorder window does).
bool SearchProducts(QSqlDatabase db, const PostedSumsLookup &sums, ProductSearch search, const QString &text,
                    ProductSort sort, QList<ProductListRow> *rows, QString *error);
// The same with the sums of such products looked up in sums, as rows of ProductListColumns.
bool SearchProducts(QSqlDatabase db, const PostedSumsLookup &sums, ProductSearch search, const QString &text,
                    ProductSort sort, QList<QVariantMap> *rows, QString *error);

// The sum of the listed products' stock on hand (the printed listing's total).
double StockOnHandTotal(const QList<QVariantMap> &rows);
double StockOnHandTotal(const QList<ProductListRow> &rows);

// "Report_Product.csv": the program's name, an empty line, the captions, one line per product
// (code, name, group, stock on hand in its shortest form, unit; each in double quotes, a double
// quote inside doubled) and two lines of one blank; Windows-874 with CR LF. losses receives what the
// code page could not hold.
// The caption line of the export: its columns, also the headers of the workbook export.
QString ProductCsvCaptions();
QByteArray ProductCsv(const QList<QVariantMap> &rows, Windows874Losses *losses = nullptr);
inline QString ProductCsvFileName() { return QStringLiteral("Report_Product.csv"); }
// Writes it whole (WriteCsvExport); a failure leaves an older file as it was and says why, in Thai;
// characters the code page lacks are said in *warning.
bool WriteProductCsv(const CsvTarget &target, const QList<QVariantMap> &rows, QString *warning, QString *error);
QString ProductExportedMessage();

enum class RegisterListing { Suppliers, Requisitioners, Employees };

// The register's rows by name (ties by code) with CODE, NAME and ADDRESS_LINE, the address line
// (AddressLine).
bool ReadRegisterListing(QSqlDatabase db, RegisterListing listing, QList<QVariantMap> *rows, QString *error);

// The address line of a register row: the first address line, then " " + the second, the province
// and the postcode, " Tel. " + the telephone and (parties only) " Fax. " + the fax, each trimmed,
// an empty part left out with its lead.
QString AddressLine(RegisterListing listing, const QVariantMap &row);
