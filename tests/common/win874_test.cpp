/*
 * Checks conversion between text and the Windows-874 code page, and the CSV writer built on it.
 * Encoding returns bytes and sets an ok flag, which turns false when any character had to be
 * written as a question mark. Decoding turns bytes the code page does not define into U+FFFD.
 * Windows874Csv collects lines and rows and records how many rows lost a character and in which
 * columns, and Windows874LossMessage turns that record into a message for the user.
 */
#include "common/win874.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

TEST(Windows874, EncodesAndDecodesRepresentableText)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral(u"สินค้า"), QByteArray("\xCA\xD4\xB9\xA4\xE9\xD2")},
        {QStringLiteral("INV1-000123;12.50"), QByteArray("INV1-000123;12.50")},
        {QStringLiteral(u"ราคา 100 บาท"), QByteArray("\xC3\xD2\xA4\xD2 100 \xBA\xD2\xB7")},
        {QStringLiteral(u"\u0E5B"), QByteArray("\xFB")}, // the last Thai character
        {QStringLiteral(u"\u20AC"), QByteArray("\x80")}, // euro sign
        {QString(), QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // ok starts false, so the check below shows that the encoder set it true.
        bool ok = false;
        EXPECT_EQ(EncodeWindows874(c.text, &ok), c.bytes);
        EXPECT_TRUE(ok);
        EXPECT_EQ(DecodeWindows874(c.bytes), c.text);
    }
}

TEST(Windows874, ReplacesWhatTheCodePageCannotHold)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral(u"a\u00E9b"), QByteArray("a?b")},             // é
        {QStringLiteral(u"ก\u4E2Dข"), QByteArray("\xA1?\xA2")},       // a CJK character
        {QStringLiteral(u"x\U0001F600y"), QByteArray("x?y")},         // outside the BMP
        {QStringLiteral(u"\u00E9\u00E9"), QByteArray("??")},
        // Lone halves of a surrogate pair.
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QByteArray("a?b")},
        {QStringLiteral("a") + QChar(0xDC00), QByteArray("a?")},
        {QString(QChar(0xDC00)) + QChar(0xD800), QByteArray("??")}, // in the wrong order
        {QString(QChar(0xD83D)), QByteArray("?")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // ok starts true, so only the encoder can have made it false.
        bool ok = true;
        EXPECT_EQ(EncodeWindows874(c.text, &ok), c.bytes);
        EXPECT_FALSE(ok);
    }
}

TEST(Windows874, DecodesUndefinedBytesAsReplacementCharacters)
{
    EXPECT_EQ(DecodeWindows874(QByteArray("a\xDB" "b")), QStringLiteral(u"a\uFFFDb"));
    EXPECT_EQ(DecodeWindows874(QByteArray("\xFF")), QStringLiteral(u"\uFFFD"));
}

TEST(Windows874, RoundTripsEveryAsciiCharacter)
{
    QString ascii;
    // Starts at 1, leaving out NUL, and stops before 0x80, so each character must encode to its
    // own Latin-1 byte and decode back unchanged.
    for (char16_t c = 1; c < 0x80; ++c)
        ascii += QChar(c);
    bool ok = false;
    const QByteArray bytes = EncodeWindows874(ascii, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes, ascii.toLatin1());
    EXPECT_EQ(DecodeWindows874(bytes), ascii);
}

// A CSV file counts the rows that hold a character the code page lacks and names their columns, so
// that the export can say where its file differs from the data.
TEST(Windows874Csv, CountsTheRowsAndNamesTheColumnsThatLostCharacters)
{
    const struct
    {
        const char *name;
        QList<QStringList> rows;
        int rows_lost;
        QStringList columns;
    } cases[] = {
        {"all representable", {{"P-1", "ปากกา \"ดี\"", "เครื่องเขียน"}}, 0, {}},
        {"one name", {{"P-1", "Café", "เครื่องดื่ม"}, {"P-2", "ชา", "เครื่องดื่ม"}}, 1, {"ชื่อ"}},
        {"two rows, two columns",
         {{"P-1", "กาแฟ \U0001F600", "x"}, {"P-2", "ชา", "群"}, {"P-3", "น้ำ", "y"}},
         2,
         {"ชื่อ", "กลุ่ม"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new writer per case, so the loss counts start at zero. The constructor's names are the
        // ones the loss record reports.
        Windows874Csv csv({QStringLiteral("รหัส"), QStringLiteral("ชื่อ"), QStringLiteral("กลุ่ม")});
        csv.addLine(QStringLiteral("รหัส , ชื่อ , กลุ่ม"));
        for (const QStringList &row : c.rows)
            csv.addRow(row, QStringLiteral(" "));
        // In the third case one row loses a character in ชื่อ and another in กลุ่ม, so two rows
        // and both columns are reported, in column order.
        EXPECT_EQ(csv.losses().rows, c.rows_lost);
        EXPECT_EQ(csv.losses().columns, c.columns);
        EXPECT_EQ(csv.losses().any(), c.rows_lost > 0);
    }
    Windows874Csv csv({QStringLiteral("a"), QStringLiteral("b")});
    csv.addRow({QStringLiteral("x\"y"), QStringLiteral("é")}, QStringLiteral(" "));
    // Every field is quoted with inner quotes doubled, and é becomes ?. The text given as addRow's
    // second argument follows the last field, and the row ends in CRLF.
    EXPECT_EQ(csv.bytes(), QByteArray("\"x\"\"y\",\"?\" \r\n"));
    const QString message = Windows874LossMessage(QStringLiteral("Report_Product.csv"), csv.losses());
    // The message must name the file, the number of rows, the affected column, the replacement as
    // written and the code page.
    for (const char *part : {"Report_Product.csv", "1 แถว", "คอลัมน์ b", "\"?\"", "Windows-874"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << part << " not in " << message.toStdString();
}

} // namespace
