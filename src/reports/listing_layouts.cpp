/*
 * Builds the printed goods-in or goods-out listing as a Report. A table of column placements,
 * chosen by layout number, becomes one heading label and one detail cell per column, and the
 * quantity column found along the way places the summary's total. The page header carries the
 * mode's title, the print date and two rules around the headings. The detail band repeats the
 * cells for each row of the given data, and the summary prints the total passed in, formatted with
 * the quantity mask.
 */
#include "reports/listing_layouts.h"

#include "common/number_format.h"
#include "reports/layout_parts.h"
#include "reports/movement_listing.h"

namespace {

constexpr double kMargin = 5.08;
// Printable width: 215.9 less a margin on each side, 215.9 - 10.16 = 205.74. Both tables end their
// last column inside it, since 185 + 20.7 and 190 + 15.7 both give 205.7.
constexpr double kWidth = 215.9 - 2 * kMargin;

// One column of a listing layout: heading, the row's column (empty: the running number), where.
struct ListingColumn
{
    const char *tag;
    const char *heading;
    const char *column;
    double left;
    double width;
    Align align;
};

// The entry with an empty column makes a blank label that the detail band's running number fills;
// only this table has one.
constexpr ListingColumn kLayout1[] = {
    {"number", "ที่", "", 0, 12, Align::Right},
    {"pro_no", "รหัสสินค้า", "PRO_NO", 15, 36, Align::Left},
    {"pro_name", "ชื่อสินค้า", "PRO_NAME", 52, 80, Align::Left},
    {"pro_group", "กลุ่ม", "PRO_GROUP", 134, 18, Align::Left},
    {"pro_qty", "จำนวน", "PRO_QTY", 152, 30, Align::Right},
    {"pro_unit", "หน่วยนับ", "PRO_UNIT", 185, 20.7, Align::Left},
};

constexpr ListingColumn kLayout2[] = {
    {"inv_no", "เลขใบสำคัญ", "INV_NO", 0, 26, Align::Left},
    {"inv_date", "วันที่", "INV_DATE", 27, 22, Align::Left},
    {"inv_time", "เวลา", "INV_TIME", 50, 20, Align::Left},
    {"pro_no", "รหัสสินค้า", "PRO_NO", 71, 30, Align::Left},
    {"pro_name", "ชื่อสินค้า", "PRO_NAME", 102, 50, Align::Left},
    {"pro_group", "กลุ่ม", "PRO_GROUP", 153, 13, Align::Left},
    {"pro_qty", "จำนวน", "PRO_QTY", 166, 22, Align::Right},
    {"pro_unit", "หน่วยนับ", "PRO_UNIT", 190, 15.7, Align::Left},
};

// Product names and units print in Eucrosia and every other cell in Cordia; the headings use bold
// Eucrosia whatever this returns.
bool isText(const ListingColumn &c)
{
    return QLatin1String(c.column) == QLatin1String("PRO_NAME") || QLatin1String(c.column) == QLatin1String("PRO_UNIT");
}

} // namespace

Report ListingReport(int layout, int mode, const QList<QVariantMap> &rows, double total)
{
    // Any layout number other than 2, 0 and 3 included, falls back to kLayout1.
    const QList<ListingColumn> columns = layout == 2 ? QList<ListingColumn>(std::begin(kLayout2), std::end(kLayout2))
                                                     : QList<ListingColumn>(std::begin(kLayout1), std::end(kLayout1));
    const QString mask = QLatin1String(kQuantityMask);
    const QString title = ListingModeOf(mode).title;
    Report report;
    report.title = title;
    report.page = LetterPortrait(kMargin);

    QList<Element> headings, cells;
    const ListingColumn *quantity = nullptr;
    for (const ListingColumn &c : columns) {
        const QString tag = QLatin1String(c.tag);
        headings.append(Label(QStringLiteral("heading_") + tag, QString::fromUtf8(c.heading), {c.left, 10.5, c.width},
                              Eucrosia(14, "B"), c.align));
        const FontRequest font = isText(c) ? Eucrosia(14) : Cordia(14);
        if (*c.column == '\0')
            cells.append(Label(tag, QString(), {c.left, 0.2, c.width}, font, c.align));
        else
            cells.append(Field(tag, QLatin1String(c.column), {c.left, 0.2, c.width}, font, c.align,
                               tag == u"pro_qty" ? mask : QString()));
        // quantity points into columns, which lives until the function returns. Both tables have a
        // pro_qty entry, so it is set before the summary reads it.
        if (tag == u"pro_qty")
            quantity = &c;
    }
    report.pageHeader = BandOf(18, {{ReportTitle(title, kWidth),
                                     PrintDate(QStringLiteral("print_date"), {kWidth - 40, 0.5, 40}, Cordia(14), Align::Right),
                                     HLine(QStringLiteral("heading_top_rule"), 10, 0, kWidth),
                                     HLine(QStringLiteral("heading_bottom_rule"), 17, 0, kWidth)},
                                    headings});
    report.detail = BandOf(6, {cells});
    if (layout != 2) {
        // Only kLayout1 has the blank number cell, so the running number is attached only for it.
        report.detail.beforePrint = RunningNumber(QStringLiteral("number"));
    }
    // The total's caption sits 20 left of the quantity column and is 18 wide, ending 2 before it:
    // for kLayout1 it spans 132 to 150, beside the column at 152.
    report.summary = BandOf(9, {{
        HLine(QStringLiteral("summary_top_rule"), 0.5, 0, kWidth),
        Label(QStringLiteral("total_caption"), QStringLiteral("รวม"), {quantity->left - 20, 1.5, 18}, Eucrosia(14, "B"),
              Align::Right),
        Label(QStringLiteral("total"), FormatMask(total, mask), {quantity->left, 1.5, quantity->width}, Cordia(14),
              Align::Right),
        HLine(QStringLiteral("summary_bottom_rule"), 8, 0, kWidth),
    }});
    report.pageFooter = RuledPageFooter(kWidth);
    report.data = std::make_shared<RowList>(rows);
    return report;
}
