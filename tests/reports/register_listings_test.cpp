/*
 * Tests the product listing and the supplier, requisitioner and employee registers through three
 * entry points: the search functions, the Tfind_product_code window and the report command.
 * ProductListingTest seeds four products and two documents. It loads PostedSumsLookup once in
 * SetUp, and each search passes those sums to SearchProducts. The stock on hand for a row is the
 * product's PRO_TOTAL plus the posted lines that name its code. Each test checks that the window
 * and the command give the same rows, the same figures and the same CSV bytes. RegisterListingTest
 * inserts raw rows and checks the address line and the previews for each register.
 */
#include "reports_fixture.h"
#include "test_rows.h"

#include "common/win874.h"
#include "common/atomic_file.h"
#include "db/row_insert.h"
#include "engine/data_store.h"
#include "report/report_layout.h"
#include "report/report_preview.h"
#include "reports/find_product_code.h"
#include "reports/register_listing_layouts.h"
#include "reports/register_listing_reports.h"
#include "reports/register_listings.h"
#include "run_larderon.h"
#include "ui/fake_dialogs.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Builds one product row with the unit fixed to the same value, so the CSV's unit column is the
// same on every row.
QVariantMap Product(const char *code, const char *name, const char *group, double total)
{
    return {{QStringLiteral("PRO_NO"), QString::fromUtf8(code)}, {QStringLiteral("PRO_NAME"), QString::fromUtf8(name)},
            {QStringLiteral("PRO_GROUP"), QString::fromUtf8(group)}, {QStringLiteral("PRO_TOTAL"), total},
            {QStringLiteral("PRO_UNIT"), QStringLiteral("ชิ้น")}};
}

// Keeps only PRO_NO, in row order, so a test can compare both the filter and the sort with one
// list.
QStringList Codes(const QList<QVariantMap> &rows)
{
    QStringList codes;
    for (const QVariantMap &row : rows)
        codes.append(row.value(QStringLiteral("PRO_NO")).toString());
    return codes;
}

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// equals an empty expected CSV.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Four products, one coded like the old all-products text, with posted and unposted lines.
class ProductListingTest : public ReportsTest
{
protected:
    // Only lines without STK_POST set to 0 count toward stock on hand, so the second document
    // mixes one posted line and one unposted line for the same product.
    void SetUp() override
    {
        ReportsTest::SetUp();
        addProduct(Product("PEN-1", "ปากกา \"ดี\"", "STAT", 10));
        addProduct(Product("PEN-2", "ปากกาแดง", "STAT", 0));
        addProduct(Product("GLU-1", "กาว", "GLUE", 1.5));
        // This code holds Latin and Thai letters together, so it lands apart from the others in
        // both code order and name order.
        addProduct(Product("aา1lสสp2wสากดwp", "ของแปลก", "MISC", 0));
        // Receipt lines add to stock: PEN-1 gains 5 and GLU-1 gains 2.
        addDocument(QStringLiteral("RECV3000001"), QStringLiteral("01/02/2551"),
                    {{{"PRO_NO", "PEN-1"}, {"PRO_QTY", 5.0}}, {{"PRO_NO", "GLU-1"}, {"PRO_QTY", 2.0}}});
        // The 3 is an issue that counts against stock; the 40 carries STK_POST 0 and must be left
        // out of every total.
        addDocument(QStringLiteral("ISSU1000001"), QStringLiteral("02/02/2551"),
                    {{{"PRO_NO", "PEN-1"}, {"PRO_QTY", 3.0}}, {{"PRO_NO", "PEN-1"}, {"PRO_QTY", 40.0}, {"STK_POST", 0.0}}});
        QString error;
        // The sums are loaded after both documents exist, so search() sees their lines; documents
        // added later in a test are not in this lookup.
        ASSERT_TRUE(sums.load(db(), &error)) << error.toStdString();
    }

