// Stickers for what a goods-in document brought: the sheets each line takes and the laid-out job.
#include "stickers/document_stickers.h"

#include "db/data_connection.h"
#include "run_larderon.h"
#include "temp_data_folder.h"
#include "test_rows.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The array is indexed from 1, and entry 0 is never set; true marks a free position. Positions
// 1..positions start true and those in off are then cleared, so Ticks({}, 0) gives a sheet with no
// free position at all.
std::array<bool, 31> Ticks(std::initializer_list<int> off, int positions = 30)
{
    std::array<bool, 31> ticks{};
    for (int k = 1; k <= positions; ++k)
        ticks[k] = true;
    for (const int k : off)
        ticks[k] = false;
    return ticks;
}

// Reads back only positions 1-30 in ascending order, so a sheet's ticks can be compared with a
// Range or a brace list.
QList<int> Ticked(const std::array<bool, 31> &ticks)
{
    QList<int> on;
    for (int k = 1; k <= 30; ++k) {
        if (ticks[k])
            on.append(k);
    }
    return on;
}

// Inclusive at both ends; empty when first is greater than last.
QList<int> Range(int first, int last)
{
    QList<int> r;
    for (int k = first; k <= last; ++k)
        r.append(k);
    return r;
}

// Worked case: with 1-3 used, 30 stickers fill the 27 free positions 4-30 and put the remaining 3
// on a whole new sheet at 1-3. A first sheet with nothing free is skipped, not returned as an
// empty sheet, and a count of 0 gives no sheets.
TEST(DocumentStickers, SheetsFillTheFreePositionsThenWholeSheets)
{
    const std::array<bool, 31> allUsed = Ticks({}, 0);
    const struct
    {
        const char *name;
        std::array<bool, 31> first;
        int count;
        QList<QList<int>> sheets;
    } cases[] = {
        {"fits after the used ones", Ticks({1, 2, 3}), 5, {Range(4, 8)}},
        {"runs over to a second sheet", Ticks({1, 2, 3}), 30, {Range(4, 30), Range(1, 3)}},
        {"used positions in the middle", Ticks({2, 4}), 3, {{1, 3, 5}}},
        {"first sheet used up", allUsed, 2, {{1, 2}}},
        {"nothing to print", Ticks({}), 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QList<int>> sheets;
        // The first argument is the number of positions per sheet; each returned array is one
        // sheet to print.
        for (const auto &ticks : StickerSheetTicks(30, c.first, c.count))
            sheets.append(Ticked(ticks));
        EXPECT_EQ(sheets, c.sheets);
    }
}

// A fatal ASSERT in SetUp ends SetUp and gtest then skips the test body, so no test runs without a
// folder and an open connection.
class DocumentStickersData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        folder.use();
        QString error;
        connection = OpenDataConnection(&error);
        ASSERT_TRUE(connection) << error.toStdString();
        const QSqlDatabase db = connection->database();
        // RECV3000001 has a header row and three lines with quantities 2, 2.5 and -1; the line of
        // RECV3000002 must not appear in that document's runs.
        InsertTestRow(db, QStringLiteral("order0"), {{"INV_NO", "RECV3000001"}, {"CUST_NO", "S0001"}});
        InsertTestRow(db, QStringLiteral("order1"), {{"INV_NO", "RECV3000001"}, {"PRO_NO", "AB12"}, {"PRO_NAME", "Pen"}, {"PRO_QTY", 2.0}});
        InsertTestRow(db, QStringLiteral("order1"), {{"INV_NO", "RECV3000001"}, {"PRO_NO", "CD34"}, {"PRO_NAME", "Ink"}, {"PRO_QTY", 2.5}});
        InsertTestRow(db, QStringLiteral("order1"), {{"INV_NO", "RECV3000001"}, {"PRO_NO", "EF56"}, {"PRO_NAME", "Cap"}, {"PRO_QTY", -1.0}});
        InsertTestRow(db, QStringLiteral("order1"), {{"INV_NO", "RECV3000002"}, {"PRO_NO", "GH78"}, {"PRO_NAME", "Pad"}, {"PRO_QTY", 9.0}});
    }

    TempDataFolder folder;
    std::unique_ptr<Connection> connection;
};

