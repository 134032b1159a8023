/*
 * Runs the program's pdf-document command against the fixture's data folder and checks what it
 * writes: the page size reported by pdfinfo, the extracted text, the exit code and error text for
 * bad input, and where output may and may not go. Each test gets its own temporary output
 * directory from the fixture below, while the data folder and settings come from PrintingTest.
 * Extracted text is compared after WithoutBlanks, so spaces inserted by text extraction do not
 * change the outcome.
 */
#include "printing_fixture.h"

#include "file_nodes.h"
#include "pdf_text.h"
#include "run_larderon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Adds an output directory to the printing fixture; QTemporaryDir deletes it, along with every PDF
// written into it, when the test object is destroyed.
class PdfDocumentCommand : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // If the temporary directory could not be created, every output path below would be
        // invalid, so the test stops here.
        ASSERT_TRUE(out.isValid());
    }
    QTemporaryDir out;
};

TEST_F(PdfDocumentCommand, WritesEachLayout)
{
    // The layout field left as nullptr leaves the choice to the settings, and used is the layout
    // the command must name on its standard output. The expected shown number is dashed for the
    // first three cases and stays in its stored form for TPrnDO2 and TPrnDO1. The RECV case
    // expects 612 x 396 points, half the height of the others.
    const struct
    {
        const char *number;
        const char *layout; // nullptr: chosen by the settings
        const char *used;
        const char *title;
        const char *shownNumber;
        const char *pageSize;
    } cases[] = {
        {"ISSU1000001", nullptr, "TPrnDO8", "ใบเบิกสินค้า / ใบส่งของ", "ISSU-1-000001",
         "612 x 792 pts"},
        {"TORD5000001", nullptr, "TPrnORD3", "ใบสั่งซื้อสินค้า", "TORD-5-000001",
         "612 x 792 pts"},
        {"RECV3000002", "TPrnDO9s", "TPrnDO9s", "ใบรับสินค้าเข้าคลัง", "RECV-3-000002",
         "612 x 396 pts"},
        {"ISSU1000002", "TPrnDO2", "TPrnDO2", "ใบเบิกสินค้า / ใบส่งของ", "ISSU1000002",
         "612 x 792 pts"},
        {"ISSU1000003", "TPrnDO1", "TPrnDO1", "ใบส่งของชั่วคราว", "ISSU1000003",
         "612 x 792 pts"},
    };
    bool trailingSlash = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.used);
        const QString pdf = out.filePath(QStringLiteral("%1.pdf").arg(c.used));
        // The folder works with and without its trailing separator.
        QString dataDir = folder.folder();
        // trailingSlash starts false and flips on every case, so cases one, three and five pass
        // the folder with its last character chopped and cases two and four pass it whole.
        if (!trailingSlash)
            dataDir.chop(1);
        trailingSlash = !trailingSlash;
        QStringList arguments = {QStringLiteral("pdf-document"), dataDir,
                                 QString::fromUtf8(c.number), pdf};
        if (c.layout)
            arguments << QStringLiteral("--layout") << QString::fromUtf8(c.layout);
        const CommandResult result = RunLarderon(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(c.used))) << result.out.toStdString();

        const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QString::fromUtf8(c.pageSize))) << info.toStdString();
        const QString text = WithoutBlanks(PdfText(pdf));
        // Every layout must show the company name, the title for its kind and the number in its
        // printed form.
        for (const char *expected :
             {"บริษัทลาร์เดอรอนเทรดดิ้งจำกัด", c.title, c.shownNumber}) {
            EXPECT_TRUE(text.contains(WithoutBlanks(QString::fromUtf8(expected))))
                << expected << " not in\n"
                << text.toStdString();
        }
    }
}