    // A failed search is recorded as a test failure but still returns the rows gathered so far, so
    // the caller's comparison also reports it.
    QList<QVariantMap> search(ProductSearch by, const char *text, ProductSort sort = ProductSort::Code)
    {
        QList<QVariantMap> rows;
        QString error;
        EXPECT_TRUE(SearchProducts(db(), sums, by, QString::fromUtf8(text), sort, &rows, &error)) << error.toStdString();
        return rows;
    }

    // Filled in SetUp and shared by every search() call in the test.
    PostedSumsLookup sums;
    FakeDialogs dialogs;
};

// A Name search needs the whole name unless the text holds %, and a Code search needs the whole
// code in either letter case. The part and Group choices match anywhere in the field, and All
// ignores the text.
TEST_F(ProductListingTest, TheSixSearchChoicesAndTheStockOnHand)
{
    const struct
    {
        ProductSearch by;
        const char *text;
        QStringList codes;
    } cases[] = {
        {ProductSearch::Name, "ปากกาแดง", {"PEN-2"}},
        {ProductSearch::Name, "ปากกา", {}},                     // a part of a name is no whole name
        {ProductSearch::Name, "ปากกา%", {"PEN-1", "PEN-2"}},    // unless it holds a pattern
        {ProductSearch::NamePart, "กา", {"GLU-1", "PEN-1", "PEN-2"}},
        {ProductSearch::Code, "pen-1", {"PEN-1"}},              // Latin letters in either case
        {ProductSearch::Code, "PEN", {}},
        {ProductSearch::CodePart, "EN", {"PEN-1", "PEN-2"}},
        {ProductSearch::Group, "TA", {"PEN-1", "PEN-2"}},
        {ProductSearch::All, "whatever", {"GLU-1", "PEN-1", "PEN-2", "aา1lสสp2wสากดwp"}},
    };
    // SCOPED_TRACE tags any failure with the search text, so a failing case in the table can be
    // found.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Codes(search(c.by, c.text)), c.codes);
    }
    // In name order the Thai names sort กาว, ของแปลก, ปากกา "ดี", ปากกาแดง, which is not the code
    // order used in the table above.
    EXPECT_EQ(Codes(search(ProductSearch::All, "", ProductSort::Name)), QStringList({"GLU-1", "aา1lสสp2wสากดwp", "PEN-1", "PEN-2"}));
    const QList<QVariantMap> all = search(ProductSearch::All, "");
    // In code order row 1 is PEN-1, whose total of 10 plus 5 received minus 3 issued gives 12.
    EXPECT_EQ(all.at(1).value(QStringLiteral("M_PRO_TOTAL")).toDouble(), 12) << "10 + 5 in - 3 out; the unposted 40 does not count";
    // The sum of all four rows is 3.5 (GLU-1: 1.5 + 2) + 12 + 0 + 0 = 15.5.
    EXPECT_EQ(StockOnHandTotal(all), 15.5);

    // The printed page numbers its rows from 1 and shows stock on hand with two decimals, plus one
    // grand total.
    const ReportDocument page = LayoutReport(ProductRegisterReport(all));
    EXPECT_EQ(TextsOf(page, QStringLiteral("title")), QStringList({"ทะเบียนสินค้า"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("number")), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("on_hand")), QStringList({"3.50", "12.00", "0.00", "0.00"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("total")), QStringList({"15.50"}));

    // The command's JSON, with the same search options, must give the same codes and unformatted
    // totals as the function.
    const QJsonObject json = ReportJson(QStringLiteral("product-list"), folder.folder(), {"--search-by", "code-part", "--text", "EN", "--sort", "code"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("pro_no")), QVariantList({"PEN-1", "PEN-2"}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("m_pro_total")), QVariantList({12.0, 0.0}));
}

