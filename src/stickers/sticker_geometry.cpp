/*
 * Holds the fixed layouts, in millimetres, of every sticker sheet, built once into a static list
 * and looked up by sheet and symbology. Per-row lists are read through PerRow, so one stored value
 * can serve every row. printedReach measures how far the ticked positions, their name strips and
 * the cut lines extend; the job's offset checks use it to bound the top and left offsets.
 */
#include "stickers/sticker_geometry.h"

#include <algorithm>

namespace {

// One value for every row, or one per row.
double PerRow(const QList<double> &values, int row)
{
    // For example, boxHeights {14.3 ×7, 14.0} gives 14.0 for row 7, while {12} gives 12 for any
    // row; a list shorter than the row falls back to its last value.
    return values.size() == 1 ? values.first() : values.value(row, values.last());
}

// The cut lines of the job sheets start somewhere between 0.3 and 1.3 mm; each sheet's lines
// start at the lower end of its range.
QList<StickerSheetGeometry> MakeGeometries()
{
    const FontRequest sans = Font(QStringLiteral("Sans"), 10);
    const QList<double> letterTops = {10.6, 32.0, 53.4, 74.9, 96.3, 117.7, 139.2, 160.6, 182.3, 203.7};
    QList<StickerSheetGeometry> sheets;

    // Fields follow the struct's order: name, sheet, symbology, paper size, jobOffsets, four
    // margins, columns, rows, box width, box heights, column lefts, row tops, strip width, height
    // and offset above, name sizes, heading box and size, digits font, then cut left, length and
    // heights.
    sheets.append({"Tbarcode_a4_ean13", StickerSheet::A4, Symbology::Ean13,
                   215.9, 279.4, false, 10, 10, 10, 10,
                   3, 10, 29.9, {15.1}, {{6.9}, {66.7}, {126.5}}, letterTops,
                   30, 5.3, 0, {12}, {}, 0, sans,
                   4.2, 178.3, {7.0, 28.4, 49.9, 71.3, 92.7, 114.2, 135.6, 157.0, 178.5, 200.2, 221.6}});

    sheets.append({"Tbarcode_a4_128", StickerSheet::A4, Symbology::Code128,
                   210, 297, false, 10, 10, 10, 10,
                   3, 10, 31.75, {13.2}, {{1.3}, {61.1}, {120.9}},
                   {1.1, 22.5, 43.9, 65.4, 86.8, 107.7, 129.1, 150.5, 172.2, 193.7},
                   32, 5.3, 0, {12, 12, 11, 11, 11, 11, 11, 11, 11, 11}, {}, 0, sans,
                   0.3, 178.3, {18.4, 39.8, 61.3, 82.7, 103.8, 125.3, 146.7, 167.9, 189.3, 210.5}});

    sheets.append({"Tbarcode_a9_ean13", StickerSheet::A9, Symbology::Ean13,
                   160, 220, true, 0, 0, 1, 0,
                   3, 10, 29.9, {14.55}, {{4.8}, {59.0}, {113.2}},
                   {2.4, 24.1, 46.6, 68.8, 90.8, 113.0, 134.9, 157.4, 179.4, 201.1},
                   30.2, 5.3, 0, {12}, {}, 0, sans,
                   0.8, 144.5, {20.5, 42.2, 65.0, 86.4, 108.6, 130.8, 153.3, 175.0, 198.3}});

    sheets.append({"Tbarcode_a9_128", StickerSheet::A9, Symbology::Code128,
                   160, 220, true, 0, 0, 1, 1,
                   3, 10, 31.75, {14.55},
                   {{4.8}, {57.9}, {112.4, 112.4, 112.4, 112.2, 112.4, 112.4, 112.4, 112.4, 112.4, 112.4}},
                   {2.4, 24.1, 46.0, 68.3, 90.0, 112.7, 134.9, 156.4, 178.9, 201.1},
                   32, 5.3, 0, {12}, {}, 0, sans,
                   0.8, 144.5, {20.0, 42.2, 65.2, 86.7, 109.1, 131.1, 153.3, 175.0, 198.3}});

    sheets.append({"Tbarcode_a10_ean13", StickerSheet::A10, Symbology::Ean13,
                   160, 220, true, 0, 0, 1, 1,
                   3, 8, 29.9, {14.3, 14.3, 14.3, 14.3, 14.3, 14.3, 14.3, 14.0},
                   {{6.1},
                    {59.5, 59.5, 59.3, 59.3, 58.2, 58.2, 58.2, 58.2},
                    {113.0, 113.0, 112.7, 112.7, 111.7, 111.7, 111.7, 111.7}},
                   {7.7, 34.9, 63.2, 91.0, 118.8, 147.6, 175.7, 202.9},
                   30.2, 5.3, 5.0, {12}, {}, 0, Font(QStringLiteral("EucrosiaUPC"), 14),
                   0.8, 144.5, {26.6, 54.6, 82.7, 110.2, 138.2, 167.1, 195.4}});

    sheets.append({"Tbarcode_a10_128", StickerSheet::A10, Symbology::Code128,
                   160, 220, true, 0, 0, 1, 0,
                   3, 8, 31.75, {15.1}, {{6.1}, {59.3}, {112.7}},
                   {5.3, 32.8, 60.9, 87.8, 116.4, 144.5, 174.1, 199.8},
                   32, 5.3, 2.1, {12}, {}, 0, sans,
                   0.8, 144.5, {26.3, 54.4, 82.4, 109.9, 138.2, 166.8, 195.1}});

    // Has no name strips but does have a heading box; being last makes it StickerGeometry's
    // fallback.
    sheets.append({"Tpbarcode13", StickerSheet::Register, Symbology::Ean13,
                   215.9, 279.4, false, 10, 10, 10, 10,
                   3, 10, 29.9, {15.1}, {{11.4}, {71.2}, {131.0}},
                   {25.4, 46.8, 68.3, 89.7, 111.1, 132.6, 154.0, 175.4, 197.1, 218.5},
                   0, 0, 0, {14}, {11.9, 13.0, 100.5, 6.4}, 14, sans,
                   8.7, 178.3, {20.5, 41.9, 63.4, 84.8, 106.2, 127.7, 149.1, 170.5, 192.0, 213.7, 235.1}});
    return sheets;
}

} // namespace

