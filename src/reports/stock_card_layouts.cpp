/*
 * Builds the two printed layouts of a stock card from one StockCardPrint. The first is the monthly
 * form: a tall page header with the tax month, business details, column headings and
 * brought-forward line, then ruled detail rows, with the chart appended after the rows. The second
 * is the detail listing: rows grouped by product, with a quantity total per group and a summary of
 * document totals. Both layouts share the column edges defined below, so headings, cells and
 * vertical rules line up. The listing's totals are computed from print.rows before printing and
 * captured into callbacks that fill the bands as they print.
 */
#include "reports/stock_card_layouts.h"

#include "common/number_format.h"
#include "reports/layout_parts.h"
#include "reports/report_queries.h"
#include "reports/stock_card_data.h"

#include <QHash>

namespace {

constexpr double kMargin = 9.906;
// The printable width of Letter within the margins.
constexpr double kWidth = 215.9 - 2 * kMargin;

// The columns of both forms, left edges in millimetres.
constexpr double kNumberX = 0;
constexpr double kDateX = 32;
constexpr double kInX = 58;
constexpr double kOutX = 86;
constexpr double kBalanceX = 114;
constexpr double kRemarksX = 142;
// kCell equals the step between kInX, kOutX, kBalanceX and kRemarksX (58, 86, 114, 142), so each
// quantity cell ends exactly where the next column rule stands. The remarks column runs from 142
// to kWidth, which is 215.9 - 2 * 9.906 = 196.088.
constexpr double kCell = 28;

// Returns one vertical rule per x, each running from top to bottom, so a band can draw its column
// dividers in one call.
QList<Element> columnRules(double top, double bottom, const QList<double> &xs)
{
    QList<Element> rules;
    for (double x : xs)
        rules.append(VLine(QStringLiteral("column_rule"), x, top, bottom));
    return rules;
}

// The page headers take the product name, unit and date from the first row only. An empty card
// yields an empty string here, so the header still builds with blank fields.
QString firstRowText(const QList<QVariantMap> &rows, const char *column)
{
    return rows.isEmpty() ? QString() : RowText(rows.first(), column);
}

Band cardHeader(const StockCardPrint &print)
{
    const QString date = firstRowText(print.rows, "INV_DATE");
    // Assumes INV_DATE is text laid out as dd/mm/yyyy. For example, "05/07/2566" gives month "07"
    // and year "2566". With no rows the date is empty, mid returns empty strings, and only the
    // captions print.
    const QString taxMonth =
        QStringLiteral("เดือนภาษี  ") + date.mid(3, 2) + QStringLiteral("    ปี  ") + date.mid(6, 4);
    // kOutX is left out here because the "heading_quantity" caption spans kInX to kRemarksX across
    // rows 41–47. The in/out divider is added below by the second columnRules call, running only
    // from 47 to 59.
    const QList<double> allColumns = {kNumberX, kDateX, kInX, kBalanceX, kRemarksX, kWidth};
    // The band is 59 mm tall. Its horizontal rules fall at 41 (top of headings), 47 (under the
    // quantity caption), 53 (bottom of headings) and 59 (under the brought-forward line), which is
    // the band's bottom edge.
    return BandOf(59, {
        {
            ReportTitle(QStringLiteral("รายงานสินค้าและวัตถุดิบ"), kWidth),
            PrintDate(QStringLiteral("print_date"), {kWidth - 50, 0.5, 28}, Cordia(14), Align::Right),
        },
        PageNumberAt(kWidth, 0.5),
        {
            Label(QStringLiteral("tax_month"), taxMonth, {0, 10, 110}, Eucrosia(14)),
            Label(QStringLiteral("operator"),
                  QStringLiteral("ชื่อผู้ประกอบการ ..........................................................."),
                  {0, 16, 125}, Eucrosia(14)),
            Label(QStringLiteral("establishment"),
                  QStringLiteral("ชื่อสถานประกอบการ  ") + RowText(print.settings, "OF_NAME"), {0, 22, 128},
                  Eucrosia(14)),
            Label(QStringLiteral("product_caption"), QStringLiteral("ชื่อสินค้า/วัตถุดิบ"), {0, 28, 27}, Eucrosia(14)),
            Label(QStringLiteral("product_name"), firstRowText(print.rows, "PRO_NAME"), {27, 28, 100}, Eucrosia(14)),
            Label(QStringLiteral("kind_caption"),
                  QStringLiteral("ชนิด/ขนาด   .....................................        ปริมาณนับ    ................."),
                  {0, 34, 128}, Eucrosia(14)),
            // Over the dotted space after "ปริมาณนับ".
            Label(QStringLiteral("unit"), firstRowText(print.rows, "PRO_UNIT"), {78, 33.4, 22}, Eucrosia(14),
                  Align::Center),
            Label(QStringLiteral("tax_id_caption"), QStringLiteral("เลขประจำตัวผู้เสียภาษี"), {kWidth - 62, 10, 62},
                  Eucrosia(14)),
            Label(QStringLiteral("tax_id"), RowText(print.settings, "OF_TAXID"), {kWidth - 62, 16, 62}, Cordia(14)),
            Label(QStringLiteral("branch_caption"), QStringLiteral("สำนักงานใหญ่     สาขาที่"), {kWidth - 62, 22, 62},
                  Eucrosia(14)),
            Label(QStringLiteral("branch"), QStringLiteral("0"), {kWidth - 62, 28, 62}, Cordia(14)),
            Label(QStringLiteral("on_order_caption"), QStringLiteral("ค้างรับ"), {kWidth - 62, 34, 20}, Eucrosia(14)),
            Label(QStringLiteral("on_order"), FormatMask(print.onOrder, QLatin1String(kMoneyMask)),
                  {kWidth - 42, 34, 30}, Cordia(14), Align::Right),

            HLine(QStringLiteral("heading_top_rule"), 41, 0, kWidth),
            Label(QStringLiteral("heading_number"), QStringLiteral("เลขใบสำคัญ"), {kNumberX, 44, kDateX}, Eucrosia(14, "B"),
                  Align::Center),
            Label(QStringLiteral("heading_date"), QStringLiteral("วัน เดือน ปี"), {kDateX, 44, kInX - kDateX},
                  Eucrosia(14, "B"), Align::Center),
            Label(QStringLiteral("heading_quantity"), QStringLiteral("ปริมาณสินค้า วัตถุดิบ"), {kInX, 41.3, kRemarksX - kInX},
                  Eucrosia(14, "B"), Align::Center),
            HLine(QStringLiteral("heading_quantity_rule"), 47, kInX, kRemarksX),
            Label(QStringLiteral("heading_in"), QStringLiteral("รับ"), {kInX, 47.3, kCell}, Eucrosia(14, "B"), Align::Center),
            Label(QStringLiteral("heading_out"), QStringLiteral("จ่าย"), {kOutX, 47.3, kCell}, Eucrosia(14, "B"),
                  Align::Center),
            Label(QStringLiteral("heading_balance"), QStringLiteral("คงเหลือ"), {kBalanceX, 47.3, kCell}, Eucrosia(14, "B"),
                  Align::Center),
            Label(QStringLiteral("heading_remarks"), QStringLiteral("หมายเหตุ"), {kRemarksX, 44, kWidth - kRemarksX},
                  Eucrosia(14, "B"), Align::Center),
            HLine(QStringLiteral("heading_bottom_rule"), 53, 0, kWidth),

            Label(QStringLiteral("forward_date"), print.startText, {kDateX, 53.3, kInX - kDateX}, Cordia(14), Align::Center),
            Label(QStringLiteral("forward_balance"), FormatMask(print.openingBalance, QLatin1String(kMoneyMask)),
                  {kBalanceX, 53.3, kCell - 1}, Cordia(14), Align::Right),
            Label(QStringLiteral("forward_caption"), QStringLiteral("ยอดยกมา"), {kRemarksX + 1, 53.3, 40}, Eucrosia(14)),
            HLine(QStringLiteral("forward_rule"), 59, 0, kWidth),
        },
        columnRules(41, 59, allColumns),
        columnRules(47, 59, {kOutX}),
    });
}

} // namespace