// Products whose lines carry their code in another letter case, listed among products with
// totals rows of their own: the window takes the sums of the code in the other case, as the
// command does, on either engine.
TEST_F(ProductListingTest, ProductsWithoutATotalsRowOfTheirOwnAmongTheOthers)
{
    // ink-1 is stored in lower case but its receipt line says INK-1; INK-2 is the other way round.
    addProduct(Product("ink-1", "หมึก", "STAT", 1));
    addProduct(Product("INK-2", "หมึกแดง", "STAT", 2));
    addDocument(QStringLiteral("RECV3000002"), QStringLiteral("03/02/2551"),
                {{{"PRO_NO", "INK-1"}, {"PRO_QTY", 7.0}}, {{"PRO_NO", "ink-2"}, {"PRO_QTY", 4.0}},
                 {{"PRO_NO", "PEN-2"}, {"PRO_QTY", 1.0}}});
    // Button 5 of the search choice and button 1 of the sort choice give every product in code
    // order, the same as the command's "all" and "code" below.
    Tfind_product_code window;
    window.searchChoice()->button(5)->click();
    window.sortChoice()->button(1)->click();
    const QList<QVariantMap> rows = window.rows();
    // Code order puts upper case before lower case, so ink-1 comes last.
    EXPECT_EQ(Codes(rows), QStringList({"GLU-1", "INK-2", "PEN-1", "PEN-2", "aา1lสสp2wสากดwp", "ink-1"}));
    QList<double> onHand;
    for (const QVariantMap &row : rows)
        onHand.append(row.value(QStringLiteral("M_PRO_TOTAL")).toDouble());
    // ink-1: 1 + 7 = 8; INK-2: 2 + 4 = 6; PEN-2: 0 + 1 = 1. The window matches the sums to each
    // product's code whatever its case.
    EXPECT_EQ(onHand, QList<double>({3.5, 6, 12, 1, 0, 8}));
    ASSERT_EQ(window.list()->rowCount(), 6);
    // Column 2 of the window's table shows on-hand amounts with two decimals, unlike the raw
    // doubles in rows().
    EXPECT_EQ(window.list()->item(5, 2)->text(), QStringLiteral("8.00"));

    const QJsonObject json = ReportJson(QStringLiteral("product-list"), folder.folder(), {"--search-by", "all", "--sort", "code"});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("m_pro_total")), QVariantList({3.5, 6.0, 12.0, 1.0, 0.0, 8.0}));
}

