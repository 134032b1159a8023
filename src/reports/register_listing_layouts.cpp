/*
 * Builds the print layouts of the product register and of the supplier, requisitioner and employee
 * listings as Report values. Each one sets a letter portrait page, a page header with the title,
 * rules and column headings, and a detail band whose running number is filled in before each row
 * prints. Each also adds a ruled page footer and attaches the given rows as the report's data.
 * Horizontal positions and widths are in the same units as kWidth.
 */
#include "reports/register_listing_layouts.h"

#include "common/number_format.h"
#include "reports/layout_parts.h"

namespace {

// 215.9 is the letter page's width in millimetres. Less 20 this gives 195.9, the span that the
// rules and the last columns reach.
constexpr double kWidth = 215.9 - 20;
const QString kLineQuantityMask = QLatin1String(kQuantityMask);

} // namespace

Report ProductRegisterReport(const QList<QVariantMap> &rows)
{
    // The group column starts at 179 and takes what is left of kWidth, 195.9 - 179 = 16.9, so it
    // ends at the right edge of the rules.
    const QList<TableColumn> columns = {
        {QStringLiteral("number"), QStringLiteral("ที่"), {}, 0, 10, Align::Right, {}, false},
        {QStringLiteral("pro_no"), QStringLiteral("รหัสสินค้า"), QStringLiteral("PRO_NO"), 12, 34, Align::Left, {}, false},
        {QStringLiteral("pro_name"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME"), 47, 80},
        {QStringLiteral("on_hand"), QStringLiteral("จำนวนคงเหลือ"), QStringLiteral("M_PRO_TOTAL"), 128, 28, Align::Right,
         kLineQuantityMask, false},
        {QStringLiteral("pro_unit"), QStringLiteral("หน่วยนับ"), QStringLiteral("PRO_UNIT"), 158, 20, Align::Center},
        {QStringLiteral("pro_group"), QStringLiteral("กลุ่ม"), QStringLiteral("PRO_GROUP"), 179, kWidth - 179, Align::Left, {},
         false},
    };
    Report report;
    report.title = QStringLiteral("ทะเบียนสินค้า");
    report.page = LetterPortrait(10);
    // The 19-high header holds the title and print date above the rule at 10, the headings at 11,
    // and the rule at 17.5 under them.
    report.pageHeader = BandOf(19, {{ReportTitle(report.title, kWidth),
                                     PrintDate(QStringLiteral("print_date"), {kWidth - 40, 0.5, 40}, Cordia(14), Align::Right),
                                     HLine(QStringLiteral("heading_top_rule"), 10, 0, kWidth),
                                     HLine(QStringLiteral("heading_bottom_rule"), 17.5, 0, kWidth)},
                                    HeadingsOf(columns, 11, Eucrosia(14, "B"))});
    report.detail = BandOf(6, {CellsOf(columns, 0.2)});
    // The number column has no data field ({}), so its text comes only from RunningNumber, which
    // counts the detail rows as they print.
    report.detail.beforePrint = RunningNumber(QStringLiteral("number"));
    // The total is summed once from the rows given and fixed into the label's text, so it prints
    // as the grand total of all rows. It sits under the on_hand column at the same left (128) and
    // width (28), with the same mask.
    report.summary = BandOf(9, {{HLine(QStringLiteral("summary_top_rule"), 0.5, 0, kWidth),
                                 Label(QStringLiteral("total_caption"), QStringLiteral("รวม"), {100, 1.5, 26},
                                       Eucrosia(14, "B"), Align::Right),
                                 Label(QStringLiteral("total"), FormatMask(StockOnHandTotal(rows), kLineQuantityMask),
                                       {128, 1.5, 28}, Cordia(14), Align::Right),
                                 HLine(QStringLiteral("summary_bottom_rule"), 8, 0, kWidth)}});
    report.pageFooter = RuledPageFooter(kWidth);
    report.data = std::make_shared<RowList>(rows);
    return report;
}

QString RegisterListingTitle(RegisterListing listing)
{
    // Employees falls through to the return after the switch, as does any value outside the enum.
    switch (listing) {
    case RegisterListing::Suppliers:
        return QStringLiteral("รายงานทะเบียนผู้นำเข้า");
    case RegisterListing::Requisitioners:
        return QStringLiteral("รายงานทะเบียนผู้เบิก");
    case RegisterListing::Employees:
        break;
    }
    return QStringLiteral("รายงานพนักงาน");
}

Report RegisterListingReport(RegisterListing listing, const QList<QVariantMap> &rows)
{
    // Any listing other than suppliers or requisitioners gets the employee heading, matching
    // RegisterListingTitle.
    const QString nameHeading = listing == RegisterListing::Suppliers        ? QStringLiteral("ชื่อผู้นำเข้า")
                                : listing == RegisterListing::Requisitioners ? QStringLiteral("ชื่อผู้เบิก")
                                                                             : QStringLiteral("ชื่อพนักงาน");
    const QList<TableColumn> columns = {
        {QStringLiteral("number"), QStringLiteral("ที่"), {}, 0, 10, Align::Right, {}, false},
        {QStringLiteral("code"), QStringLiteral("รหัส"), QStringLiteral("CODE"), 13, 20, Align::Left, {}, false},
        {QStringLiteral("name"), nameHeading, QStringLiteral("NAME"), 35, kWidth - 35},
    };
    Report report;
    report.title = RegisterListingTitle(listing);
    report.page = LetterPortrait(10);
    report.pageHeader = BandOf(18, {{ReportTitle(report.title, kWidth), HLine(QStringLiteral("heading_rule"), 17, 0, kWidth)},
                                    HeadingsOf(columns, 10.5, Eucrosia(14, "B"))});
    // The 12-high detail band holds two lines per row: the cells at 0.2 and the address line at 6,
    // which starts at 35 so it sits under the name.
    report.detail = BandOf(12, {CellsOf(columns, 0.2),
                                {Field(QStringLiteral("address_line"), QStringLiteral("ADDRESS_LINE"), {35, 6, kWidth - 35},
                                       Eucrosia(14))}});
    report.detail.beforePrint = RunningNumber(QStringLiteral("number"));
    report.pageFooter = RuledPageFooter(kWidth);
    report.data = std::make_shared<RowList>(rows);
    return report;
}
