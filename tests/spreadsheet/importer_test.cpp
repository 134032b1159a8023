/*
 * Runs the Importer end to end against a fresh data folder. Each test writes a CSV or XLSX
 * fixture, opens an importer for one kind, calls write with options, and then checks the returned
 * summary, the failure's Thai text and the rows left in the tables. importFile is the shared path
 * from file to database. refusalsText and product turn a summary or one product row into a single
 * value that one assertion can compare. Every test builds its own ImportData, so no rows carry
 * from one test to another.
 */
#include "spreadsheet_fixture.h"

#include "common/win874.h"
#include "db/sql_statement.h"
#include "db/stock_balance.h"
#include "spreadsheet/importer.h"
#include "spreadsheet/register_export.h"
#include "test_rows.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Opens an Importer for options.kind and runs write on it. When open fails, the error text goes
// into a non-fatal test failure and false is returned without write being called, so summary and
// failure keep whatever the caller set.
bool importFile(const QString &path, const ImportOptions &options, ImportSummary *summary, SheetFailure *failure)
{
    QString error;
    const std::unique_ptr<Importer> importer = Importer::open(options.kind, &error);
    EXPECT_TRUE(importer) << error.toStdString();
    return importer && importer->write(path, options, summary, failure);
}

// Renders each refusal as "row column: message", one per line, in the order the summary holds
// them. A whole set of refusals can then be compared against one string, and it prints readably
// when a count check fails.
QString refusalsText(const ImportSummary &summary)
{
    QStringList lines;
    for (const RowRefusal &refusal : summary.refusals)
        lines.append(QStringLiteral("%1 %2: %3").arg(refusal.row).arg(refusal.column, refusal.thai));
    return lines.join(u'\n');
}

// Reads six columns of the product with this code into a map keyed by upper-case column names. An
// unknown code gives an empty map, so a comparison against it fails on every key instead of
// crashing.
QVariantMap product(QSqlDatabase db, const QString &code)
{
    SqlStatement statement(db, {QStringLiteral(" select * from product where pro_no =:pcode ")});
    statement.bind(QStringLiteral("pcode"), code);
    QString error;
    EXPECT_TRUE(statement.exec(&error)) << error.toStdString();
    QVariantMap row;
    // Only the first matching row is read, and each value is looked up by the lower-case form of
    // its column name.
    if (statement.query().next())
        for (const QString &column : {"PRO_NAME", "PRO_UNIT", "CUT_STOCK", "PRO_RORDER", "EXPIRE", "LOCATE"})
            row.insert(column, statement.query().value(column.toLower()));
    return row;
}

// One whole-file refusal. file builds the fixture in the temporary folder when the case runs, and
// expected is compared by its Thai text alone. encoding defaults to detection and sheet to an
// empty name.
struct RefusalCase
{
    const char *name;
    std::function<QString(const QTemporaryDir &)> file;
    SheetFailure expected;
    TextEncoding encoding = TextEncoding::Detect;
    QString sheet;
};

