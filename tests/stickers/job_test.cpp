/*
 * Tests the single-product sticker job. It checks the rewrite of the thirteenth EAN digit, the
 * length rules of each symbology, the hand-over of a request into the process-wide Shared() state,
 * and the limits on the offsets. HandOverStickerJob either refuses with a message and a gloss,
 * leaving Shared() as it was, or copies the code, name, margins, name and alignment choices and
 * ticked slots into it. The offset test does not trust StickerOffsetProblem alone: it lays out the
 * sheet and checks every printed item's rectangle against the paper, and requires both to agree.
 * Shared() persists across tests, so each test sets the fields it later reads.
 */
#include "stickers/sticker_job.h"

#include "../common/qt_printers.h"
#include "common/shared_state.h"
#include "report/report_layout.h"
#include "stickers/sticker_sheet.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(StickerJob, ThirteenthDigit)
{
    const struct
    {
        const char *code;
        const char *shown;
    } cases[] = {
        {"885099932001", "8850999320014"},     // 12 characters gain the check digit
        {"8850999320019", "8850999320014"},    // a wrong 13th is replaced
        {"8850999320014", "8850999320014"},    // a right one stays
        {"88509993200197", "88509993200147"},  // the 13th of a longer code is replaced, the rest kept
        {"88509993200", "88509993200"},        // fewer than 12 stay
        {"GLV-L", "GLV-L"},
    };
    // Codes of 12 or more characters get the check digit computed from their first twelve and
    // placed at position 13, and any characters after it are kept; shorter codes, letters or not,
    // pass through unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(WithThirteenthDigit(c.code), QString::fromLatin1(c.shown)) << c.code;
}

