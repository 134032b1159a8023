/*
 * Renders page items onto an image of a 120 × 60 mm sheet at 20 pixels per millimetre and measures
 * the dark pixels in millimetres. The tests use this to check where the page painter puts text,
 * underlines, rules and frames. InkOf reduces an image, or one region of it, to the bounding box
 * of its ink. StemsAcross counts strokes along one pixel row. The expected positions come from the
 * font helpers BaselineOffsetMm, TextWidthMm and LineHeightMm, so the tests follow the fonts' own
 * metrics.
 */
#include "report/page_painter.h"
#include "report/fonts.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// One pixel is 0.05 mm, which is why most tolerances below are 0.05 or 0.06 mm, about one pixel.
constexpr double kPixelsPerMm = 20;
const QSizeF kSheet(120, 60);

// The rect is x, y, width and height in millimetres; the single-line tests pass a height of 0.
PageItem TextItem(const QString &text, QRectF rect, const FontRequest &font, Align align = Align::Left)
{
    PageItem item;
    item.kind = ElementKind::Text;
    item.text = text;
    item.rect = rect;
    item.font = font;
    item.align = align;
    return item;
}

// The inked area of an image in millimetres: left, top, right, bottom of the dark pixels.
struct Ink
{
    // The sentinels start beyond any coordinate; right stays -1 until a dark pixel is seen, which
    // is what any() tests.
    double left = 1e9, top = 1e9, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

Ink InkOf(const QImage &image, QRectF withinMm = QRectF(0, 0, 1e9, 1e9))
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel belongs to the region by its centre, so a pixel split by the region's edge
            // is counted on one side only.
            const QPointF mm((x + 0.5) / kPixelsPerMm, (y + 0.5) / kPixelsPerMm);
            // Gray below 128 counts as ink; the default region covers any sheet.
            if (!withinMm.contains(mm) || qGray(image.pixel(x, y)) >= 128)
                continue;
            // Left and top take a pixel's near edge and right and bottom its far edge, so a single
            // pixel at x = 200 spans 10.00 to 10.05 mm.
            ink.left = std::min(ink.left, x / kPixelsPerMm);
            ink.right = std::max(ink.right, (x + 1) / kPixelsPerMm);
            ink.top = std::min(ink.top, y / kPixelsPerMm);
            ink.bottom = std::max(ink.bottom, (y + 1) / kPixelsPerMm);
        }
    }
    return ink;
}

QImage Render(const QList<PageItem> &items)
{
    Page page;
    page.items = items;
    // Each call paints a fresh page, so the items of one case never show in another.
    return RenderPageImage(page, kSheet, kPixelsPerMm);
}

// Checks that text in two faces at the same size and top stands on the same baseline.
TEST(PagePainter, FacesOfOneRowShareTheBaseline)
{
    // Capital H stands on the baseline; both faces at the same requested size and top.
    const QImage image = Render({TextItem("HHH", {5, 10, 40, 0}, Font("EucrosiaUPC", 14)),
                                 TextItem("HHH", {60, 10, 40, 0}, Font("CordiaUPC", 14))});
    // The two regions are split between x = 50 and 55 mm, so each face is measured alone.
    const Ink serif = InkOf(image, QRectF(0, 0, 50, 60));
    const Ink sans = InkOf(image, QRectF(55, 0, 60, 60));
    ASSERT_TRUE(serif.any() && sans.any());
    // The baselines must agree within about one pixel, and both must lie at the frame top plus the
    // font's baseline offset.
    EXPECT_NEAR(serif.bottom, sans.bottom, 0.06);
    EXPECT_NEAR(serif.bottom, 10 + BaselineOffsetMm(Font("EucrosiaUPC", 14)), 0.1);
}

// Checks that text wider than its frame is cut at the frame edges, not shrunk, for each alignment.
TEST(PagePainter, TextNeverDrawsOutsideItsFrameWidth)
{
    const struct
    {
        const char *name;
        Align align;
    } cases[] = {{"Left", Align::Left}, {"Center", Align::Center}, {"Right", Align::Right}};
    const QString longText = QStringLiteral("ห้างหุ้นส่วนจำกัด ลาร์เดอรอน เทรดดิ้ง สาขาที่ 0001");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The 25 mm frame runs from 30 to 55 mm, and the text is far wider than that.
        const QImage image = Render({TextItem(longText, {30, 20, 25, 0}, Font("EucrosiaUPC", 14), c.align)});
        const Ink ink = InkOf(image);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.left, 30 - 0.05);
        EXPECT_LE(ink.right, 55 + 0.05);
        // Cut at the edge, not shrunk: the ink runs from edge to edge.
        EXPECT_LT(ink.left, 30.5);
        EXPECT_GT(ink.right, 54.5);
    }
}

