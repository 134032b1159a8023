/*
 * Lays out the two letter-portrait product lists, reorder and expiry, as one four-column report:
 * code, name, a third column and the stock on hand. ReorderReport and ExpiryReport differ only in
 * the texts, fonts, third column and rules they put into a ProductListColumns. ProductListReport
 * turns each cell into a heading label and a detail field at the same left edge and width. The
 * reorder list can add a fifth on-order column.
 */
#include "reports/product_list_layouts.h"

#include "reports/layout_parts.h"

namespace {

constexpr double kMargin = 10;
// Letter's 215.9 width less both margins: 195.9, the span the title, the rules and the last column
// reach.
constexpr double kWidth = 215.9 - 2 * kMargin;

// The four columns both lists print: code, name, a third column and the stock on hand.
struct ProductListColumns
{
    QString title;
    FontRequest titleFont;
    QStringList headings;
    FontRequest headingFont;
    QString thirdColumn;
    Align thirdAlign;
    bool headingRules;
    // The reorder list netting what is on order prints it (ON_ORDER) before the stock on hand;
    // the name column gives it its room.
    bool onOrder = false;
};

Report ProductListReport(const ProductListColumns &c, const QList<QVariantMap> &rows)
{
    struct Cell
    {
        const char *tag;
        QString column;
        double left;
        double width;
        Align align;
        FontRequest font;
    };
    // The on-hand cell starts at 166 and is 195.9 - 166 = 29.9 wide, so it ends at the right
    // margin.
    QList<Cell> cells = {
        {"pro_no", QStringLiteral("PRO_NO"), 0, 40, Align::Left, Cordia(14)},
        {"pro_name", QStringLiteral("PRO_NAME"), 42, 90, Align::Left, Eucrosia(14)},
        {"third", c.thirdColumn, 134, 30, c.thirdAlign, Cordia(14)},
        {"on_hand", QStringLiteral("ON_HAND"), 166, kWidth - 166, Align::Right, Cordia(14)},
    };
    // The name shrinks to 42..102, the third column moves to 104..134 and on-order fills 136..164,
    // leaving on-hand at 166. The caller's headings must then hold five entries in this order,
    // because headings.at(i) follows cells.
    if (c.onOrder) {
        cells[1].width = 60;
        cells[2].left = 104;
        cells.insert(3, {"on_order", QStringLiteral("ON_ORDER"), 136, 28, Align::Right, Cordia(14)});
    }
    Report report;
    report.title = c.title;
    report.page = LetterPortrait(kMargin);
    QList<Element> headings, details;
    for (int i = 0; i < int(cells.size()); ++i) {
        const auto &cell = cells[i];
        const QString tag = QLatin1String(cell.tag);
        headings.append(Label(QStringLiteral("heading_") + tag, c.headings.at(i), {cell.left, 11, cell.width},
                              c.headingFont, cell.align));
        details.append(Field(tag, cell.column, {cell.left, 0.2, cell.width}, cell.font, cell.align));
    }
    QList<Element> title = {Label(QStringLiteral("title"), c.title, {0, 0, kWidth, 8.5}, c.titleFont, Align::Center)};
    // The rules at 10 and 17.5 frame the headings, which are placed at 11.
    if (c.headingRules)
        title += {HLine(QStringLiteral("heading_top_rule"), 10, 0, kWidth),
                  HLine(QStringLiteral("heading_bottom_rule"), 17.5, 0, kWidth)};
    report.pageHeader = BandOf(19, {title, headings});
    report.detail = BandOf(6, {details});
    report.pageFooter = Band(5); // empty: it closes each page
    report.data = std::make_shared<RowList>(rows);
    return report;
}

} // namespace

Report ReorderReport(const QList<QVariantMap> &rows, bool onOrder)
{
    QStringList headings = {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("จำนวนต่ำสุด"),
                            QStringLiteral("จำนวนที่มี")};
    if (onOrder)
        headings.insert(3, QStringLiteral("ค้างรับ"));
    // The reorder point is right-aligned under ruled, bold headings; "ค้างรับ" is inserted at
    // index 3 to match the inserted ON_ORDER cell.
    return ProductListReport({QStringLiteral("รายงานสินค้าถึงจุดต้องนำเข้า"), Eucrosia(18, "B"), headings, Eucrosia(14, "B"),
                              QStringLiteral("PRO_RORDER"), Align::Right, true, onOrder},
                             rows);
}

Report ExpiryReport(const QList<QVariantMap> &rows)
{
    // The expiry date is centred, with no heading rules and no on-order column.
    return ProductListReport({QStringLiteral("รายงานทะเบียนสินค้าสิ้นอายุ"), Eucrosia(18),
                              {QStringLiteral("รหัส"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("วันสิ้นอายุ"),
                               QStringLiteral("จำนวนที่มี")},
                              Eucrosia(14, "BU"), QStringLiteral("EXPIRE"), Align::Center, false},
                             rows);
}