TEST_F(PdfDocumentCommand, PricedNoteTextEndToEnd)
{
    const QString pdf = out.filePath(QStringLiteral("priced.pdf"));
    // TPrnDO1 is forced so that the priced note's footer and line texts, which carry Thai
    // combining marks, come through extraction; the expected strings contain no blanks because the
    // extracted text has had its blanks removed.
    const CommandResult result =
        RunLarderon({"pdf-document", folder.folder(), "ISSU1000003", pdf, "--layout", "TPrnDO1"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString text = WithoutBlanks(PdfText(pdf));
    // Tone marks and vowels above and below the line come back as typed.
    for (const char *expected : {"ข้าพเจ้าได้รับสินค้าตามรายการข้างบนนี้ถูกต้องแล้ว", "น้ำดื่มขวด600มล.",
                                 "กาแฟสำเร็จรูป3in1ห่อ30ซอง", "ผู้ส่งของ", "ผู้รับของ",
                                 "เลขประจำตัวผู้เสียภาษี0105561234567"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
            << expected << " not in\n"
            << text.toStdString();
    }
}

TEST_F(PdfDocumentCommand, ErrorExits)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The arguments hold only the folder, the number and any options; the output path and the
    // command name are added in the loop. With LINE5 set to '7', no layout is chosen for kind 1,
    // and an issue number given the order layout is reported as not found.
    const struct
    {
        const char *name;
        const char *line5;
        QStringList arguments;
        const char *message;
    } cases[] = {
        {"UnknownNumber", "1", {folder.folder(), "ISSU1999999"},
         "no document numbered 'ISSU1999999'"},
        {"NoKindDigit", "1", {folder.folder(), "ISSUX000001"},
         "no document numbered 'ISSUX000001'"},
        {"NumberOfAnotherKind", "1", {folder.folder(), "ISSU1000001", "--layout", "TPrnORD3"},
         "no document numbered 'ISSU1000001'"},
        {"UnknownFolder", "1", {empty.path(), "ISSU1000001"}, "is not a data folder"},
        {"UnknownLayout", "1", {folder.folder(), "ISSU1000001", "--layout", "TPrnDO7"},
         "unknown layout 'TPrnDO7'"},
        {"Line5NamesNoLayout", "7", {folder.folder(), "ISSU1000001"}, "LINE5 '7'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setSettings({{"LINE5", c.line5}});
        const QString pdf = out.filePath(QStringLiteral("%1.pdf").arg(c.name));
        QStringList arguments = c.arguments;
        // Inserting at index 2 puts the PDF path after the number, for example {folder,
        // ISSU1999999} becomes {folder, ISSU1999999, pdf}, and then the command name is prepended.
        arguments.insert(2, pdf);
        arguments.prepend(QStringLiteral("pdf-document"));
        const CommandResult result = RunLarderon(arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        // A failed run must not leave a file at the output path.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // Purchase orders do not depend on LINE5.
    const QString pdf = out.filePath(QStringLiteral("order.pdf"));
    // LINE5 is still '7' from the last case, so this run shows that a kind-5 number gets its
    // layout whatever LINE5 holds.
    EXPECT_EQ(RunLarderon({"pdf-document", folder.folder(), "TORD5000002", pdf}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(pdf));
}

// The PDF is written whole or not at all: on a small disk the command fails and leaves neither a
// cut-off PDF nor its temporary file, and it never writes over a file of the database.
TEST_F(PdfDocumentCommand, WritesAWholeFileOrNone)
{
    const QString pdf = out.filePath(QStringLiteral("note.pdf"));
    const CommandResult full = RunLarderon({"pdf-document", folder.folder(), "ISSU1000001", pdf}, 20000);
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("บันทึกไฟล์ PDF"))) << full.err.toStdString();
    // An empty file listing proves that neither the cut-off PDF nor any temporary file was left in
    // the output directory.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());

    const QByteArray database = [&] {
        QFile file(folder.databasePath());
        // The snapshot is empty when the database file cannot be opened, which is the case for a
        // server-backed folder, where no such file exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const QString &target : {folder.databasePath(), folder.databasePath() + QStringLiteral("-journal"),
                                  folder.databasePath() + QStringLiteral(".slots")}) {
        SCOPED_TRACE(target.toStdString());
        const CommandResult refused = RunLarderon({"pdf-document", folder.folder(), "ISSU1000001", target});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("เป็นไฟล์ของฐานข้อมูล"))) << refused.err.toStdString();
    }
    // On a server there is no database file to compare, so the only check is that no refused run
    // created a file under that name.
    if (folder.onServer()) {
        EXPECT_FALSE(QFile::exists(folder.databasePath())) << "no PDF took the name of a database file";
        return;
    }
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // For a file-backed folder, the database bytes must be identical after the three refused runs.
    EXPECT_EQ(file.readAll(), database);
}

// "-" is the standard output, holding the PDF and nothing else; an existing device is written into
// and stays a device, and a device that takes no bytes fails the command.
TEST_F(PdfDocumentCommand, WritesToTheStandardOutputAndIntoDevices)
{
    const CommandResult piped = RunLarderon({"pdf-document", folder.folder(), "ISSU1000001", "-"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // The output must begin with the PDF header and, once trimmed, end with the EOF marker, so
    // nothing else was written to standard output; no file named '-' may appear.
    EXPECT_TRUE(piped.outBytes.startsWith("%PDF-") && piped.outBytes.trimmed().endsWith("%%EOF"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("-")));

    // The null device accepts every byte, so the run succeeds; the full device refuses them, so it
    // must exit 1. In both cases the path must still be that device afterwards and must not have
    // been replaced by a regular file.
    for (const Node node : {Node::Null, Node::Full}) {
        SCOPED_TRACE(NodeName(node));
        const QString device = out.filePath(QStringLiteral("device"));
        QFile::remove(device);
        if (!MakeNode(device, node))
            GTEST_SKIP() << "making a device needs the superuser";
        const CommandResult result = RunLarderon({"pdf-document", folder.folder(), "ISSU1000001", device});
        EXPECT_EQ(result.exitCode, node == Node::Null ? 0 : 1) << result.err.toStdString();
        EXPECT_TRUE(IsNode(device, node));
    }
}

} // namespace
