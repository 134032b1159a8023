/*
 * Checks the printing helpers: choosing a layout from the document kind and LINE5, creating a
 * layout by class name, formatting numbers, building company and caption texts, computing priced
 * note totals and the amount in words. The fixture tests then prepare real layouts against the
 * printing fixture's data. They pass the document to a layout either through Shared().PrintDocNo
 * and PrintDocKind or through the fixture's prepared and laidOut helpers, and then inspect the
 * data read, the margins and the pages. The last two tests check that a failed prepare gives back
 * its data connection when at most five can be open.
 */
#include "printing/document_layout.h"
#include "printing/priced_note_layout.h"
#include "printing_fixture.h"

#include "common/baht_text.h"
#include "common/shared_state.h"
#include "db/data_connection.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Kind 5 always gives TPrnORD3, even with LINE5 '7' or empty. For kinds 1 and 3 the cases expect
// '0' to give TPrnDO9s, '1', '3' and '6' to give TPrnDO8, '2' and '4' to give TPrnDO2, and '5' to
// give TPrnDO1. LINE5 '7', an empty value, ' 1' with its leading space, and kinds 0 and 2 all give
// an empty name.
TEST(ChooseDocumentLayout, ByKindAndLine5)
{
    const struct
    {
        int kind;
        const char *line5;
        const char *layout;
    } cases[] = {
        {5, "0", "TPrnORD3"}, {5, "7", "TPrnORD3"}, {5, "", "TPrnORD3"},
        {1, "0", "TPrnDO9s"}, {3, "0", "TPrnDO9s"}, {1, "1", "TPrnDO8"},
        {3, "3", "TPrnDO8"},  {1, "6", "TPrnDO8"},  {1, "2", "TPrnDO2"},
        {3, "4", "TPrnDO2"},  {1, "5", "TPrnDO1"},  {3, "5", "TPrnDO1"},
        {1, "7", ""},         {3, "", ""},          {1, " 1", ""},
        {0, "1", ""},         {2, "1", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ChooseDocumentLayout(c.kind, QString::fromUtf8(c.line5)),
                  QString::fromUtf8(c.layout))
            << "kind " << c.kind << ", LINE5 '" << c.line5 << "'";
    }
}

// Every listed name must create a layout whose className matches it; TPrnDO3 is not listed and
// produces null.
TEST(CreateDocumentLayout, KnowsTheFiveClasses)
{
    for (const QString &name : DocumentLayoutNames()) {
        const std::unique_ptr<DocumentLayout> layout = CreateDocumentLayout(name);
        ASSERT_TRUE(layout) << name.toStdString();
        EXPECT_EQ(layout->className(), name);
    }
    EXPECT_EQ(DocumentLayoutNames().size(), 5);
    EXPECT_FALSE(CreateDocumentLayout(QStringLiteral("TPrnDO3")));
}

