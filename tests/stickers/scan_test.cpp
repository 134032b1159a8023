// End to end: every printed sticker scans to its value, and the sheet commands write what the
// window would.
#include "stickers/sticker_sheet.h"

#include "pdf_text.h"
#include "run_larderon.h"
#include "report/report_layout.h"
#include "report/report_output.h"
#include "temp_data_folder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Render resolution; 300 / 25.4 gives about 11.81 pixels per millimetre.
constexpr int kDpi = 300;

// Decodes each image with zbar; one line per symbol found.
QStringList Scan(const QStringList &files)
{
    // A single zbarimg run decodes every file, with no timeout; --quiet leaves one "TYPE:value"
    // line per symbol found, in file order. If the tool cannot start, the list is empty and the
    // comparison fails.
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--quiet")} + files);
    zbar.waitForFinished(-1);
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(StickerScan, EveryPrintedStickerOfEverySheetScans)
{
    for (const StickerSheetGeometry &g : StickerGeometries()) {
        SCOPED_TRACE(g.className.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const bool ean = g.symbology == Symbology::Ean13;
        StickerSheetValues values;
        // The EAN value carries a wrong thirteenth digit on purpose: the scan must read
        // 8850999320014, so the sheet prints the corrected code. The Code 128 value has 10
        // characters, an even length within the rule.
        values.barcode = ean ? QStringLiteral("8850999320019") : QStringLiteral("AB12345678");
        values.productName = QStringLiteral("น้ำดื่ม ขวด 600 มล.");
        values.printedSlots.fill(true);
        // The register sheet prints all 30 positions; every other sheet leaves out 2 and 5, hence
        // positions() - 2 crops below.
        if (g.sheet != StickerSheet::Register)
            values.printedSlots[2] = values.printedSlots[5] = false;
        values.printName = values.printLines = true;
        values.topOffset = 2;
        values.leftOffset = 6;
        const ReportDocument document = LayoutReport(BuildStickerSheet(g, values));

        const QString pdf = dir.filePath("sheet.pdf");
        QString error;
        ASSERT_TRUE(WriteReportPdf(document, pdf, &error)) << error.toStdString();
        // -singlefile writes one gray image, sheet.pgm, of the first page.
        RunPdfTool("pdftoppm", {"-r", QString::number(kDpi), "-gray", "-singlefile", pdf, dir.filePath("sheet")});
        const QImage sheet(dir.filePath("sheet.pgm"));
        ASSERT_FALSE(sheet.isNull());

        // One image per printed sticker, its box with a little white around it.
        QStringList crops;
        const double pixelsPerMm = kDpi / 25.4;
        for (const PageItem &item : document.pages.at(0).items) {
            if (item.kind != ElementKind::Barcode)
                continue;
            // Item rectangles are in millimetres. The 1.5 mm border gives the decoder a white
            // margin: a box starting at 10 mm starts at 8.5 mm, which is pixel 100 after
            // truncation.
            const QRectF box = item.rect.adjusted(-1.5, -1.5, 1.5, 1.5);
            const QRect pixels(int(box.left() * pixelsPerMm), int(box.top() * pixelsPerMm),
                               int(box.width() * pixelsPerMm), int(box.height() * pixelsPerMm));
            // The item's tag names the crop, so every sticker gets a file of its own.
            const QString file = dir.filePath(item.tag + ".png");
            ASSERT_TRUE(sheet.copy(pixels).save(file));
            crops.append(file);
        }
        const int ticked = g.sheet == StickerSheet::Register ? 30 : g.positions() - 2;
        ASSERT_EQ(crops.size(), ticked);
        const QString expected = ean ? QStringLiteral("EAN-13:8850999320014") : QStringLiteral("CODE-128:AB12345678");
        // Each crop must decode to exactly one symbol with the expected value; an extra, missing
        // or misread symbol changes the list.
        EXPECT_EQ(Scan(crops), QStringList(crops.size(), expected));
    }
}

TEST(StickerCommand, WritesTheSheetOrSaysWhyNot)
{
    TempDataFolder folder(true);
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    QTemporaryDir out;
    const QString pdf = out.filePath("stickers.pdf");

    // The product code comes before the output path. --skip 1,2 leaves out the first two
    // positions, and --top and --left set the offsets in millimetres.
    const CommandResult written = RunLarderon({"pdf-stickers", folder.folder(), "8850999320014", pdf, "--sheet",
                                               "a10", "--symbology", "ean13", "--names", "--lines", "--skip", "1,2",
                                               "--top", "3", "--left", "5"});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    // Standard output names the sheet class the command used.
    EXPECT_TRUE(written.out.contains("Tbarcode_a10_ean13")) << written.out.toStdString();
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("น้ำดื่ม ขวด 600 มล."))) << PdfText(pdf).toStdString();
    // pdfinfo reports points: 160 mm × 72 / 25.4 = 453.543 and 220 mm gives 623.622.
    EXPECT_TRUE(RunPdfTool("pdfinfo", {pdf}).contains("453.543 x 623.622 pts")); // 160 x 220 mm
    // "-" puts the sheet on the standard output, with nothing else there.
    const CommandResult piped = RunLarderon({"pdf-stickers", folder.folder(), "8850999320014", "-", "--sheet", "a10",
                                             "--symbology", "ean13"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // The whole stream must be one PDF, from its header to its end marker, with no other text on
    // standard output.
    EXPECT_TRUE(piped.outBytes.startsWith("%PDF-") && piped.outBytes.trimmed().endsWith("%%EOF"));

    // Exit code 1 is a refused product or value; exit code 2 is wrong usage of the options.
    const struct
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        const char *message;
    } cases[] = {
        {"OddCode128", {"GLV-L", "--sheet", "a4", "--symbology", "code128"}, 1, "พิมพ์รหัสเฉพาะที่มีจำนวนหลักเป็นเลขคู่"},
        {"ShortEan", {"A4-80G", "--sheet", "a9", "--symbology", "ean13"}, 1, "พิมพ์เฉพาะรหัส EAN 13 เท่านั้น ..."},
        {"UnknownProduct", {"NO-SUCH", "--sheet", "a9", "--symbology", "ean13"}, 1, "ไม่พบรหัสสินค้า NO-SUCH"},
        {"NoSheet", {"8850999320014", "--symbology", "ean13"}, 2, "--sheet and --symbology are needed"},
        {"BadSkip", {"8850999320014", "--sheet", "a4", "--symbology", "ean13", "--skip", "31"}, 2, "--skip"},
        {"RegisterInCode128", {"8850999320014", "--sheet", "register", "--symbology", "code128"}, 2, "EAN-13 only"},
        {"TopOffTheSheet", {"8850999320014", "--sheet", "a9", "--symbology", "ean13", "--top", "999"}, 1,
         "ระยะกั้นบน (Top) ต้องอยู่ระหว่าง 0 ถึง 4.35 มม."},
        {"LeftOffTheSheet", {"8850999320014", "--sheet", "a10", "--symbology", "ean13", "--lines", "--left", "1e308"}, 1,
         "ระยะกั้นซ้าย (Left) ต้องอยู่ระหว่าง 0 ถึง 14.7 มม."},
        {"NegativeTop", {"8850999320014", "--sheet", "a10", "--symbology", "ean13", "--top", "-2"}, 1,
         "ระยะกั้นบน (Top) ต้องอยู่ระหว่าง 0 ถึง 3.1 มม."},
        {"TopNotANumber", {"8850999320014", "--sheet", "a9", "--symbology", "ean13", "--top", "nan"}, 1, "ตัวเลข...ไม่ถูกต้อง"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = out.filePath(QStringLiteral("%1.pdf").arg(c.name));
        // The case's first argument, the product code, goes before the output file and its other
        // arguments after it, as in the call at 695.
        QStringList arguments = {QStringLiteral("pdf-stickers"), folder.folder(), c.arguments.first(), file};
        arguments += c.arguments.mid(1);
        const CommandResult result = RunLarderon(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        // A refused command must leave no output file behind.
        EXPECT_FALSE(QFile::exists(file));
    }
    // --help explains the command.
    EXPECT_EQ(RunLarderon({"pdf-stickers", "--help"}).exitCode, 0);
}

} // namespace