// A text too long for its frame shows its beginning whatever its alignment: cut at the frame's
// right edge, or condensed evenly over the whole frame, exactly as a left-aligned text is.
TEST(PagePainter, TooLongTextShowsItsBeginningWhateverItsAlignment)
{
    const FontRequest font = Font("EucrosiaUPC", 14);
    const QString text = QStringLiteral("ก๋วยเตี๋ยวน้ำใส ปั๊มน้ำ ฝั่งซ้าย 1,234.50");
    // The natural width sets the first two frames at 90% and 50% of it.
    const double width = TextWidthMm(text, font);
    const struct
    {
        const char *name;
        double frameWidth;
        bool wrapped;
    } cases[] = {{"Condensed", width * 0.9, false},
                 {"Cut", width / 2, false},
                 {"WrappedLineWiderThanItsFrame", TextWidthMm(QStringLiteral("ฒ"), font) / 2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto render = [&](Align align) {
            PageItem item = TextItem(c.wrapped ? QStringLiteral("ฒ") : text, {20, 20, c.frameWidth, 8},
                                     font, align);
            item.wordWrap = c.wrapped;
            return Render({item});
        };
        const QImage left = render(Align::Left);
        ASSERT_TRUE(InkOf(left).any());
        for (const Align align : {Align::Center, Align::Right}) {
            const QImage image = render(align);
            const Ink ink = InkOf(image);
            // QImage equality compares pixels, so the centred and right-aligned renders must match
            // the left-aligned one exactly.
            EXPECT_EQ(image, left) << "align " << int(align) << ": ink from " << ink.left << " to "
                                   << ink.right << ", left-aligned from " << InkOf(left).left
                                   << " to " << InkOf(left).right;
        }
    }
}

// Vertical strokes crossing the row y (in millimetres) of the image.
int StemsAcross(const QImage &image, double y)
{
    // The row index truncates, so y = 10.03 mm reads pixel row 200.
    const int row = int(y * kPixelsPerMm);
    int stems = 0;
    bool inStem = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool dark = qGray(image.pixel(x, row)) < 128;
        // A stem is counted at each light-to-dark change along the row, so a stroke touching x = 0
        // still counts.
        stems += dark && !inStem ? 1 : 0;
        inStem = dark;
    }
    return stems;
}

