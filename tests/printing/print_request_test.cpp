/*
 * Tests PrintDocumentRequest, which takes the document number and kind from Shared() plus the
 * line-5 and view-1 strings, then opens a preview, prints, offers a PDF or reports a failure. The
 * fixture swaps the printer hooks of PreviewOutput for lambdas that record the printed title and
 * the suggested PDF name, and FakeDialogs records every question and error shown. After each case
 * the test closes the previews and checks that the connection slots are free again.
 */
#include "printing/print_request.h"
#include "open_previews.h"
#include "printing_fixture.h"

#include "common/shared_state.h"
#include "db/data_connection.h"
#include "report/report_output.h"
#include "ui/fake_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

void CloseAndDeletePreviews()
{
    // Deletes each preview still open so that the next case's OpenPreviews count starts from zero;
    // TearDown runs it too.
    for (ReportPreview *preview : OpenPreviews())
        delete preview;
}

// All five connection slots can be taken: printing kept none.
void ExpectNoConnectionKept()
{
    // The vector holds every connection until the function returns, so each open must succeed
    // while the earlier ones are still held.
    std::vector<std::unique_ptr<Connection>> connections;
    for (int i = 0; i < 5; ++i) {
        QString error;
        connections.push_back(OpenDataConnection(&error));
        EXPECT_TRUE(connections.back()) << "slot " << i << ": " << error.toStdString();
    }
}

class PrintRequestTest : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        ASSERT_TRUE(pdfFolder.isValid());
        // The lambda reads hasPrinter when it is called, so a test can set it to false after
        // SetUp.
        output.hasPrinter = [this] { return hasPrinter; };
        // Records the text of the first page's "title" item, or an empty string when there is no
        // page or no title, and always reports success.
        output.print = [this](const ReportDocument &document, QString *) {
            const PageItem *title = document.pages.isEmpty() ? nullptr
                                                             : document.pages[0].find("title");
            printedTitles.append(title ? title->text : QString());
            return true;
        };
        // Returns a fixed name "out" in the temporary folder; WithoutPrinterOffersPdf then expects
        // out.pdf to appear there.
        output.askPdfFileName = [this](QWidget *, const QString &suggested) {
            suggestedPdf = suggested;
            return pdfFolder.filePath(QStringLiteral("out"));
        };
    }
    void TearDown() override { CloseAndDeletePreviews(); }

    FakeDialogs dialogs;
    QTemporaryDir pdfFolder;
    PreviewOutput output;
    bool hasPrinter = true;
    QStringList printedTitles;
    QString suggestedPdf;
};