// Builds the monthly form. The page header repeats on every page, each row prints as one 6 mm
// ruled line, and the footer rule closes the columns at the page bottom.
Report StockCardReport(const StockCardPrint &print)
{
    Report report;
    report.title = QStringLiteral("รายงานสินค้าและวัตถุดิบ");
    report.page = LetterPortrait(kMargin);
    report.pageHeader = cardHeader(print);
    // One mask is used for all three quantity cells: received (MIN), issued (MOUT) and running
    // balance (MBALANCE).
    const QString mask = QLatin1String(kQuantityMask);
    // Each quantity field is kCell - 1 wide and right-aligned, so the figures stop 1 mm short of
    // the next rule. The detail rules include kOutX over the full 6 mm, unlike the header.
    report.detail = BandOf(6, {
        {
            Field(QStringLiteral("inv_no"), QStringLiteral("INV_NO"), {kNumberX + 1, 0.2, kDateX - 2}, Cordia(14)),
            Field(QStringLiteral("inv_date"), QStringLiteral("INV_DATE"), {kDateX, 0.2, kInX - kDateX}, Cordia(14),
                  Align::Center),
            Field(QStringLiteral("min"), QStringLiteral("MIN"), {kInX, 0.2, kCell - 1}, Cordia(14), Align::Right, mask),
            Field(QStringLiteral("mout"), QStringLiteral("MOUT"), {kOutX, 0.2, kCell - 1}, Cordia(14), Align::Right, mask),
            Field(QStringLiteral("mbalance"), QStringLiteral("MBALANCE"), {kBalanceX, 0.2, kCell - 1}, Cordia(14),
                  Align::Right, mask),
            Field(QStringLiteral("cust_name"), QStringLiteral("CUST_NAME"), {kRemarksX + 1, 0.2, kWidth - kRemarksX - 2},
                  Eucrosia(14)),
        },
        columnRules(0, 6, {kNumberX, kDateX, kInX, kOutX, kBalanceX, kRemarksX, kWidth}),
    });
    // A 2 mm footer whose only element is a rule at its top, drawn across the full printable
    // width.
    report.pageFooter = BandOf(2, {{HLine(QStringLiteral("footer_rule"), 0, 0, kWidth)}});
    report.data = std::make_shared<RowList>(print.rows);
    // The chart is appended after the rows are set up, so it prints after the card's lines.
    AppendChart(report, print.chart, 90);
    return report;
}

