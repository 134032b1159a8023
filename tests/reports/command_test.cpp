/*
 * Runs the larderon program's "report" subcommand as a child process and checks its exit codes,
 * error text and outputs. The usage errors all exit 2 and name the fault. A stock card is written
 * to PDF for a period and checked for its carried-forward and closing figures. Outputs that name
 * devices, FIFOs or "-" are written into rather than replaced. A file-size limit makes the write
 * fail cleanly instead of killing the program.
 */
#include "reports_fixture.h"

#include "file_nodes.h"
#include "pdf_text.h"
#include "run_larderon.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <optional>

namespace {

class ReportCommand : public ReportsTest
{
protected:
    // A fresh directory for each test that holds the outputs, so the later checks can see which
    // files were and were not created.
    QTemporaryDir out;
};

TEST_F(ReportCommand, RefusesUnknownNamesBadDatesAndWrongOutputs)
{
    // Each case pairs arguments that follow "report" with a piece of text the error output must
    // contain.
    const struct
    {
        QStringList arguments;
        const char *says;
    } cases[] = {
        {{"stock-cards", folder.folder(), "--json"}, "unknown report 'stock-cards'"},
        {{"goods-out", folder.folder(), "--from", "31/02/2551", "--json"}, "วันที่ \"31/02/2551\" ไม่ถูกต้อง"},
        {{"expiry", folder.folder(), "--date", "1/1/2551", "--json"}, "--date takes a date"},
        {{"stock-card", folder.folder(), "--csv", out.filePath("a.csv")}, "stock-card writes no CSV file"},
        {{"reorder", folder.folder(), "--group", "A", "--json"}, "--group is not an option of reorder"},
        {{"goods-in", folder.folder(), "--sort", "price", "--json"}, "--sort takes date, code, name or group"},
        {{"goods-in", folder.folder()}, "give one of --pdf"},
        {{"goods-in", folder.folder(), "--json", "--pdf", out.filePath("a.pdf")}, "give one of --pdf"},
    };
    // Every case is a usage error, so each must exit 2 whatever part of the command is wrong.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandResult result = RunLarderon(QStringList{"report"} + c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says))) << result.err.toStdString();
    }
    const CommandResult help = RunLarderon({"report", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("stock-card"))) << help.out.toStdString();

    // The empty output directory is not a data folder, so this fails at run time with 1 rather
    // than as a usage error with 2.
    const CommandResult noFolder = RunLarderon({"report", "reorder", out.path(), "--json"});
    EXPECT_EQ(noFolder.exitCode, 1);
}