// Pen 2 and Ink 2.5 (3 stickers); the line taking goods back gets none. The first sheet keeps the
// used position 1, each product starts its own sheet.
TEST_F(DocumentStickersData, TheJobIsFilledFromTheDocumentsLines)
{
    QList<StickerRun> runs;
    QString error;
    ASSERT_TRUE(ReadDocumentStickers(connection->database(), QStringLiteral("RECV3000001"), &runs, &error)) << error.toStdString();
    // Two runs, not three: the line with quantity -1 gives no run at all.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.at(0).code, QStringLiteral("AB12"));
    EXPECT_EQ(runs.at(0).count, 2);
    EXPECT_EQ(runs.at(1).count, 3);

    StickerRequest request;
    request.sheet = StickerSheet::A4;
    request.symbology = Symbology::Code128;
    request.printName = 1;
    // Position 1 is marked used, so the first run starts at position 2 on page one.
    request.printedSlots = Ticks({1});
    StickerProblem problem;
    const std::shared_ptr<ReportDocument> document = LayOutDocumentStickers(request, runs, false, &problem);
    ASSERT_TRUE(document) << problem.gloss.toStdString();
    // Two pages because each run starts a sheet of its own: AB12 takes positions 2-3 of page one
    // and CD34 takes 1-3 of page two.
    ASSERT_EQ(document->pages.size(), 2);
    // Lists each barcode_k item as "k=text" in position order, so a check catches both a wrong
    // position and a wrong code.
    const auto barcodes = [](const Page &page) {
        QStringList found;
        for (int k = 1; k <= 30; ++k) {
            if (const PageItem *item = page.find(QStringLiteral("barcode_%1").arg(k)))
                found.append(QStringLiteral("%1=%2").arg(k).arg(item->text));
        }
        return found;
    };
    EXPECT_EQ(barcodes(document->pages.at(0)), QStringList({"2=AB12", "3=AB12"}));
    EXPECT_EQ(barcodes(document->pages.at(1)), QStringList({"1=CD34", "2=CD34", "3=CD34"}));
    // printName is 1, so each sticker also carries a name_k item with the product name.
    EXPECT_EQ(document->pages.at(1).find(QStringLiteral("name_1"))->text, QStringLiteral("Ink"));

    // A code the symbology cannot take is refused, naming the product.
    request.symbology = Symbology::Ean13;
    // Only the symbology has changed since the accepted layout, so this refusal comes from the
    // code check alone.
    EXPECT_FALSE(LayOutDocumentStickers(request, runs, false, &problem));
    EXPECT_TRUE(problem.message.startsWith(QStringLiteral("AB12"))) << problem.message.toStdString();
}

// Argument order: command, data folder, --document and the document number, output path, then the
// sheet and symbology options.
TEST_F(DocumentStickersData, TheCommandWritesTheSheetsOfADocument)
{
    const QString out = folder.folder() + QStringLiteral("stickers.pdf");
    const CommandResult written = RunLarderon({QStringLiteral("pdf-stickers"), folder.folder(), QStringLiteral("--document"),
                                               QStringLiteral("RECV3000001"), out, QStringLiteral("--sheet"), QStringLiteral("a4"),
                                               QStringLiteral("--symbology"), QStringLiteral("code128")});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    QFile pdf(out);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Only the PDF signature at the start of the file is checked, not the pages.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));

    // A document number with no lines ends with exit code 1 and a message on stderr naming that
    // number.
    const CommandResult missing = RunLarderon({QStringLiteral("pdf-stickers"), folder.folder(), QStringLiteral("--document"),
                                               QStringLiteral("RECV3999999"), out, QStringLiteral("--sheet"), QStringLiteral("a4"),
                                               QStringLiteral("--symbology"), QStringLiteral("code128")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("RECV3999999"))) << missing.err.toStdString();
}

} // namespace