// Builds the detail listing: a short page header, one group per product with a quantity total in
// its footer, one line per row, and a summary of the documents' totals.
Report StockCardDetailReport(const StockCardPrint &print)
{
    Report report;
    report.title = QStringLiteral("รายงานขาย");
    report.page = LetterPortrait(kMargin);
    report.pageHeader = BandOf(24, {{
        ReportTitle(QStringLiteral("รายงานขาย"), kWidth),
        Label(QStringLiteral("period"),
              QStringLiteral("วัน/เดือน/ปี ที่ขาย") + QStringLiteral(" ระหว่างวันที่ ") + print.startText +
                  QStringLiteral(" ถึงวันที่ ") + print.endText,
              {0, 9, kWidth}, Eucrosia(14), Align::Center),
        PrintDate(QStringLiteral("print_date"), {kWidth - 40, 0.5, 40}, Cordia(14), Align::Right),
        HLine(QStringLiteral("heading_top_rule"), 16, 0, kWidth),
        Label(QStringLiteral("heading_number"), QStringLiteral("เลขใบสำคัญ"), {kNumberX, 16.5, kDateX}, Eucrosia(14, "B")),
        Label(QStringLiteral("heading_date"), QStringLiteral("วัน เดือน ปี"), {kDateX, 16.5, kInX - kDateX},
              Eucrosia(14, "B"), Align::Center),
        Label(QStringLiteral("heading_in"), QStringLiteral("รับ"), {kInX, 16.5, kCell}, Eucrosia(14, "B"), Align::Right),
        Label(QStringLiteral("heading_out"), QStringLiteral("จ่าย"), {kOutX, 16.5, kCell}, Eucrosia(14, "B"), Align::Right),
        Label(QStringLiteral("heading_balance"), QStringLiteral("คงเหลือ"), {kBalanceX, 16.5, kCell}, Eucrosia(14, "B"),
              Align::Right),
        Label(QStringLiteral("heading_remarks"), QStringLiteral("หมายเหตุ"), {kRemarksX + 1, 16.5, 40}, Eucrosia(14, "B")),
        HLine(QStringLiteral("heading_bottom_rule"), 23, 0, kWidth),
    }});

    // These totals are computed over all rows before printing because the group footer and summary
    // need them when their bands print. For example, two rows for PRO_NO "A" with PRO_QTY 3 and 5
    // give groupQuantity["A"] = 8. Receipts and issues are added alike. A missing value converts
    // to 0.
    QHash<QString, double> groupQuantity;
    double totalAmount = 0;
    for (const QVariantMap &row : print.rows) {
        groupQuantity[RowText(row, "PRO_NO")] += row.value(QStringLiteral("PRO_QTY")).toDouble();
        totalAmount += row.value(QStringLiteral("SUM_TOTAL")).toDouble();
    }

    Group product;
    // Groups on the PRO_NO value of each row. The group footer's callback looks up its total with
    // the same key.
    product.key = [](const ReportRow &row) { return row.value(QStringLiteral("PRO_NO")); };
    product.header = BandOf(7, {{
        Label(QStringLiteral("group_name_caption"), QStringLiteral("*** ชื่อสินค้า"), {0, 0.5, 24}, Eucrosia(14, "B")),
        Field(QStringLiteral("group_name"), QStringLiteral("PRO_NAME"), {24, 0.5, 90}, Eucrosia(14)),
        Label(QStringLiteral("group_code_caption"), QStringLiteral("***รหัสสินค้า"), {116, 0.5, 24}, Eucrosia(14, "B")),
        Field(QStringLiteral("group_code"), QStringLiteral("PRO_NO"), {140, 0.5, kWidth - 140}, Cordia(14)),
    }});
    product.footer = BandOf(7, {{
        Label(QStringLiteral("group_total_caption"), QStringLiteral("รวม"), {kDateX, 0.5, kInX - kDateX}, Eucrosia(14, "B"),
              Align::Right),
        Label(QStringLiteral("group_total"), QString(), {kInX, 0.5, kBalanceX - kInX}, Cordia(14), Align::Right),
    }});
    // groupQuantity is captured by value, so the callback keeps its own copy after this function
    // returns. A PRO_NO not in the hash prints as 0.
    product.footer.beforePrint = [groupQuantity](Band &band, const ReportRow &row) {
        band.setText(QStringLiteral("group_total"),
                     FormatMask(groupQuantity.value(row.text(QStringLiteral("PRO_NO"))), QStringLiteral("##,###,###")));
    };
    report.groups.append(product);

    const QString mask = QStringLiteral("###,###,##0");
    // Both "received" and "issued" read PRO_QTY. The beforePrint callback below shows exactly one
    // of them, or neither.
    report.detail = BandOf(6, {{
        Field(QStringLiteral("inv_no"), QStringLiteral("INV_NO"), {kNumberX, 0.2, kDateX}, Cordia(14)),
        Field(QStringLiteral("inv_date"), QStringLiteral("INV_DATE"), {kDateX, 0.2, kInX - kDateX}, Cordia(14), Align::Center),
        Field(QStringLiteral("received"), QStringLiteral("PRO_QTY"), {kInX, 0.2, kCell}, Cordia(14), Align::Right, mask),
        Field(QStringLiteral("issued"), QStringLiteral("PRO_QTY"), {kOutX, 0.2, kCell}, Cordia(14), Align::Right, mask),
        Field(QStringLiteral("cust_name"), QStringLiteral("CUST_NAME"), {kRemarksX + 1, 0.2, kWidth - kRemarksX - 1},
              Eucrosia(14)),
    }});
    // The movement is derived from the document number alone. A row whose INV_NO is neither a
    // receipt nor an issue prints with both quantity cells hidden.
    report.detail.beforePrint = [](Band &band, const ReportRow &row) {
        const Movement movement = MovementOf(row.text(QStringLiteral("INV_NO")));
        band.setVisible(QStringLiteral("received"), movement == Movement::Receipt);
        band.setVisible(QStringLiteral("issued"), movement == Movement::Issue);
    };

    // The summary prints totalAmount, the sum of SUM_TOTAL over every row, between two rules
    // spanning the right 70 mm.
    report.summary = BandOf(9, {{
        HLine(QStringLiteral("summary_top_rule"), 0.5, kWidth - 70, kWidth),
        Label(QStringLiteral("total_amount"), FormatMask(totalAmount, QLatin1String(kQuantityMask)),
              {kWidth - 60, 1.5, 60}, Cordia(14), Align::Right),
        HLine(QStringLiteral("summary_bottom_rule"), 8, kWidth - 70, kWidth),
    }});
    report.pageFooter = RuledPageFooter(kWidth);
    // The rows are handed over in print.rows order, which is the order the detail band and groups
    // print them in.
    report.data = std::make_shared<RowList>(print.rows);
    return report;
}