TEST_F(ProductListingTest, CsvBytesFromTheWindowAndTheCommand)
{
    // The code-part search for "-" excludes the product whose code has no hyphen, which leaves
    // three rows.
    const QList<QVariantMap> rows = search(ProductSearch::CodePart, "-", ProductSort::Code);
    const QByteArray csv = ProductCsv(rows);
    // The CSV has a banner line, a blank line, a header row with spaced commas, every field
    // quoted, and two trailing lines that hold one space each. Inner quotes are doubled and
    // numbers are written without padding (3.5, 12, 0).
    EXPECT_EQ(DecodeWindows874(csv), QStringLiteral("<Talvora Larderon 3.0>\r\n"
                                                    "\r\n"
                                                    "รหัส , ชื่อ , กลุ่ม , คงเหลือ , หน่วยนับ  \r\n"
                                                    "\"GLU-1\",\"กาว\",\"GLUE\",\"3.5\",\"ชิ้น\"\r\n"
                                                    "\"PEN-1\",\"ปากกา \"\"ดี\"\"\",\"STAT\",\"12\",\"ชิ้น\"\r\n"
                                                    "\"PEN-2\",\"ปากกาแดง\",\"STAT\",\"0\",\"ชิ้น\"\r\n"
                                                    " \r\n"
                                                    " \r\n"));
    // Thai letters in UTF-8 begin with these two bytes, so their absence shows the text was
    // encoded in the Windows-874 code page.
    EXPECT_FALSE(csv.contains(QByteArray::fromHex("e0b8"))) << "no UTF-8";

    // A new window starts on the Name search with nothing listed, so print and export stay
    // disabled until rows are shown.
    Tfind_product_code window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" ทะเบียนสินค้า"));
    EXPECT_FALSE(window.printButton()->isEnabled());
    EXPECT_FALSE(window.exportButton()->isEnabled());
    EXPECT_EQ(window.prompt()->text(), QStringLiteral("ชื่อสินค้า ที่ต้องการค้นหา"));
    // Changing the sort reruns the Name search with an empty box, which matches no product.
    window.sortChoice()->button(1)->click();
    EXPECT_EQ(window.list()->rowCount(), 0);
    // Button 3 is the code-part search, as the new prompt shows.
    window.searchChoice()->button(3)->click();
    EXPECT_EQ(window.prompt()->text(), QStringLiteral("ส่วนหนึ่งของรหัสสินค้า ที่ต้องการค้นหา"));
    window.textBox()->setText(QStringLiteral("-"));
    // Pressing Enter in the box runs the search and changes the window title.
    emit window.textBox()->returnPressed();
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" ค้นหา่ "));
    ASSERT_EQ(window.list()->rowCount(), 3);
    EXPECT_EQ(window.list()->item(1, 2)->text(), QStringLiteral("12.00"));
    EXPECT_TRUE(window.exportButton()->isEnabled());
    window.exportButton()->click();
    // Export writes Report_Product.csv into the data folder and reports it in one message.
    EXPECT_EQ(dialogs.messages(), QStringList({"Export ข้อมูล TO : Report_Product.csv เรียบร้อยแล้ว..."}));
    EXPECT_EQ(FileBytes(folder.folder() + QStringLiteral("Report_Product.csv")), csv);

    // A click takes the name, the group or the code into the box; a double click searches by it.
    window.list()->cellClicked(2, 4);
    // Column 4 of row 2 (PEN-2) holds its group.
    EXPECT_EQ(window.textBox()->text(), QStringLiteral("STAT"));
    window.list()->cellClicked(2, 0);
    EXPECT_EQ(window.textBox()->text(), QStringLiteral("PEN-2"));
    window.textBox()->setText(QStringLiteral("กา"));
    // Switching to button 1, the name-part search, reruns the search at once with the text already
    // in the box.
    window.searchChoice()->button(1)->click();
    EXPECT_EQ(Codes(window.rows()), QStringList({"GLU-1", "PEN-1", "PEN-2"}));
    // A double click on the code cell of row 1 searches for that code alone.
    window.list()->cellDoubleClicked(1, 0);
    EXPECT_EQ(Codes(window.rows()), QStringList({"PEN-1"}));
    // Print opens a preview of exactly the rows now listed.
    window.printButton()->click();
    ASSERT_EQ(OpenPreviews().size(), 1);
    EXPECT_EQ(TextsOf(OpenPreviews().first()->document(), QStringLiteral("pro_no")), QStringList({"PEN-1"}));
    qDeleteAll(OpenPreviews());

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("products.csv"));
    // The command, given the same options and a --csv target, must write the same bytes as the
    // window's export.
    const CommandResult written = RunLarderon(
        {"report", "product-list", folder.folder(), "--search-by", "code-part", "--text", "-", "--sort", "code", "--csv", file});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(FileBytes(file), csv);
}