// Checks that text slightly too wide for its frame is condensed whole, while text much too wide is
// cut.
TEST(PagePainter, SlightlyTooWideTextIsCondensedToItsFrame)
{
    const FontRequest font = Font("EucrosiaUPC", 14);
    // Ten Hs have two stems each, so a whole text crosses the row 1 mm above the baseline 20
    // times.
    const double width = TextWidthMm("HHHHHHHHHH", font);
    const double stemRow = 20 + BaselineOffsetMm(font) - 1;
    const struct
    {
        const char *name;
        double frameWidth;
        bool whole;
    } cases[] = {{"Fits", width + 1, true}, {"TenPercentWider", width * 0.9, true},
                 {"HalfAgainAsWide", width / 1.5, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Render({TextItem("HHHHHHHHHH", {10, 20, c.frameWidth, 0}, font, Align::Right)});
        const Ink ink = InkOf(image);
        EXPECT_GE(ink.left, 10 - 0.05);
        EXPECT_LE(ink.right, 10 + c.frameWidth + 0.05);
        if (c.whole) {
            EXPECT_EQ(StemsAcross(image, stemRow), 20);
        } else {
            EXPECT_LT(StemsAcross(image, stemRow), 20);
        }
    }
}

// Checks that text narrower than its frame keeps its left, right or centred alignment.
TEST(PagePainter, ShortTextKeepsItsAlignment)
{
    const struct
    {
        const char *name;
        Align align;
        double expectedLeft;  // of the ink, roughly
        double expectedRight;
    } cases[] = {{"Left", Align::Left, 30, -1}, {"Right", Align::Right, -1, 90}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Ink ink = InkOf(Render({TextItem("1,234.50", {30, 20, 60, 0}, Font("CordiaUPC", 14), c.align)}));
        ASSERT_TRUE(ink.any());
        if (c.expectedLeft >= 0) {
            EXPECT_NEAR(ink.left, c.expectedLeft, 0.5);
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(ink.right, c.expectedRight, 0.5);
        }
    }
    const Ink centred = InkOf(Render({TextItem("1,234.50", {30, 20, 60, 0}, Font("CordiaUPC", 14), Align::Center)}));
    // The middle of the 30 to 90 mm frame is 60 mm, so centred ink must be balanced about it.
    EXPECT_NEAR((centred.left + centred.right) / 2, 60, 0.5);
}

// Underlined text gets one thin rule just under its baseline, under the whole text.
TEST(PagePainter, UnderlineRunsUnderTheWholeText)
{
    const QString text = QStringLiteral("ก๋วยเตี๋ยวน้ำใส ปั๊มน้ำ");
    const QImage plain = Render({TextItem(text, {10, 20, 80, 0}, Font("EucrosiaUPC", 14, "B"))});
    const FontRequest font = Font("EucrosiaUPC", 14, "BU");
    const QImage underlined = Render({TextItem(text, {10, 20, 80, 0}, font)});
    Ink rule;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == underlined.pixel(x, y))
                continue;
            rule.left = std::min(rule.left, x / kPixelsPerMm);
            rule.right = std::max(rule.right, (x + 1) / kPixelsPerMm);
            rule.top = std::min(rule.top, y / kPixelsPerMm);
            rule.bottom = std::max(rule.bottom, (y + 1) / kPixelsPerMm);
        }
    }
    ASSERT_TRUE(rule.any());
    const double baseline = 20 + BaselineOffsetMm(font);
    EXPECT_GE(rule.top, baseline - 0.05);
    // The rule must start at or below the baseline and stay within 1.5 mm under it.
    EXPECT_LT(rule.bottom, baseline + 1.5);
    EXPECT_NEAR(rule.left, 10, 0.1);
    // The rule spans the text's measured width from the frame's left edge, not the whole 80 mm
    // frame.
    EXPECT_NEAR(rule.right, 10 + TextWidthMm(text, font), 0.1);
}

// Checks that wrapped text shows several lines but draws none beyond the frame's width or below
// its bottom.
TEST(PagePainter, WrappedTextShowsTheLinesThatFitItsFrame)
{
    // Twelve repeats far exceed the 30 × 12 mm frame, so both the width and height limits come
    // into play.
    PageItem item = TextItem(QStringLiteral("สินค้า ทดสอบ ").repeated(12), {10, 10, 30, 12},
                             Font("EucrosiaUPC", 14));
    item.wordWrap = true;
    const Ink ink = InkOf(Render({item}));
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.left, 10 - 0.05);
    EXPECT_LE(ink.right, 40 + 0.05);
    EXPECT_GT(ink.bottom, 10 + 2 * LineHeightMm(item.font)); // more than one line
    EXPECT_LE(ink.bottom, 22 + 0.05);                        // none below the frame
}

// Checks that frames and rules land at their places, with the pen's half width on each side of the
// edge.
TEST(PagePainter, RulesAndFramesAtTheirPlaces)
{
    PageItem frame;
    frame.kind = ElementKind::Rectangle;
    frame.rect = QRectF(10, 10, 50, 20);
    frame.penWidth = 0.5;
    PageItem rule;
    rule.kind = ElementKind::Line;
    rule.rect = QRectF(70, 40, 40, 0);
    rule.penWidth = 0.5;
    const QImage image = Render({frame, rule});
    const Ink box = InkOf(image, QRectF(0, 0, 65, 35));
    // A 0.5 mm pen is centred on the edge, so ink reaches 0.25 mm outside the frame: 10 − 0.25 =
    // 9.75 and 60 + 0.25 = 60.25.
    EXPECT_NEAR(box.left, 9.75, 0.06);
    EXPECT_NEAR(box.top, 9.75, 0.06);
    EXPECT_NEAR(box.right, 60.25, 0.06);
    EXPECT_NEAR(box.bottom, 30.25, 0.06);
    const Ink line = InkOf(image, QRectF(65, 35, 55, 25));
    // The rule's ink ends at 70 and 110 mm, with no half pen past its ends, but spreads 0.25 mm
    // above and below y = 40.
    EXPECT_NEAR(line.left, 70, 0.06);
    EXPECT_NEAR(line.right, 110, 0.06);
    EXPECT_NEAR(line.top, 39.75, 0.06);
    EXPECT_NEAR(line.bottom, 40.25, 0.06);
}

} // namespace