// Every file that cannot be imported as a whole is refused with its own message, and nothing of it
// is written.
TEST(ImporterTest, RefusesFilesThatCannotBeImportedAndWritesNothing)
{
    ImportData data;
    QTemporaryDir dir;
    // Makes a case's file builder that writes these bytes under this name. name and bytes are
    // captured by value, so each builder keeps its own copy after the list is built.
    const auto text = [](const char *name, QByteArray bytes) {
        return [name, bytes](const QTemporaryDir &d) { return WriteTestFile(d, QString::fromLatin1(name), bytes); };
    };
    // A one-sheet workbook with a header cell and one data cell. It serves as the unknown-sheet
    // case and as the base that damaged cuts down.
    const auto workbook = [](const QTemporaryDir &d) {
        return WriteTestWorkbook(d, QStringLiteral("w.xlsx"),
                                 OneSheetWorkbook("<row r=\"1\"><c t=\"s\"><v>0</v></c></row><row r=\"2\"><c t=\"s\"><v>1</v></c></row>",
                                                  {"รหัสสินค้า", "A1"}));
    };
    // Writes the valid workbook and then truncates it to half its size, so the zip archive is no
    // longer complete.
    const auto damaged = [workbook](const QTemporaryDir &d) {
        const QString path = workbook(d);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.resize(file.size() / 2);
        return path;
    };
    // A single cell of 1024 × 1024 = 1,048,576 bytes at row 2, column 2, which is why the expected
    // failure is cellTooLong(2, 2).
    const QByteArray longCell = "code,name\nA1," + QByteArray(1024 * 1024, 'x') + "\n";
    const QList<RefusalCase> cases = {
        {"empty file", text("empty.csv", ""), SheetFailures::empty()},
        {"byte order mark and blank lines only", text("blank.csv", "\xEF\xBB\xBF\r\n\r\n"), SheetFailures::empty()},
        {"header only", text("header.csv", "รหัสสินค้า,ชื่อสินค้า\r\n\r\n"), SheetFailures::headerOnly()},
        {"a picture", text("p.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), SheetFailures::notASpreadsheet()},
        {"a zip that holds no workbook", [](const QTemporaryDir &d) {
             return WriteTestWorkbook(d, QStringLiteral("z.xlsx"), {{QStringLiteral("readme.txt"), "hello"}});
         }, SheetFailures::notASpreadsheet()},
        {"damaged workbook", damaged, SheetFailures::damagedWorkbook({})},
        {"unknown sheet", workbook, SheetFailures::unknownSheet(QStringLiteral("ไม่มี"), {"Sheet1"}), TextEncoding::Detect,
         QStringLiteral("ไม่มี")},
        {"a sheet named for a text file", text("s.csv", "code\nA1\n"), SheetFailures::unknownSheet(QStringLiteral("x"), {}),
         TextEncoding::Detect, QStringLiteral("x")},
        {"1 MB cell", text("long.csv", longCell), SheetFailures::cellTooLong(2, 2)},
        {"Windows-1252 text", text("latin.csv", "code,name\nA1,\x93quoted\x94 \x80 5\n"), SheetFailures::wrongEncoding({})},
        {"Windows-874 read as UTF-8", text("thai.csv", EncodeWindows874(QStringLiteral("code,name\nA1,ปากกา\n"))),
         SheetFailures::wrongEncoding({}), TextEncoding::Utf8},
        {"a column mapped twice", text("twice.csv", "code,รหัสสินค้า,name\nA1,A1,x\n"),
         {QStringLiteral("คอลัมน์ code และ รหัสสินค้า ถูกจับคู่กับ รหัสสินค้า ซ้ำกัน"), {}}},
        {"no code column", text("nocode.csv", "name,unit\nx,y\n"), {QStringLiteral("ไม่พบคอลัมน์ รหัสสินค้า ในไฟล์"), {}}},
    };
    // c.file runs inside the loop. The damaged case and the unknown-sheet case therefore each
    // write w.xlsx afresh just before they use it, and the damaged copy does not leak into the
    // later case.
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        ImportOptions options;
        options.encoding = c.encoding;
        options.sheet = c.sheet;
        ImportSummary summary;
        SheetFailure failure;
        EXPECT_FALSE(importFile(c.file(dir), options, &summary, &failure));
        EXPECT_EQ(failure.thai, c.expected.thai) << failure.english.toStdString();
        // No refusal may report the summary as written. The count after the loop then confirms
        // that no product row reached the table across all the cases.
        EXPECT_FALSE(summary.written);
    }
    EXPECT_EQ(data.count(QStringLiteral("product")), 0);
}

// Rows are checked as the product register checks them; a code given twice names both rows; a code
// already in the register is refused without update. The accepted rows are written, with the
// register's values for a new product where the file is silent.
TEST(ImporterTest, ChecksEveryRowAsTheRegisterWindowDoes)
{
    ImportData data;
    // The code OLD is put in the register first, so the file row with that code meets the
    // already-in-register refusal, since update is off.
    InsertTestRow(data.db(), QStringLiteral("product"), {{"PRO_NO", "OLD"}, {"PRO_NAME", "มีแล้ว"}});
    QTemporaryDir dir;
    const QString path = WriteTestFile(
        dir, QStringLiteral("p.csv"),
        QStringLiteral("รหัสสินค้า,ชื่อสินค้า,หน่วย,ตัดสต๊อคหรือไม่,จำนวนต่ำสุดที่ต้องนำเข้า,วันหมดอายุ\n"
                       "A1,ปากกา,ด้าม,ใช่,\"1,200.5\",1/2/2568\n"
                       "12345678901234,ยาวไป,,,,\n"
                       "A3,ธง,,บางที,,\n"
                       "A4,เลข,,1,abc,\n"
                       "A5,วัน,,1,1,31/02/2568\n"
                       "A1,ซ้ำ,,,,\n"
                       "OLD,มีแล้ว,,,,\n"
                       "A9,%1,,,,\n"
                       ",,,,,\n"
                       "A11, ยางลบ ,ก้อน,,,\n")
            .arg(QString(41, u'ก'))
            .toUtf8());
    ImportOptions options;
    ImportSummary summary;
    SheetFailure failure;
    ASSERT_TRUE(importFile(path, options, &summary, &failure)) << failure.english.toStdString();
    EXPECT_EQ(summary.read, 9);
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.refused, 8);
    EXPECT_EQ(refusalsText(summary),
              QStringLiteral("2 รหัสสินค้า: รหัส A1 ซ้ำกับแถวที่ 7\n"
                             "3 รหัสสินค้า: ยาวเกิน 13 ตัวอักษร\n"
                             "4 ตัดสต๊อคหรือไม่: ต้องเป็น 1 (ใช่) หรือ 0 (ไม่ใช่)\n"
                             "5 จำนวนต่ำสุดที่ต้องนำเข้า: ตัวเลขไม่ถูกต้อง (abc)\n"
                             "6 วันหมดอายุ: %1\n"
                             "7 รหัสสินค้า: รหัส A1 ซ้ำกับแถวที่ 2\n"
                             "8 รหัสสินค้า: รหัส OLD มีอยู่แล้วในทะเบียน\n"
                             "9 ชื่อสินค้า: ยาวเกิน 40 ตัวอักษร")
                  .arg(summary.refusals.value(4).thai));
    EXPECT_FALSE(summary.refusals.value(4).thai.isEmpty());
    EXPECT_EQ(data.count(QStringLiteral("product")), 2);
    // A11 shows the spaces around its name trimmed and the values a new product takes where the
    // file is silent: CUT_STOCK "1", PRO_RORDER 0, and empty EXPIRE and LOCATE.
    EXPECT_EQ(product(data.db(), QStringLiteral("A11")),
              (QVariantMap{{"PRO_NAME", "ยางลบ"}, {"PRO_UNIT", "ก้อน"}, {"CUT_STOCK", "1"}, {"PRO_RORDER", 0.0},
                           {"EXPIRE", ""}, {"LOCATE", ""}}));
}