// Report_Product.csv in the shared data folder: a link planted under its name is refused (the file
// behind it is never written), a new export is no more open than the data, and characters the code
// page lacks are written as '?' and said, in the window and by the command.
TEST_F(ProductListingTest, TheExportInTheDataFolderIsSafeAndSaysWhatItCouldNotWrite)
{
    // The accented letter, the symbol and the group character have no Windows-874 code, so this
    // product exercises the loss report.
    addProduct(Product("CAF-1", "Café ☕", "群", 1));
    Tfind_product_code window;
    // The All search lists five rows, so export is enabled.
    window.searchChoice()->button(5)->click();
    emit window.textBox()->returnPressed();
    ASSERT_EQ(window.list()->rowCount(), 5);
    const QString exported = folder.folder() + QStringLiteral("Report_Product.csv");

    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("id_private"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("private key");
    }
    // A symbolic link is placed at the export's path, pointing to a file outside the data folder.
    ASSERT_TRUE(QFile::link(victim, exported));
    window.exportButton()->click();
    ASSERT_EQ(dialogs.errors().size(), 1);
    // The export fails with the refusal text for that path, shows no success message, and leaves
    // the link's target unchanged.
    EXPECT_TRUE(dialogs.errors().first().contains(LinkRefusal(exported))) << dialogs.errors().first().toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(FileBytes(victim), QByteArray("private key"));
    ASSERT_TRUE(QFile::remove(exported));

    // The access file for the database is set to 0600, and the exported file is then expected to
    // carry the same mode.
    const QByteArray access = QFile::encodeName(DataAccessFile(folder.databasePath()));
    ASSERT_EQ(::chmod(access.constData(), 0600), 0);
    dialogs.clear();
    window.exportButton()->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString message = dialogs.messages().first();
    // The success message comes first, then a blank line, then the report of characters that could
    // not be written.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Export ข้อมูล TO : Report_Product.csv เรียบร้อยแล้ว...\n\n"))) << message.toStdString();
    Windows874Losses losses;
    // Building the same CSV again fills the losses: one row, with losses in the name and group
    // columns only.
    const QByteArray csv = ProductCsv(window.rows(), &losses);
    EXPECT_EQ(losses.rows, 1);
    EXPECT_EQ(losses.columns, QStringList({"ชื่อ", "กลุ่ม"}));
    EXPECT_TRUE(message.endsWith(Windows874LossMessage(QStringLiteral("Report_Product.csv"), losses))) << message.toStdString();
    EXPECT_EQ(FileBytes(exported), csv);
    // Each unwritable character becomes one '?': "Café ☕" becomes "Caf? ?" and the group becomes
    // "?".
    EXPECT_TRUE(csv.contains("\"Caf? ?\",\"?\""));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(exported).constData(), &info), 0);
    // Only the permission bits are compared, so the file type bits in st_mode do not matter.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("products.csv"));
    const CommandResult written = RunLarderon({"report", "product-list", folder.folder(), "--search-by", "all", "--csv", file});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    // The command writes to another path but still names Report_Product.csv in the loss message on
    // its error stream, and it exits with code 0.
    EXPECT_TRUE(written.err.contains(Windows874LossMessage(QStringLiteral("Report_Product.csv"), losses)))
        << written.err.toStdString();
    EXPECT_EQ(FileBytes(file), csv);
}

class RegisterListingTest : public ReportsTest
{
protected:
    // Inserts a row into the named table without going through any listing code.
    void addRow(const char *table, const QVariantMap &row) { InsertTestRow(db(), QString::fromLatin1(table), row); }

    FakeDialogs dialogs;
};

TEST_F(RegisterListingTest, AddressLinesSkipEmptyParts)
{
    const struct
    {
        RegisterListing listing;
        QVariantMap row;
        const char *line;
    } cases[] = {
        {RegisterListing::Suppliers, {{"CUST_ADD1", "12 ถนนหนึ่ง"}, {"CUST_TEL", " 02-1 "}}, "12 ถนนหนึ่ง Tel. 02-1"},
        {RegisterListing::Suppliers, {{"CUST_ADD1", "  "}, {"CUST_FAX", "02-9"}}, " Fax. 02-9"},
        {RegisterListing::Requisitioners,
         {{"CUST_ADD1", "1"}, {"CUST_ADD2", "2"}, {"CUST_ADD3", "3"}, {"CUST_ADD4", "4"}, {"CUST_ZIP", "10110"},
          {"CUST_TEL", "t"}, {"CUST_FAX", "f"}},
         "1 2 4 10110 Tel. t Fax. f"},
        {RegisterListing::Employees, {{"SALE_ADD2", "ซอย 5"}, {"SALE_TEL", "08"}, {"SALE_FAX", "ignored"}}, " ซอย 5 Tel. 08"},
        {RegisterListing::Employees, {}, ""},
    };
    // Parts are joined with single spaces and empty or blank parts are dropped. A lone phone or
    // fax still keeps its leading space, and values are trimmed. The requisitioner case expects
    // CUST_ADD3 to be left out. The employee line takes no fax.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(AddressLine(c.listing, c.row), QString::fromUtf8(c.line));
    }
}