TEST_F(ReportCommand, WritesTheCardAsTheWindowPreviewsItOrSaysThereIsNothing)
{
    setSetting(QStringLiteral("OF_NAME"), QStringLiteral("ร้านทดสอบ"));
    // The receipt of 12 falls before the February period and the issue of 2 falls inside it, so
    // the card should show 12.00 brought forward and 10.00 after the issue.
    addDocument(QStringLiteral("RECV3000001"), QStringLiteral("05/01/2551"),
                {{{"PRO_NO", "P-1"}, {"PRO_NAME", "ปากกา"}, {"PRO_QTY", 12.0}}});
    addDocument(QStringLiteral("ISSU1000001"), QStringLiteral("10/02/2551"),
                {{{"PRO_NO", "P-1"}, {"PRO_NAME", "ปากกา"}, {"PRO_QTY", 2.0}}});
    const QString pdf = out.filePath(QStringLiteral("card.pdf"));
    const QStringList period = {"--from", "01/02/2551", "--to", "29/02/2551", "--product", "P-1"};
    CommandResult result = RunLarderon(QStringList{"report", "stock-card", folder.folder()} + period + QStringList{"--pdf", pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString text = WithoutBlanks(PdfText(pdf));
    for (const char *expected : {"รายงานสินค้าและวัตถุดิบ", "ชื่อสถานประกอบการร้านทดสอบ", "ยอดยกมา", "ISSU1000001", "12.00", "10.00"})
        EXPECT_TRUE(text.contains(WithoutBlanks(QString::fromUtf8(expected)))) << expected << " not in\n" << text.toStdString();

    const QString detail = out.filePath(QStringLiteral("detail.pdf"));
    result = RunLarderon(QStringList{"report", "stock-card", folder.folder()} + period + QStringList{"--detail", "--pdf", detail});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(WithoutBlanks(PdfText(detail)).contains(QStringLiteral("รายงานขาย")));

    // March holds no documents, so the program must report that there is no data, exit 1 and leave
    // no PDF behind.
    result = RunLarderon({"report", "stock-card", folder.folder(), "--from", "01/03/2551", "--to", "31/03/2551", "--product",
                          "P-1", "--pdf", out.filePath(QStringLiteral("none.pdf"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("ไม่มีข้อมูลรายงาน..."))) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("none.pdf"))));
}

// An output that names an existing device or FIFO is written into, never replaced (as the superuser
// the machine's own /dev/null would otherwise become a file), a device's failure exits 1, and "-" is
// the standard output with nothing else on it.
TEST_F(ReportCommand, WritesIntoDevicesFifosAndTheStandardOutputWithoutReplacingThem)
{
    addDocument(QStringLiteral("ISSU1000001"), QStringLiteral("10/02/2551"),
                {{{"PRO_NO", "P-1"}, {"PRO_NAME", "ปากกา"}, {"PRO_GROUP", "STAT"}, {"PRO_QTY", 2.0}}});
    const QStringList listing = {"report", "goods-out", folder.folder(), "--from", "01/02/2551", "--to", "29/02/2551"};
    // Reads a whole file, or gives a marker that cannot equal real output when the file cannot be
    // opened.
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    const QString csvFile = out.filePath(QStringLiteral("listing.csv"));
    // The CSV written to an ordinary file is the reference that the FIFO and standard-output runs
    // must match byte for byte.
    ASSERT_EQ(RunLarderon(listing + QStringList{"--csv", csvFile}).exitCode, 0);
    const QByteArray csv = bytesOf(csvFile);

    // The node kind, the output option that names it, and the exit code expected when the program
    // writes there.
    const struct
    {
        Node node;
        const char *option;
        int exitCode;
    } cases[] = {
        {Node::Null, "--pdf", 0}, {Node::Full, "--pdf", 1}, {Node::Full, "--csv", 1},
        {Node::Fifo, "--csv", 0}, {Node::Fifo, "--pdf", 0},
    };
    // Gives each case its own node name, even for the cases that are skipped.
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(NodeName(c.node)) + " " + c.option);
        const QString node = out.filePath(QStringLiteral("node%1").arg(made++));
        if (!MakeNode(node, c.node))
            continue; // devices need the superuser
        std::optional<FifoReader> reader;
        // The reader is set up before the run because opening a FIFO for writing waits until
        // something opens it for reading.
        if (c.node == Node::Fifo)
            reader.emplace(node);
        const CommandResult result = RunLarderon(listing + QStringList{QString::fromLatin1(c.option), node});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // A failing device must report the system's no-space message in the error output.
        if (c.exitCode != 0)
            EXPECT_TRUE(result.err.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << result.err.toStdString();
        if (reader) {
            const QByteArray got = reader->bytes();
            if (qstrcmp(c.option, "--csv") == 0)
                EXPECT_EQ(got, csv);
            else
                EXPECT_TRUE(got.startsWith("%PDF-") && got.trimmed().endsWith("%%EOF"));
        }
        // Whatever the outcome, the path must still be the same kind of node and not a regular
        // file that replaced it.
        EXPECT_TRUE(IsNode(node, c.node));
    }

    const CommandResult toCsv = RunLarderon(listing + QStringList{"--csv", "-"});
    EXPECT_EQ(toCsv.exitCode, 0) << toCsv.err.toStdString();
    EXPECT_EQ(toCsv.outBytes, csv);
    const CommandResult toPdf = RunLarderon(listing + QStringList{"--pdf", "-"});
    EXPECT_EQ(toPdf.exitCode, 0) << toPdf.err.toStdString();
    EXPECT_TRUE(toPdf.outBytes.startsWith("%PDF-") && toPdf.outBytes.trimmed().endsWith("%%EOF"));
    // The program must not have created a file literally named "-" in the working directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("-")));
}

// Past the file-size limit the system sends SIGXFSZ, which would end the program in the middle of a
// write (leaving its temporary file); the program takes the failed write instead, says so, exits 1
// and leaves nothing half-written.
TEST_F(ReportCommand, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProgram)
{
    addDocument(QStringLiteral("ISSU1000001"), QStringLiteral("10/02/2551"), {{{"PRO_NO", "P-1"}, {"PRO_QTY", 2.0}}});
    QProcess process;
    // Runs in the child before the program starts. It caps file size at 4096 bytes and restores
    // the default SIGXFSZ action, so the program itself must keep the signal from ending it.
    process.setChildProcessModifier([] {
        const struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
    });
    const QString pdf = out.filePath(QStringLiteral("listing.pdf"));
    process.start(QStringLiteral(LARDERON_BINARY),
                  {"report", "goods-out", folder.folder(), "--from", "01/02/2551", "--to", "29/02/2551", "--pdf", pdf});
    ASSERT_TRUE(process.waitForFinished(-1));
    // A normal exit with code 1 shows the program was not killed by the signal.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("บันทึกไฟล์ PDF")));
    // No PDF and no leftover temporary file may remain in the output directory.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());
}

} // namespace