// The stored number is split into four prefix characters, one kind digit and the rest, joined with
// dashes, so ABCD1000123 becomes ABCD-1-000123. A short input leaves empty pieces: TORD5 gives
// TORD-5- and an empty string gives --.
TEST(ComposeDocumentNumber, PrefixKindAndRunningNumber)
{
    const struct
    {
        const char *stored;
        const char *shown;
    } cases[] = {
        {"ABCD1000123", "ABCD-1-000123"},
        {"RECV3000001", "RECV-3-000001"},
        {"TORD5", "TORD-5-"},
        {"", "--"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComposeDocumentNumber(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown));
}

// Each piece is a separator and a text. A text is trimmed, and if the result is empty it is
// dropped together with its separator; otherwise the separator is put in front of it, even for the
// first piece kept. For example, a, b and c give "" + "a", " " + "b" and "Tel. " + "c", which is
// "a bTel. c", and the second case keeps its leading space.
TEST(JoinPieces, TrimsAndSkipsEmptyPieces)
{
    const struct
    {
        const char *first;
        const char *second;
        const char *third;
        const char *joined;
    } cases[] = {
        {" 5 ตลาดเก่า ", "", "10900", "5 ตลาดเก่าTel. 10900"},
        {"", " แขวงลาดยาว", "", " แขวงลาดยาว"},
        {"  ", " ", "", ""},
        {"a", "b", "c", "a bTel. c"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(JoinPieces({{"", QString::fromUtf8(c.first)},
                              {" ", QString::fromUtf8(c.second)},
                              {"Tel. ", QString::fromUtf8(c.third)}}),
                  QString::fromUtf8(c.joined));
    }
}

// The address and short lines keep fixed spaces when settings are missing: with no settings at
// all, the address line is four spaces and both short lines are two spaces. The contact line drops
// a field whose setting is empty or blank, as the empty fax and the blank email in TelephoneOnly
// show.
TEST(CompanyTexts, AddressAndContactLines)
{
    const struct
    {
        const char *name;
        QVariantMap settings;
        const char *address;
        const char *contact;
        const char *shortAddress;
        const char *shortContact;
    } cases[] = {
        {"All",
         {{"OF_ADD1", " 88/8 ถนนงามวงศ์วาน "}, {"OF_ADD2", "แขวงลาดยาว"}, {"OF_ADD4", "กรุงเทพฯ"},
          {"OF_ZIP", "10900"}, {"OF_TEL", "02-940-1234"}, {"OF_FAX", "02-940-1235"},
          {"OF_EMAIL", "a@b.example"}},
         "88/8 ถนนงามวงศ์วาน แขวงลาดยาว กรุงเทพฯ 10900 ",
         " Tel. 02-940-1234 Fax. 02-940-1235 Email : a@b.example",
         "88/8 ถนนงามวงศ์วาน แขวงลาดยาว ",
         "กรุงเทพฯ 10900 Tel. 02-940-1234 Fax. 02-940-1235 Email : a@b.example"},
        {"TelephoneOnly",
         {{"OF_ADD1", "1 ถนนหนึ่ง"}, {"OF_TEL", "02-1"}, {"OF_FAX", ""}, {"OF_EMAIL", "  "}},
         "1 ถนนหนึ่ง    ", " Tel. 02-1", "1 ถนนหนึ่ง  ", "  Tel. 02-1"},
        {"Nothing", {}, "    ", "", "  ", "  "},
    };
    for (const auto &c : cases) {
        DocumentPrintData data;
        data.settings = c.settings;
        EXPECT_EQ(data.companyAddressLine(), QString::fromUtf8(c.address)) << c.name;
        EXPECT_EQ(data.companyContactLine(), QString::fromUtf8(c.contact)) << c.name;
        EXPECT_EQ(data.shortNoteAddressLine(), QString::fromUtf8(c.shortAddress)) << c.name;
        EXPECT_EQ(data.shortNoteContactLine(), QString::fromUtf8(c.shortContact)) << c.name;
    }
}

// Kinds 1 and 3 take the title, party caption and left signature from their own settings, and both
// take F_APPROVE for the right signature. Kind 5 takes H_BILL_ORDER and M_IN, but its two
// signature captions are fixed texts rather than settings. Kind 2 gives empty captions.
TEST(CaptionsForKind, TitlesAndCaptionsFromTheSettings)
{
    const QVariantMap settings = {{"H_BILL_OUT", "out"}, {"H_BILL_IN", "in"},
                                  {"H_BILL_ORDER", "order"}, {"M_OUT", "m-out"},
                                  {"M_IN", "m-in"}, {"F_OUT", "f-out"},
                                  {"F_IN", "f-in"}, {"F_APPROVE", "approve"}};
    const struct
    {
        int kind;
        const char *title, *party, *left, *right;
    } cases[] = {
        {1, "out", "m-out", "f-out", "approve"},
        {3, "in", "m-in", "f-in", "approve"},
        {5, "order", "m-in", "ผู้สั่งของ", "ผู้อนุมัติ"},
        {2, "", "", "", ""},
    };
    for (const auto &c : cases) {
        const DocumentCaptions captions = CaptionsForKind(settings, c.kind);
        EXPECT_EQ(captions.title, QString::fromUtf8(c.title)) << c.kind;
        EXPECT_EQ(captions.partyCaption, QString::fromUtf8(c.party)) << c.kind;
        EXPECT_EQ(captions.leftSignature, QString::fromUtf8(c.left)) << c.kind;
        EXPECT_EQ(captions.rightSignature, QString::fromUtf8(c.right)) << c.kind;
    }
}

TEST(PricedNoteTotals, SubtotalFromQuantityAndPriceLessLineDiscount)
{
    const QList<QVariantMap> lines = {
        {{"PRO_QTY", 2.0}, {"UNIT_PRICE", 100.0}, {"DISCOUNT", 10.0}, {"PRICE", 999.0}},
        {{"PRO_QTY", 1.0}, {"UNIT_PRICE", 50.0}, {"DISCOUNT", 0.0}},
        {{"PRO_QTY", 3.0}, {"UNIT_PRICE", 0.0}, {"DISCOUNT", -5.0}},
    };
    // The PRICE of 999 on the first line does not reach the subtotal, which is built from
    // quantity, unit price and line discount. The header DISCOUNT of 20 then takes 230 down to
    // 210, and the grand total equals the amount after discount.
    const PricedNoteTotals totals = ComputePricedNoteTotals(lines, {{"DISCOUNT", 20.0}});
    EXPECT_DOUBLE_EQ(totals.subtotal, 230.0);
    EXPECT_DOUBLE_EQ(totals.discount, 20.0);
    EXPECT_DOUBLE_EQ(totals.afterDiscount, 210.0);
    EXPECT_DOUBLE_EQ(totals.grandTotal, 210.0);
}

TEST(PricedNoteTotals, GrandTotalInWords)
{
    const struct
    {
        double total;
        qint64 spelled; // amount x 10000 as BahtText takes it
    } cases[] = {
        {210.0, 2100000}, {0.0, 0}, {1234.567, 12345700}, {0.004, 0}, {99.995, 1000000},
    };
    for (const auto &c : cases) {
        const QString words = BahtText(c.spelled);
        EXPECT_EQ(GrandTotalWords(c.total), u'<' + words + u'>') << c.total;
    }
    EXPECT_EQ(GrandTotalWords(0.0), QStringLiteral("<>"));
}

// Gives the fixture-based tests below their own suite name on top of PrintingTest.
class PrintDataTest : public PrintingTest
{
};

TEST_F(PrintDataTest, MarginsFromTheSettings)
{
    const struct
    {
        const char *layout;
        double top, left;
        double right, bottom;
    } cases[] = {
        {"TPrnDO8", 5, 3, 5.08, 7.5},   {"TPrnORD3", 5, 3, 5.08, 7.5},
        {"TPrnDO9s", 5, 3, 5.08, 17.0}, {"TPrnDO2", 5, 3, 0, 7.5},
        {"TPrnDO1", 5, 3, 0, 7.5},      {"TPrnDO9s", 10, 5, 5.08, 12.0},
        {"TPrnDO8", 20, 0, 5.08, 0},    {"TPrnDO9s", 30, 2, 5.08, 0},
    };
    for (const auto &c : cases) {
        setSettings({{"PRN_TOP", c.top}, {"PRN_LEFT", c.left}});
        // The order layout is given an order number, and every other layout is given an issue
        // number.
        const QString number = QString::fromUtf8(c.layout) == u"TPrnORD3"
                                   ? QStringLiteral("TORD5000001")
                                   : QStringLiteral("ISSU1000001");
        const auto document = laidOut(QString::fromUtf8(c.layout), number);
        const Margins &m = document->page.margins();
        EXPECT_DOUBLE_EQ(m.top, c.top) << c.layout;
        EXPECT_DOUBLE_EQ(m.left, c.left) << c.layout;
        EXPECT_DOUBLE_EQ(m.right, c.right) << c.layout;
        EXPECT_NEAR(m.bottom, c.bottom, 1e-9) << c.layout << " top " << c.top;
    }
}

TEST_F(PrintDataTest, ReadsTheDocumentOfTheHandedOverKind)
{
    const struct
    {
        const char *layout;
        const char *number;
        const char *party; // CUST_NO of the party row read
        int lines;
    } cases[] = {
        {"TPrnDO8", "ISSU1000001", "C0002", 3},
        {"TPrnDO8", "RECV3000003", "S0003", 2},
        {"TPrnORD3", "TORD5000002", "S0002", 2},
        {"TPrnDO1", "ISSU1000003", "C0003", 3},
        // A number of another kind than the layout reads: no header, no lines, no party.
        {"TPrnDO1", "RECV3000002", "", 0},
        {"TPrnORD3", "ISSU1000001", "", 0},
        {"TPrnDO1", "TORD5000001", "", 0},
    };
    for (const auto &c : cases) {
        const auto layout = prepared(QString::fromUtf8(c.layout), QString::fromUtf8(c.number));
        ASSERT_TRUE(layout);
        const DocumentPrintData &data = layout->data();
        EXPECT_EQ(data.docNo, QString::fromUtf8(c.number));
        EXPECT_EQ(data.headerText("INV_NO"), *c.party ? QString::fromUtf8(c.number) : QString())
            << c.layout << " " << c.number;
        EXPECT_EQ(data.partyText("CUST_NO"), QString::fromUtf8(c.party)) << c.number;
        EXPECT_EQ(data.lines.size(), c.lines) << c.layout << " " << c.number;
        // The expectation relies on the fixture setting LINE5 to '1' for these tests.
        EXPECT_EQ(data.setting("LINE5"), QStringLiteral("1"));
        EXPECT_FALSE(data.logo.isNull());
        // The number prints all the same, on an otherwise empty page when no header was found.
        ASSERT_EQ(layout->document()->pages.size(), 1);
        EXPECT_TRUE(layout->document()->pages[0].find("number"));
    }
}

TEST_F(PrintDataTest, MissingLogoStopsThePreparationAndFreesTheConnection)
{
    // With logo.bmp removed, prepare must fail for every layout, leave no document, and name the
    // file in its error.
    ASSERT_TRUE(QFile::remove(folder.folder() + "logo.bmp"));
    Shared().PrintDocNo = QStringLiteral("ISSU1000001");
    Shared().PrintDocKind = 1;
    for (const QString &name : DocumentLayoutNames()) {
        const std::unique_ptr<DocumentLayout> layout = CreateDocumentLayout(name);
        QString error;
        EXPECT_FALSE(layout->prepare(&error)) << name.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("logo.bmp"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("อ่านไฟล์รูปภาพ"))) << error.toStdString();
        // Qt's reason in brackets after the Thai sentence (Thai itself where the program runs).
        EXPECT_TRUE(error.endsWith(QStringLiteral(" ไม่ได้ (File not found)"))) << error.toStdString();
        EXPECT_FALSE(layout->document());
    }
    // Every connection slot is free again.
    std::vector<std::unique_ptr<Connection>> connections;
    // All five connections must open, which shows that every one of the failed prepares above
    // released the connection it had taken.
    for (int i = 0; i < 5; ++i) {
        QString error;
        connections.push_back(OpenDataConnection(&error));
        EXPECT_TRUE(connections.back()) << "slot " << i << ": " << error.toStdString();
    }
}

TEST_F(PrintDataTest, ConnectionLimitStopsThePreparation)
{
    std::vector<std::unique_ptr<Connection>> connections;
    // Holding five open connections leaves none for prepare, so it must fail with a non-empty
    // error.
    for (int i = 0; i < 5; ++i) {
        QString error;
        connections.push_back(OpenDataConnection(&error));
        ASSERT_TRUE(connections.back()) << error.toStdString();
    }
    Shared().PrintDocNo = QStringLiteral("ISSU1000001");
    Shared().PrintDocKind = 1;
    const std::unique_ptr<DocumentLayout> layout = CreateDocumentLayout(QStringLiteral("TPrnDO8"));
    QString error;
    EXPECT_FALSE(layout->prepare(&error));
    EXPECT_FALSE(error.isEmpty());
    // Once one connection is closed, the same layout object can prepare. The sixth connection that
    // opens afterwards shows that the successful prepare gave its slot back too.
    connections.pop_back();
    EXPECT_TRUE(layout->prepare(&error)) << error.toStdString();
    QString again;
    EXPECT_TRUE(OpenDataConnection(&again)) << again.toStdString();
}

} // namespace