TEST_F(RegisterListingTest, ListingsPreviewAtOnceByName)
{
    // S2 is inserted first and S1 second, so the preview order can only come from sorting by name.
    addRow("supply", {{"CUST_NO", "S2"}, {"CUST_NAME", "ร้านบี"}, {"CUST_ADD1", "ถนนสอง"}, {"CUST_TEL", "02-2"}});
    addRow("supply", {{"CUST_NO", "S1"}, {"CUST_NAME", "ร้านเอ"}, {"CUST_FAX", "02-9"}});
    addRow("sale", {{"SALE_NO", "E1"}, {"SALE_NAME", "สมชาย"}, {"SALE_TEL", "08"}});

    ASSERT_TRUE(Trep_supply().show(nullptr));
    ASSERT_EQ(OpenPreviews().size(), 1);
    ReportDocument page = OpenPreviews().first()->document();
    EXPECT_EQ(TextsOf(page, QStringLiteral("title")), QStringList({"รายงานทะเบียนผู้นำเข้า"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("heading_name")), QStringList({"ชื่อผู้นำเข้า"}));
    // Sorting by name puts ร้านบี before ร้านเอ because บ collates before เ, although S1 is the
    // lower code.
    EXPECT_EQ(TextsOf(page, QStringLiteral("code")), QStringList({"S2", "S1"})) << "by name: บ before เ";
    EXPECT_EQ(TextsOf(page, QStringLiteral("number")), QStringList({"1", "2"}));
    // S1 has only a fax, so its line starts with the space before "Fax.".
    EXPECT_EQ(TextsOf(page, QStringLiteral("address_line")), QStringList({"ถนนสอง Tel. 02-2", " Fax. 02-9"}));
    qDeleteAll(OpenPreviews());

    // An empty register previews its title, headings and footer only.
    ASSERT_TRUE(Trep_customer().show(nullptr));
    // The requisitioner table has no rows, yet the preview still opens with a single page.
    ASSERT_EQ(OpenPreviews().size(), 1);
    page = OpenPreviews().first()->document();
    EXPECT_EQ(page.pages.size(), 1);
    EXPECT_EQ(TextsOf(page, QStringLiteral("title")), QStringList({"รายงานทะเบียนผู้เบิก"}));
    EXPECT_EQ(TextsOf(page, QStringLiteral("heading_name")), QStringList({"ชื่อผู้เบิก"}));
    EXPECT_TRUE(TextsOf(page, QStringLiteral("code")).isEmpty());
    EXPECT_EQ(TextsOf(page, QStringLiteral("page_caption")), QStringList({"หน้า"}));
    qDeleteAll(OpenPreviews());

    ASSERT_TRUE(TrepSale().show(nullptr));
    ASSERT_EQ(OpenPreviews().size(), 1);
    EXPECT_EQ(TextsOf(OpenPreviews().first()->document(), QStringLiteral("title")), QStringList({"รายงานพนักงาน"}));
    qDeleteAll(OpenPreviews());
    // None of the three previews showed any dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();

    // The command's JSON lists the suppliers in the same name order with the same address lines as
    // the preview.
    const QJsonObject json = ReportJson(QStringLiteral("suppliers"), folder.folder(), {});
    EXPECT_EQ(JsonColumn(json, QStringLiteral("name")), QVariantList({"ร้านบี", "ร้านเอ"}));
    EXPECT_EQ(JsonColumn(json, QStringLiteral("address_line")), QVariantList({"ถนนสอง Tel. 02-2", " Fax. 02-9"}));
    EXPECT_EQ(JsonColumn(ReportJson(QStringLiteral("employees"), folder.folder(), {}), QStringLiteral("code")),
              QVariantList({"E1"}));
    EXPECT_TRUE(JsonColumn(ReportJson(QStringLiteral("requisitioners"), folder.folder(), {}), QStringLiteral("code")).isEmpty());
}

} // namespace