TEST_F(PrintRequestTest, ByKindLine5AndView1)
{
    // By these rows, kind 5 is previewed whatever view1 holds, view1 "0" previews, "1" prints, and
    // "2" or empty does nothing; line5 "7" with kind 1 gives nothing.
    const struct
    {
        const char *name;
        const char *number;
        const char *line5;
        const char *view1;
        PrintOutcome outcome;
        int previews;
        const char *printedTitle; // nullptr: nothing printed
    } cases[] = {
        {"PricedNotePreviewed", "ISSU1000001", "5", "0", PrintOutcome::Previewed, 1, nullptr},
        {"GoodsInPrintedAtOnce", "RECV3000001", "1", "1", PrintOutcome::Printed, 0,
         "ใบรับสินค้าเข้าคลัง"},
        {"PricedNotePrinted", "ISSU1000003", "5", "1", PrintOutcome::Printed, 0,
         "ใบส่งของชั่วคราว"},
        {"PurchaseOrderAlwaysPreviewed", "TORD5000001", "1", "1", PrintOutcome::Previewed, 1,
         nullptr},
        {"PurchaseOrderWhateverView1", "TORD5000002", "7", "2", PrintOutcome::Previewed, 1,
         nullptr},
        {"Line5NamesNoLayout", "ISSU1000001", "7", "0", PrintOutcome::Nothing, 0, nullptr},
        {"View1NeitherPreviewNorPrint", "ISSU1000001", "1", "2", PrintOutcome::Nothing, 0,
         nullptr},
        {"View1Empty", "RECV3000001", "0", "", PrintOutcome::Nothing, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printedTitles.clear();
        Shared().PrintDocNo = QString::fromUtf8(c.number);
        // The kind is the fifth character of the number, so "RECV3000001" gives 3 and
        // "TORD5000001" gives 5.
        Shared().PrintDocKind = Shared().PrintDocNo.at(4).digitValue();
        EXPECT_EQ(PrintDocumentRequest(QString::fromUtf8(c.line5), QString::fromUtf8(c.view1),
                                       output),
                  c.outcome);
        const QList<ReportPreview *> previews = OpenPreviews();
        EXPECT_EQ(previews.size(), c.previews);
        if (!previews.isEmpty()) {
            EXPECT_EQ(previews.first()->pageCount(), 1);
            EXPECT_TRUE(previews.first()->windowTitle().contains(QString::fromUtf8(c.number)));
        }
        EXPECT_EQ(printedTitles, c.printedTitle ? QStringList{QString::fromUtf8(c.printedTitle)}
                                                : QStringList());
        // None of these outcomes may show a dialog.
        EXPECT_EQ(dialogs.shown(), QStringList());
        CloseAndDeletePreviews();
        ExpectNoConnectionKept();
    }
}

TEST_F(PrintRequestTest, WithoutPrinterOffersPdf)
{
    hasPrinter = false;
    Shared().PrintDocNo = QStringLiteral("ISSU1000002");
    Shared().PrintDocKind = 1;
    const QString pdf = pdfFolder.filePath(QStringLiteral("out.pdf"));

    // The first answer refuses the PDF, so no file is written, while the second accepts it; both
    // requests still return NotPrinted.
    dialogs.answerYesNo(false);
    EXPECT_EQ(PrintDocumentRequest("1", "1", output), PrintOutcome::NotPrinted);
    EXPECT_FALSE(QFile::exists(pdf));

    dialogs.answerYesNo(true);
    EXPECT_EQ(PrintDocumentRequest("1", "1", output), PrintOutcome::NotPrinted);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(suggestedPdf.endsWith(QStringLiteral("ISSU1000002.pdf"))) << suggestedPdf.toStdString();

    // One no-printer question per request, each naming PDF.
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const QString &question : dialogs.shown()) {
        EXPECT_TRUE(question.startsWith(NoPrinterMessage())) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("PDF")));
    }
    EXPECT_TRUE(printedTitles.isEmpty());
    EXPECT_TRUE(OpenPreviews().isEmpty());
}

TEST_F(PrintRequestTest, FailedPreparationIsReportedAndKeepsNoConnection)
{
    // Without the logo file, preparing every layout fails, and the error names the missing path.
    ASSERT_TRUE(QFile::remove(folder.folder() + QStringLiteral("logo.bmp")));
    const struct
    {
        const char *number;
        const char *line5;
        const char *view1;
    } cases[] = {
        {"ISSU1000001", "1", "0"}, {"RECV3000001", "0", "1"}, {"TORD5000001", "1", "1"},
        {"ISSU1000003", "5", "0"}, {"ISSU1000001", "2", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        dialogs.clear();
        Shared().PrintDocNo = QString::fromUtf8(c.number);
        Shared().PrintDocKind = Shared().PrintDocNo.at(4).digitValue();
        // Each row fails the same way whether it would have previewed or printed.
        EXPECT_EQ(PrintDocumentRequest(c.line5, c.view1, output), PrintOutcome::Failed);
        ASSERT_EQ(dialogs.errors().size(), 1);
        const QString error = dialogs.errors().first();
        EXPECT_TRUE(error.startsWith(QStringLiteral("พิมพ์เอกสารเลขที่ %1 ไม่ได้")
                                         .arg(QString::fromUtf8(c.number))))
            << error.toStdString();
        EXPECT_TRUE(error.contains(folder.folder() + QStringLiteral("logo.bmp")))
            << error.toStdString();
        EXPECT_TRUE(OpenPreviews().isEmpty());
        EXPECT_TRUE(printedTitles.isEmpty());
        ExpectNoConnectionKept();
    }
}

} // namespace
