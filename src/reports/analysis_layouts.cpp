/*
 * Builds three printable reports from lists of rows: a stock movement summary, a line history and
 * the requisitions of one project. Each builder declares its table once as TableColumn entries and
 * passes that one list to both HeadingsOf and CellsOf, so a heading and its detail cell always
 * share a left edge and a width. The printable width is the letter width less the side margins,
 * and the last column of each table takes whatever width is left. The rows are handed to a shared
 * RowList, which the report reads when it prints.
 */
#include "reports/analysis_layouts.h"

#include "common/dates.h"
#include "common/number_format.h"
#include "reports/layout_parts.h"
#include "reports/project_requisitions.h"

#include <QTime>

namespace {

// Letter paper is 8.5 inches wide, which is 215.9 millimetres, so every position and width in
// these layouts is in millimetres.
constexpr double kLetterWidth = 215.9;
// Amounts and the summed quantities print with two decimals and thousands separators.
const QString kAmountMask = QStringLiteral("##,###,##0.00");
// The per-line quantity mask is the shared kQuantityMask, made into a QString once for the column
// definitions.
const QString kLineQuantityMask = QLatin1String(kQuantityMask);

} // namespace

Report SummaryAnalysisReport(const QList<QVariantMap> &rows, const QString &companyName)
{
    // LetterPortrait(10) takes 10 from each side, so 215.9 - 20 leaves 195.9 printable.
    constexpr double width = kLetterWidth - 20;
    // The "number" column has no data column, so CellsOf makes it an empty label that the
    // RunningNumber hook fills. The balance column takes the rest of the width: 195.9 - 174 =
    // 21.9.
    const QList<TableColumn> columns = {
        {QStringLiteral("number"), QStringLiteral("ที่"), {}, 0, 10, Align::Right, {}, false},
        {QStringLiteral("pro_no"), QStringLiteral("รหัส"), QStringLiteral("PRO_NO"), 12, 32, Align::Left, {}, false},
        {QStringLiteral("pro_name"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME"), 45, 65},
        {QStringLiteral("cut_stock"), QStringLiteral("ตัดสต๊อค"), QStringLiteral("CUT_STOCK"), 111, 14, Align::Center, {}, false},
        {QStringLiteral("in"), QStringLiteral("นำเข้า"), QStringLiteral("IN"), 126, 23, Align::Right, kAmountMask, false},
        {QStringLiteral("out"), QStringLiteral("จำหน่าย"), QStringLiteral("OUT"), 150, 23, Align::Right, kAmountMask, false},
        {QStringLiteral("balance"), QStringLiteral("คงเหลือ"), QStringLiteral("BALANCE"), 174, width - 174, Align::Right,
         kAmountMask, false},
    };
    Report report;
    report.title = QStringLiteral("วิเคราะห์การนำเข้า - จำหน่ายสินค้า");
    report.page = LetterPortrait(10);
    // The company label stops 30 short of the width (165.9) so that it ends before "หน้า", which
    // PageNumberAt puts at 195.9 - 20 = 175.9. The two rules at 20 and 27.5 frame the headings
    // placed at 21.
    report.pageHeader = BandOf(29, {{ReportTitle(report.title, width),
                                     Label(QStringLiteral("company"), companyName, {0, 9, width - 30, 8.5}, Eucrosia(18, "B")),
                                     HLine(QStringLiteral("heading_top_rule"), 20, 0, width),
                                     HLine(QStringLiteral("heading_bottom_rule"), 27.5, 0, width)},
                                    PageNumberAt(width, 11),
                                    HeadingsOf(columns, 21, Eucrosia(14, "B"))});
    report.detail = BandOf(6, {CellsOf(columns, 0.2)});
    // Before each detail band prints, the hook writes the row's index plus one into the "number"
    // label.
    report.detail.beforePrint = RunningNumber(QStringLiteral("number"));
    report.pageFooter = BandOf(3, {{HLine(QStringLiteral("footer_rule"), 1, 0, width)}});
    report.data = std::make_shared<RowList>(rows);
    return report;
}

Report LineHistoryReport(const LineHistoryPrint &print)
{
    // The width, 215.9 - 12 - 5 = 198.9, matches the 12 and 5 side margins set below.
    constexpr double width = kLetterWidth - 12 - 5;
    // A party name needs more room than a code. With CUST_NAME the first column is 50 wide and the
    // product name starts at 51 with 48; with a code the widths are 32 and then 33 with 66. Either
    // way the name ends at 99, before the document number at 100. The same flag picks the Thai
    // font for names and Cordia for codes.
    const bool party = print.firstColumn == u"CUST_NAME";
    const QList<TableColumn> columns = {
        {QStringLiteral("first"), print.firstHeading, print.firstColumn, 0, party ? 50.0 : 32.0, Align::Left, {}, party},
        {QStringLiteral("pro_name"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME"), party ? 51.0 : 33.0, party ? 48.0 : 66.0},
        {QStringLiteral("inv_no"), QStringLiteral("เลขใบสำคัญ"), QStringLiteral("INV_NO"), 100, 26, Align::Left, {}, false},
        {QStringLiteral("inv_date"), QStringLiteral("วันที่"), QStringLiteral("INV_DATE"), 127, 20, Align::Left, {}, false},
        {QStringLiteral("pro_qty"), QStringLiteral("จำนวน"), QStringLiteral("PRO_QTY"), 148, 24, Align::Right, kLineQuantityMask, false},
        {QStringLiteral("pro_unit"), QStringLiteral("หน่วยนับ"), QStringLiteral("PRO_UNIT"), 175, width - 175},
    };
    Report report;
    report.title = print.title;
    report.page = PageSetup::letter();
    report.page.setMargins(12, 10, 5, 10);
    report.pageHeader = BandOf(19, {{ReportTitle(print.title, width),
                                     HLine(QStringLiteral("heading_top_rule"), 10, 0, width),
                                     HLine(QStringLiteral("heading_bottom_rule"), 17.5, 0, width)},
                                    HeadingsOf(columns, 11, Eucrosia(14, "B"))});
    report.detail = BandOf(6, {CellsOf(columns, 0.2)});
    // The caption at 126 and the total at 148, 24 wide, line up under the date and quantity
    // columns. The total is formatted once here as fixed text, not read from a row.
    if (print.showTotal) {
        report.summary = BandOf(9, {{HLine(QStringLiteral("summary_top_rule"), 0.5, 0, width),
                                     Label(QStringLiteral("total_caption"), QStringLiteral("รวม"), {126, 1.5, 20},
                                           Eucrosia(14, "B"), Align::Right),
                                     Label(QStringLiteral("total"), FormatMask(print.total, kAmountMask), {148, 1.5, 24},
                                           Cordia(14), Align::Right),
                                     HLine(QStringLiteral("summary_bottom_rule"), 8, 0, width)}});
    }
    // Uses the shared rule-and-page-number footer over the same width as the table.
    report.pageFooter = RuledPageFooter(width);
    report.data = std::make_shared<RowList>(print.rows);
    return report;
}

Report ProjectRequisitionReport(const QList<QVariantMap> &rows, const QString &projectNumber,
                                const QString &projectName)
{
    constexpr double width = kLetterWidth - 20;
    const QList<TableColumn> columns = {
        {QStringLiteral("inv_no"), QStringLiteral("เลขใบสำคัญ"), QStringLiteral("INV_NO"), 0, 40, Align::Left, {}, false},
        {QStringLiteral("inv_date"), QStringLiteral("วันที่"), QStringLiteral("INV_DATE"), 45, 30, Align::Left, {}, false},
        {QStringLiteral("pro_qty"), QStringLiteral("จำนวน"), QStringLiteral("PRO_QTY"), 80, 35, Align::Right, kAmountMask, false},
    };
    Report report;
    report.title = ProjectTitle();
    report.page = LetterPortrait(10);
    // The print date and time are taken once, when the layout is built, so every page shows the
    // same stamp.
    const QString printed = DateToText(QDate::currentDate()) + u' ' + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // The stamp is right-aligned in the 45 at the right of the title line. The project line sits
    // at 10, and the headings at 19 lie between the rules at 18 and 25.5.
    report.pageHeader = BandOf(
        27, {{ReportTitle(report.title, width),
              Label(QStringLiteral("printed"), printed, {width - 45, 0.5, 45}, Cordia(14), Align::Right),
              Label(QStringLiteral("project"), QStringLiteral("รหัส ") + projectNumber + QStringLiteral("   ชื่อโครงการ ") + projectName,
                    {0, 10, width, 7}, Eucrosia(14)),
              HLine(QStringLiteral("heading_top_rule"), 18, 0, width),
              HLine(QStringLiteral("heading_bottom_rule"), 25.5, 0, width)},
             HeadingsOf(columns, 19, Eucrosia(14, "B"))});
    // The detail band holds only the three cells; the running quantity is printed by the footer
    // field below.
    report.detail = BandOf(6, {CellsOf(columns, 0.2)});
    // The footer's field reads the last row placed so far: the quantity of the pages up to this one.
    report.pageFooter = BandOf(
        17, {{HLine(QStringLiteral("footer_top_rule"), 0.5, 0, width),
              Label(QStringLiteral("total_caption"), QStringLiteral("รวม"), {55, 1.5, 20}, Eucrosia(14, "B"), Align::Right),
              Field(QStringLiteral("running_total"), QStringLiteral("RUNNING_QTY"), {80, 1.5, 35}, Cordia(14), Align::Right,
                    kAmountMask),
              HLine(QStringLiteral("footer_bottom_rule"), 8.5, 0, width)},
             PageNumberAt(width, 10)});
    // The rows must carry RUNNING_QTY, because the footer field reads that column.
    report.data = std::make_shared<RowList>(rows);
    return report;
}
