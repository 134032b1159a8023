#include "spreadsheet_fixture.h"

#include "common/win874.h"
#include "spreadsheet/sheet_reader.h"

#include <gtest/gtest.h>

namespace {

QList<QStringList> readAll(const QString &path, TextEncoding encoding, const QString &sheet, SheetReader *reader,
                           SheetFailure *failure)
{
    QList<QStringList> rows;
    if (!reader->open(path, encoding, sheet, failure))
        return rows;
    SheetRow row;
    while (reader->next(&row, failure))
        rows.append(row.cells);
    return rows;
}

struct TextCase
{
    const char *name;
    QByteArray bytes;
    TextEncoding encoding;
    QChar separator;
};

// The text exports a shop meets: its own program's (Windows-874, CR LF), a spreadsheet's UTF-8 with
// a byte order mark and semicolons, tab-separated text with LF; each with a quoted field holding a
// doubled quote, a separator and a line break.
TEST(SheetReaderTest, ReadsEveryTextFormIntoTheSameRows)
{
    const QList<QStringList> expected = {{"รหัส", "ชื่อ", "หน่วย"},
                                         {"A1", "ปากกา \"แดง\", ด้าม", "อัน"},
                                         {"A2", "บรรทัดหนึ่ง\nบรรทัดสอง", ""}};
    const auto text = [](const QString &separator, const QString &lineEnd, const QString &quotedBreak) {
        return QStringLiteral("รหัส%1ชื่อ%1หน่วย%2A1%1\"ปากกา \"\"แดง\"\", ด้าม\"%1อัน%2A2%1\"บรรทัดหนึ่ง%3บรรทัดสอง\"%1%2")
            .arg(separator, lineEnd, quotedBreak);
    };
    const QList<TextCase> cases = {
        {"utf-8 with BOM, semicolons, CR LF", "\xEF\xBB\xBF" + text(";", "\r\n", "\r\n").toUtf8(), TextEncoding::Utf8, u';'},
        {"windows-874, commas, CR LF", EncodeWindows874(text(",", "\r\n", "\r\n")), TextEncoding::Windows874, u','},
        {"utf-8, tabs, LF", text("\t", "\n", "\n").toUtf8(), TextEncoding::Utf8, u'\t'},
    };
    QTemporaryDir dir;
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteTestFile(dir, QStringLiteral("t.csv"), c.bytes);
        SheetReader reader;
        SheetFailure failure;
        const QList<QStringList> rows = readAll(path, TextEncoding::Detect, {}, &reader, &failure);
        EXPECT_FALSE(failure.failed()) << failure.english.toStdString();
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(reader.encoding(), c.encoding);
        EXPECT_EQ(reader.separator(), c.separator);
    }
}

// A workbook: shared texts (a rich text in runs), an inline text, a number, a 13-digit code stored
// as a number, a date serial with a date style, a boolean and a formula's cached value; gaps between
// cells and rows keep their places; a named sheet is read instead of the first.
TEST(SheetReaderTest, ReadsTheCellsOfAWorkbook)
{
    QTemporaryDir dir;
    const QByteArray sheet =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>ปากกา</t></is></c><c r=\"B3\"><v>12.5</v></c>"
        "<c r=\"C3\"><v>8850999000012</v></c><c r=\"D3\" s=\"1\"><v>45658</v></c><c r=\"E3\" t=\"b\"><v>1</v></c>"
        "<c r=\"F3\"><f>B3*2</f><v>25</v></c><c r=\"G3\" t=\"str\"><f>A3</f><v>ปากกา</v></c></row>";
    const QString path = WriteTestWorkbook(dir, QStringLiteral("w.xlsx"), OneSheetWorkbook(sheet, {"รหัส", "ชื่อ"}, "อื่น"));
    SheetReader reader;
    SheetFailure failure;
    QList<SheetRow> rows;
    ASSERT_TRUE(reader.open(path, TextEncoding::Detect, {}, &failure)) << failure.english.toStdString();
    SheetRow row;
    while (reader.next(&row, &failure))
        rows.append(row);
    EXPECT_FALSE(failure.failed()) << failure.english.toStdString();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).number, 1);
    EXPECT_EQ(rows.at(0).cells, QStringList({"รหัส", "", "ชื่อ"}));
    EXPECT_EQ(rows.at(1).number, 3);
    // 45658 is 1 January 2025, 2568 in the Buddhist era.
    EXPECT_EQ(rows.at(1).cells, QStringList({"ปากกา", "12.5", "8850999000012", "01/01/2568", "TRUE", "25", "ปากกา"}));
    EXPECT_EQ(reader.sheets(), QStringList({"Sheet1", "อื่น"}));

    const QList<QStringList> second = readAll(path, TextEncoding::Detect, QStringLiteral("อื่น"), &reader, &failure);
    EXPECT_EQ(second, QList<QStringList>({{"second"}}));
}

} // namespace