// With update, a code already in the register takes the file's values in the columns the file has
// and keeps the others; a row that changes nothing is counted unchanged.
TEST(ImporterTest, UpdateChangesOnlyTheColumnsOfTheFile)
{
    ImportData data;
    InsertTestRow(data.db(), QStringLiteral("product"), {{"PRO_NO", "P1"}, {"PRO_NAME", "เก่า"}, {"PRO_UNIT", "กล่อง"}, {"LOCATE", "ชั้น 2"}});
    InsertTestRow(data.db(), QStringLiteral("product"), {{"PRO_NO", "P2"}, {"PRO_NAME", "เหมือนเดิม"}});
    QTemporaryDir dir;
    // Semicolon-separated text with the headers code and name, matched to the code and name
    // columns. PRO_UNIT and LOCATE are therefore outside the file's columns.
    const QString path = WriteTestFile(dir, QStringLiteral("u.csv"), "code;name\nP1;ใหม่\nP2;เหมือนเดิม\nP3;เพิ่ม\n");
    ImportOptions options;
    options.update = true;
    ImportSummary summary;
    SheetFailure failure;
    ASSERT_TRUE(importFile(path, options, &summary, &failure)) << failure.english.toStdString();
    // P1 is updated to a new name, P2 is counted unchanged because its name is the same, P3 is
    // added, and no row is refused.
    EXPECT_EQ((QList<int>{summary.added, summary.updated, summary.unchanged, summary.refused}), (QList<int>{1, 1, 1, 0}));
    const QVariantMap p1 = product(data.db(), QStringLiteral("P1"));
    EXPECT_EQ(p1.value("PRO_NAME"), "ใหม่");
    EXPECT_EQ(p1.value("PRO_UNIT"), "กล่อง");
    EXPECT_EQ(p1.value("LOCATE"), "ชั้น 2");
    // P3 is new, so it takes the register's default CUT_STOCK of "1".
    EXPECT_EQ(product(data.db(), QStringLiteral("P3")).value("CUT_STOCK"), "1");
}