QSizeF StickerSheetGeometry::printedReach(const std::array<bool, 31> &printed, bool names, bool lines) const
{
    // Starting at -1 leaves QSizeF(-1, -1) when nothing prints, which isValid() reports as
    // invalid.
    double right = -1;
    double bottom = -1;
    // Every geometry has 3 columns and at most 10 rows, so k stays inside the 31-entry array,
    // whose entry 0 is unused.
    for (int k = 1; k <= positions(); ++k) {
        if (!printed.at(k))
            continue;
        const int row = rowOf(k, columns);
        const double left = boxLeft(row, columnOf(k, columns));
        const double top = rowTops.at(row);
        // For example, on the A4 EAN-13 sheet position 4 is row 1, column 0: left 6.9 and top 32.0
        // give right 36.8 and bottom 47.1.
        right = std::max(right, left + boxWidth);
        bottom = std::max(bottom, top + boxHeight(row));
        if (names) {
            right = std::max(right, left + stripWidth);
            bottom = std::max(bottom, top - stripAbove + stripHeight);
        }
    }
    if (lines) {
        // Cut lines count even with no position ticked, so with lines on the reach is valid.
        for (const double height : cutHeights) {
            right = std::max(right, cutLeft + cutLength);
            bottom = std::max(bottom, height);
        }
    }
    return QSizeF(right, bottom);
}

double StickerSheetGeometry::boxLeft(int row, int column) const
{
    return PerRow(columnLefts.at(column), row);
}

double StickerSheetGeometry::boxHeight(int row) const
{
    return PerRow(boxHeights, row);
}

double StickerSheetGeometry::namePointSize(int row) const
{
    return PerRow(namePointSizes, row);
}

const QList<StickerSheetGeometry> &StickerGeometries()
{
    // Built on the first call and shared by every later call.
    static const QList<StickerSheetGeometry> sheets = MakeGeometries();
    return sheets;
}

const StickerSheetGeometry &StickerGeometry(StickerSheet sheet, Symbology symbology)
{
    for (const StickerSheetGeometry &g : StickerGeometries()) {
        // The Register sheet matches whatever symbology is asked; anything that matches no entry
        // gets the last entry, the register sheet.
        if (g.sheet == sheet && (sheet == StickerSheet::Register || g.symbology == symbology))
            return g;
    }
    return StickerGeometries().last();
}