// isEmpty() means accepted. EAN-13 takes exactly 13 characters; Code 128 takes an even length from
// 2 to 12, so "ABC" (odd), "" (empty) and the 14-character code are refused.
TEST(StickerJob, LengthRules)
{
    const struct
    {
        Symbology symbology;
        const char *code;
        bool accepted;
    } cases[] = {
        {Symbology::Ean13, "8850999320014", true},  {Symbology::Ean13, "885099932001", false},
        {Symbology::Ean13, "88509993200147", false}, {Symbology::Code128, "88509993200147", false},
        {Symbology::Code128, "AB", true},           {Symbology::Code128, "ABC", false},
        {Symbology::Code128, "885099932001", true}, {Symbology::Code128, "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StickerLengthProblem(c.symbology, c.code).isEmpty(), c.accepted) << c.code;
    // The messages are compared exactly, spacing included.
    EXPECT_EQ(StickerLengthProblem(Symbology::Ean13, "1").message,
              QStringLiteral("พิมพ์เฉพาะรหัส EAN 13 เท่านั้น ..."));
    EXPECT_EQ(StickerLengthProblem(Symbology::Code128, "1").message,
              QStringLiteral("พิมพ์รหัสเฉพาะที่มีจำนวนหลักเป็นเลขคู่ เท่านั้น  เช่น 2, 4 , 6, 8, 10, หรือ 12 หลัก ..."));
}

// Every slot is ticked and the name is fixed; the offsets keep the defaults of StickerRequest.
StickerRequest Request(StickerSheet sheet, Symbology symbology, const QString &code)
{
    StickerRequest request;
    request.sheet = sheet;
    request.symbology = symbology;
    request.code = code;
    request.name = QStringLiteral("น้ำดื่ม");
    request.printedSlots.fill(true);
    return request;
}

TEST(StickerJob, HandOverFillsTheJobOrChangesNothing)
{
    // The barcode is set to "before" so that each refusal can be shown to have written nothing
    // into the shared state.
    SharedState &shared = Shared();
    shared.StickerBarcode = QStringLiteral("before");
    shared.StickerSlots.fill(true);

    const struct
    {
        const char *name;
        StickerRequest request;
        const char *message;
    } refused[] = {
        {"WrongLength", Request(StickerSheet::A4, Symbology::Ean13, "885099932001"), "พิมพ์เฉพาะรหัส EAN 13 เท่านั้น ..."},
        {"LettersInEan13", Request(StickerSheet::A4, Symbology::Ean13, "88509993200AB"), "รหัส EAN 13 ต้องเป็นตัวเลข 13 หลักเท่านั้น"},
        {"ThaiInCode128", Request(StickerSheet::A9, Symbology::Code128, "ก1"), "รหัส Code 128 ใช้ได้เฉพาะตัวอักษรภาษาอังกฤษ ตัวเลข และเครื่องหมายเท่านั้น"},
        {"OffsetNotANumber", [] {
             StickerRequest r = Request(StickerSheet::A9, Symbology::Ean13, "8850999320014");
             r.topText = QStringLiteral("x");
             return r;
         }(), "ตัวเลข...ไม่ถูกต้อง "},
        {"TopOffTheSheet", [] {
             StickerRequest r = Request(StickerSheet::A9, Symbology::Ean13, "8850999320014");
             r.topText = QStringLiteral("999");
             return r;
         }(), "ระยะกั้นบน (Top) ต้องอยู่ระหว่าง 0 ถึง 4.35 มม. สติกเกอร์จึงจะอยู่บนแผ่นทั้งหมด ..."},
        {"LeftBelowZero", [] {
             StickerRequest r = Request(StickerSheet::A10, Symbology::Code128, "AB12");
             r.leftText = QStringLiteral("-1");
             return r;
         }(), "ระยะกั้นซ้าย (Left) ต้องอยู่ระหว่าง 0 ถึง 15.55 มม. สติกเกอร์จึงจะอยู่บนแผ่นทั้งหมด ..."},
    };
    // Each refusal must give both the message and a non-empty gloss; the sheets differ, so the
    // allowed ranges in the offset messages differ too.
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        StickerProblem problem;
        EXPECT_FALSE(HandOverStickerJob(c.request, &problem));
        EXPECT_EQ(problem.message, QString::fromUtf8(c.message));
        EXPECT_FALSE(problem.gloss.isEmpty());
        EXPECT_EQ(shared.StickerBarcode, QStringLiteral("before"));
    }

    // An A10 job fills slots 1-24 and leaves 25-30 as they were.
    StickerRequest a10 = Request(StickerSheet::A10, Symbology::Ean13, "8850999320014");
    // Only slot 3 is ticked. A10 has 24 positions, so slots 25-30 keep the true set at 217, which
    // gives k == 3 || k > 24.
    a10.printedSlots.fill(false);
    a10.printedSlots[3] = true;
    a10.topText = QStringLiteral("2");
    a10.leftText = QStringLiteral("6");
    a10.printName = 1;
    a10.alignment = 2;
    StickerProblem problem;
    ASSERT_TRUE(HandOverStickerJob(a10, &problem)) << problem.message.toStdString();
    EXPECT_EQ(shared.StickerBarcode, QStringLiteral("8850999320014"));
    EXPECT_EQ(shared.StickerProductName, QStringLiteral("น้ำดื่ม"));
    EXPECT_DOUBLE_EQ(shared.StickerTopMargin, 2);
    EXPECT_DOUBLE_EQ(shared.StickerLeftMargin, 6);
    EXPECT_EQ(shared.StickerPrintName, 1);
    EXPECT_EQ(shared.StickerAlignment, 2);
    for (int k = 1; k <= 30; ++k)
        EXPECT_EQ(shared.StickerSlots[k], k == 3 || k > 24) << k;
}

// Whether every part of the sheet that prints lies on the paper, and the printable area sits where
// the offsets asked: laid out by the sheet itself, as the preview and the PDF show it.
bool LaidOutOnThePaper(const StickerRequest &request, double top, double left)
{
    // The geometry depends on both the sheet and the symbology, so the same sheet can have
    // different limits for EAN-13 and Code 128.
    const StickerSheetGeometry &g = StickerGeometry(request.sheet, request.symbology);
    StickerSheetValues values;
    values.barcode = request.code;
    values.productName = request.name;
    values.printedSlots = request.printedSlots;
    values.printName = request.printName == 1;
    values.printLines = request.printLines == 1;
    values.topOffset = top;
    values.leftOffset = left;
    const ReportDocument document = LayoutReport(BuildStickerSheet(g, values));
    // The offsets must end up exactly as the page margins; an offset that was clamped or dropped
    // fails here, before any item is checked.
    if (document.page.margins().top != top || document.page.margins().left != left)
        return false;
    // Allows for floating-point rounding where an item ends exactly on a paper edge.
    constexpr double kSlack = 1e-6;
    for (const PageItem &item : document.pages.value(0).items) {
        // Normalizing first keeps the edge comparisons right even for a rectangle stored with a
        // negative width or height.
        const QRectF rect = item.rect.normalized();
        if (rect.left() < -kSlack || rect.top() < -kSlack || rect.right() > g.paperWidth + kSlack
            || rect.bottom() > g.paperHeight + kSlack)
            return false;
    }
    return true;
}

// The offsets of the A9 and A10 sheets are taken exactly when every sticker that prints, with its
// name and the cut lines when they print, stays on the paper; a sheet printing only its first row
// may be moved further down. The A4 sheets do not use the offsets and take any number.
TEST(StickerJob, OffsetsAreTakenWhenEveryPrintedStickerStaysOnTheSheet)
{
    // Only positions 1-3 are ticked, the sheet printing its first row only.
    std::array<bool, 31> firstRow{};
    firstRow[1] = firstRow[2] = firstRow[3] = true;
    std::array<bool, 31> all{};
    all.fill(true);
    for (const StickerSheetGeometry &g : StickerGeometries()) {
        // Sheets without jobOffsets ignore the offsets; the loop at the end covers them.
        if (!g.jobOffsets)
            continue;
        // Three layouts: all stickers without names or lines, all with both, and the first row
        // with names only.
        for (const auto &[printed, names, lines] : {std::tuple{all, 0, 0}, std::tuple{all, 1, 1}, std::tuple{firstRow, 1, 0}}) {
            StickerRequest request = Request(g.sheet, g.symbology, g.symbology == Symbology::Ean13 ? "8850999320014" : "AB12");
            request.printedSlots = printed;
            request.printName = names;
            request.printLines = lines;
            // The offsets pass through text as the window's boxes would, and the validator's
            // verdict must match the layout's for every pair.
            const auto check = [&](double top, double left) {
                request.topText = QString::number(top);
                request.leftText = QString::number(left);
                const StickerProblem problem = StickerOffsetProblem(request);
                EXPECT_EQ(problem.isEmpty(), LaidOutOnThePaper(request, top, left))
                    << g.className.toStdString() << " names " << names << " lines " << lines << " top " << top
                    << " left " << left << ": " << problem.message.toStdString();
            };
            // Steps of 0.25 and 0.5 are exact binary fractions, so the sweeps reach both sides of
            // each limit with no rounding drift; negative values are covered too.
            for (double top = -1; top <= 8; top += 0.25)
                check(top, 6);
            for (double left = -1; left <= 20; left += 0.5)
                check(2, left);
            // Values far beyond the paper on each axis.
            check(200, 6);
            check(2, 200);
        }
    }
    // On A4 any text is accepted, even values that are negative or out of all range.
    for (const char *offset : {"999", "-5", "1e308"}) {
        StickerRequest a4 = Request(StickerSheet::A4, Symbology::Ean13, "8850999320014");
        a4.topText = a4.leftText = QString::fromLatin1(offset);
        EXPECT_TRUE(StickerOffsetProblem(a4).isEmpty()) << offset;
    }
}

// The register sheet checks only for 13 characters. The refusal leaves Shared() as it was, and the
// success writes the code and the name into it.
TEST(StickerJob, RegisterSheetNeedsThirteenCharacters)
{
    StickerProblem problem;
    EXPECT_FALSE(HandOverRegisterSheet("885099932001", "x", &problem));
    EXPECT_EQ(problem.message, QStringLiteral("รหัส 13 หลัก ( EAN13 ) เท่านั้น"));
    EXPECT_TRUE(HandOverRegisterSheet("8850999320014", "น้ำดื่ม", &problem));
    EXPECT_EQ(Shared().RegisterStickerCode, QStringLiteral("8850999320014"));
    EXPECT_EQ(Shared().RegisterStickerName, QStringLiteral("น้ำดื่ม"));
}

} // namespace