// The opening stock is one goods-in document like any other: numbered with the goods-in head,
// dated as asked, marked as the opening balance; the balance counts its lines. Unknown codes and
// quantities that are no quantity are refused and left out.
TEST(ImporterTest, OpeningStockBecomesOneGoodsInDocument)
{
    ImportData data;
    for (const char *code : {"P1", "P2"})
        InsertTestRow(data.db(), QStringLiteral("product"), {{"PRO_NO", code}, {"PRO_NAME", code}, {"CUT_STOCK", "1"}});
    QTemporaryDir dir;
    // The rows are P1 at 10 × 2.5, P2 at 4 with no cost, the unknown code ZZ, P1x with quantity
    // abc, and a second P2 with quantity 0.
    const QString path = WriteTestFile(dir, QStringLiteral("o.csv"),
                                       "รหัสสินค้า,จำนวน,ราคาทุน\nP1,10,2.5\nP2,4,\nZZ,1,1\nP1x,abc,\nP2,0,\n");
    ImportOptions options;
    options.kind = ImportKind::OpeningStock;
    options.date = QStringLiteral("15/01/2568");
    ImportSummary summary;
    SheetFailure failure;
    ASSERT_TRUE(importFile(path, options, &summary, &failure)) << failure.english.toStdString();
    // Only P1's line is accepted, so the one document holds one line.
    EXPECT_EQ(summary.added, 1);
    // P2 twice: both rows refused, as for any code given twice.
    EXPECT_EQ(summary.refused, 4);
    EXPECT_EQ(data.count(QStringLiteral("order0")), 1);
    // summary.document carries the number the order0 row was given.
    EXPECT_EQ(TestScalar(data.db(), QStringLiteral("select inv_no from order0")).toString(), summary.document);
    EXPECT_EQ(TestScalar(data.db(), QStringLiteral("select inv_date || '|' || ref_order from order0")).toString(),
              QStringLiteral("15/01/2568|ยอดยกมา"));
    // The total comes from P1's line alone: 10 × 2.5 = 25.
    EXPECT_EQ(TestScalar(data.db(), QStringLiteral("select total from order0")).toDouble(), 25.0);
    StockBalanceQuery balances(data.db());
    QString error;
    EXPECT_EQ(balances.balance(QStringLiteral("P1"), &error), 10.0) << error.toStdString();
    // Both P2 rows were refused, so P2 has no line in the document and its balance stays 0.
    EXPECT_EQ(balances.balance(QStringLiteral("P2"), &error), 0.0);
}

