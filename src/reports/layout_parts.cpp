/*
 * Small builders that the report layouts combine: page setup, title, page number, bands and the
 * table columns turned into headings and detail cells. Positions are in the page's printable area,
 * and each helper only places elements; it reads no data.
 */
#include "reports/layout_parts.h"

PageSetup LetterPortrait(double margin)
{
    PageSetup page = PageSetup::letter();
    page.setMargins(margin, margin, margin, margin);
    return page;
}

Element ReportTitle(const QString &text, double width, const QString &style)
{
    return Label(QStringLiteral("title"), text, {0, 0, width, 8.5}, Eucrosia(18, style), Align::Center);
}

QList<Element> PageNumberAt(double right, double top)
{
    // Both pieces end at right. With right at 195.9, "หน้า" takes 175.9 to 183.9 and the number,
    // right-aligned, 183.9 to 195.9.
    return {Label(QStringLiteral("page_caption"), QStringLiteral("หน้า"), {right - 20, top, 8}, Eucrosia(14)),
            PageNumber(QStringLiteral("page_number"), {right - 12, top, 12}, Cordia(14), Align::Right)};
}

Band BandOf(double height, const QList<QList<Element>> &parts)
{
    // Elements go into the band in list order, and in order within each list.
    Band band(height);
    for (const QList<Element> &part : parts) {
        for (const Element &e : part)
            band.add(e);
    }
    return band;
}

Band RuledPageFooter(double width)
{
    return BandOf(8, {{HLine(QStringLiteral("footer_rule"), 1, 0, width)}, PageNumberAt(width, 1.5)});
}

BeforePrint RunningNumber(const QString &tag)
{
    // row.index() counts from zero, so the first detail row prints 1.
    return [tag](Band &band, const ReportRow &row) { band.setText(tag, QString::number(row.index() + 1)); };
}

QList<Element> HeadingsOf(const QList<TableColumn> &columns, double top, const FontRequest &font)
{
    QList<Element> headings;
    // The "heading_" prefix keeps each heading's tag apart from the tag of the detail cell in the
    // same column.
    for (const TableColumn &c : columns)
        headings.append(Label(QStringLiteral("heading_") + c.tag, c.heading, {c.left, top, c.width}, font, c.align));
    return headings;
}

QList<Element> CellsOf(const QList<TableColumn> &columns, double top)
{
    QList<Element> cells;
    for (const TableColumn &c : columns) {
        // The thai flag picks the font for both kinds of cell, so a running-number label prints in
        // Cordia when the flag is false.
        const FontRequest font = c.thai ? Eucrosia(14) : Cordia(14);
        // An empty column name gives a blank label, for a beforePrint hook to fill.
        if (c.column.isEmpty())
            cells.append(Label(c.tag, QString(), {c.left, top, c.width}, font, c.align));
        else
            cells.append(Field(c.tag, c.column, {c.left, top, c.width}, font, c.align, c.mask));
    }
    return cells;
}