// An export read back by the import into an empty data folder gives the same registers.
TEST(ImporterTest, ExportThenImportGivesTheSameRegisters)
{
    // The demo folder is the export source and the empty folder is the import target. Both stay
    // open for the whole loop.
    ImportData demo(true);
    ImportData empty;
    QTemporaryDir dir;
    for (const ImportKind kind : ImportKinds()) {
        // Opening stock is skipped; every other kind from ImportKinds goes through an export and
        // an import.
        if (kind == ImportKind::OpeningStock)
            continue;
        const ImportKindDef &def = ImportKindDefOf(kind);
        SCOPED_TRACE(def.name.toStdString());
        const QString path = dir.filePath(def.name + QStringLiteral(".xlsx"));
        int rows = 0;
        QString error;
        ASSERT_TRUE(ExportRegister(demo.db(), kind, path, OutputOptions{}, &rows, &error)) << error.toStdString();
        EXPECT_GT(rows, 0);
        // The importer is opened without a database handle, so the empty folder is made the one in
        // use again before each import.
        empty.folder.use();
        ImportOptions options;
        options.kind = kind;
        ImportSummary summary;
        SheetFailure failure;
        ASSERT_TRUE(importFile(path, options, &summary, &failure)) << failure.english.toStdString();
        // Every exported row must come back as added. The refusals are printed when the counts
        // differ, to show which checks rejected the export's own values.
        EXPECT_EQ(summary.added, rows) << refusalsText(summary).toStdString();
        QStringList columns;
        for (const ImportColumn &column : def.columns)
            columns.append(column.column.toLower());
        // Both databases are read with the kind's columns in order of its key, and each value is
        // compared as text. A value stored as 0 in one and as 0.0 in the other gives "0" in both
        // and still matches.
        const QString select = QStringLiteral("select %1 from %2 order by %3").arg(columns.join(u','), def.table, def.key);
        const auto read = [&](QSqlDatabase db) {
            QList<QVariantList> result;
            SqlStatement statement(db, {select});
            EXPECT_TRUE(statement.exec(&error)) << error.toStdString();
            while (statement.query().next()) {
                QVariantList row;
                for (int c = 0; c < columns.size(); ++c)
                    row.append(statement.query().value(c).toString());
                result.append(row);
            }
            return result;
        };
        EXPECT_EQ(read(empty.db()), read(demo.db()));
    }
}

} // namespace

namespace {

// A cancel from the progress (the window's "ยกเลิก") at any point of the write leaves the data as
// they were.
TEST(ImporterTest, ACancelledImportWritesNothing)
{
    ImportData data;
    QTemporaryDir dir;
    // 3000 rows make the importer report progress often enough that the 16th report still falls
    // within the write.
    QByteArray csv = "code,name\n";
    for (int i = 0; i < 3000; ++i)
        csv += "C" + QByteArray::number(i) + ",name\n";
    const QString path = WriteTestFile(dir, QStringLiteral("c.csv"), csv);
    for (const int cancelAt : {1, 8, 16}) { // while checking, and while writing
        SCOPED_TRACE(cancelAt);
        QString error;
        const std::unique_ptr<Importer> importer = Importer::open(ImportKind::Products, &error);
        ASSERT_TRUE(importer) << error.toStdString();
        int calls = 0;
        // The callback returns false on its cancelAt-th call. With 1, the very first report
        // cancels; with 16, fifteen reports go on before the cancel.
        importer->setProgress([&](qint64, qint64) { return ++calls < cancelAt; });
        ImportSummary summary;
        SheetFailure failure;
        EXPECT_FALSE(importer->write(path, ImportOptions{}, &summary, &failure));
        EXPECT_EQ(failure.thai, ImportCancelled().thai);
        // After each cancel the product table is still empty, so the next pass starts from the
        // same empty register.
        EXPECT_EQ(data.count(QStringLiteral("product")), 0);
    }
}

} // namespace
