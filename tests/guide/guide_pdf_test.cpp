/*
 * Checks the guide as a PDF. LayOutGuide turns the help folder into a ReportDocument of pages, and
 * the tests require that no item passes the bottom of the paper, that no line of several words is
 * wider than its frame, and that no paragraph is lost. A missing page or picture must fail with
 * its named message. The larderon guide command, run as a program, must write a searchable PDF to
 * a file or to standard output, and must answer wrong usage with exit code 2 and a missing guide
 * with 1, writing nothing.
 */
#include "guide_support.h"

#include "guide/guide_pages.h"
#include "guide/guide_pdf.h"
#include "report/page_painter.h"
#include "pdf_text.h"
#include "run_larderon.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// Text items one per line, with footer-tagged items left out so that only the guide's own words
// are compared.
QString LaidOutText(const ReportDocument &document)
{
    QString text;
    for (const Page &page : document.pages)
        for (const PageItem &item : page.items)
            if (item.kind == ElementKind::Text && item.tag != u"footer")
                text += item.text + u'\n';
    return text;
}

} // namespace

TEST(GuidePdf, HoldsEveryPageWholeInLinesThatFitTheSheet)
{
    ReportDocument document;
    QString error;
    ASSERT_TRUE(LayOutGuide(SourceHelpFolder(), &document, &error)) << error.toStdString();
    // Each guide page takes at least one sheet.
    EXPECT_GE(document.pages.size(), GuidePages().size());

    QStringList tooWide;
    int pictures = 0;
    for (const Page &page : document.pages)
        for (const PageItem &item : page.items) {
            pictures += item.kind == ElementKind::Picture ? 1 : 0;
            EXPECT_LE(item.rect.bottom(), document.page.paperHeight()) << "page " << page.number;
            // A line is broken where a Thai word ends, so it fits its frame unless it is one word.
            if (item.kind == ElementKind::Text && item.text.contains(u' ')
                && TextWidthMm(item.text, item.font) > item.rect.width() + 0.01)
                tooWide.append(item.text);
        }
    EXPECT_EQ(tooWide.join(u'\n').toStdString(), "");
    EXPECT_GE(pictures, 20);

    // Breaking paragraphs into lines loses nothing: every paragraph of every page is there.
    const QString laidOut = WithoutBlanks(LaidOutText(document));
    QStringList lost;
    for (const GuidePage &page : GuidePages()) {
        QTextDocument html;
        html.setHtml(ReadText(QDir(SourceHelpFolder()).filePath(page.file)));
        for (QTextBlock block = html.begin(); block.isValid(); block = block.next()) {
            // Object replacement characters, which stand for pictures in a QTextDocument, and line
            // separators from <br> never appear in laid-out text, so they are removed.
            const QString text = WithoutBlanks(block.text().remove(QChar::ObjectReplacementCharacter).remove(QChar::LineSeparator));
            if (!laidOut.contains(text))
                lost.append(page.file + QStringLiteral(": ") + block.text().left(40));
        }
    }
    EXPECT_EQ(lost.join(u'\n').toStdString(), "");
}

TEST(GuidePdf, AMissingPageIsNamed)
{
    // A page of the contents, then a picture a page shows.
    for (const QString &gone : {QStringLiteral("guide/registers.html"), QStringLiteral("guide/images/stickers.png")}) {
        // Each round removes one file from a fresh copy, so only that file is missing when the
        // error is compared.
        QTemporaryDir folder;
        ASSERT_TRUE(CopyFolder(SourceHelpFolder(), folder.path()));
        ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath(gone)));
        ReportDocument document;
        QString error;
        EXPECT_FALSE(LayOutGuide(folder.path(), &document, &error));
        // The message must be exactly the one made for the relative path that was removed.
        EXPECT_EQ(error.toStdString(), MissingHelpFileMessage(gone).toStdString());
    }
}

TEST(GuideCommand, WritesTheGuideAsAPdfWhoseThaiTextCanBeSearched)
{
    QTemporaryDir out;
    // A Thai file name checks that the output path is handled beyond ASCII.
    const QString pdf = out.filePath(QStringLiteral("คู่มือ.pdf"));
    const CommandResult result = RunLarderon({QStringLiteral("guide"), pdf, QStringLiteral("--help-folder"), SourceHelpFolder()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    // The skip comes after the file has been written, so the command itself is still checked
    // without pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the text was checked on the page model above";
    // Blanks are stripped from both the extracted text and each phrase, so only the order of the
    // characters is compared.
    const QString text = WithoutBlanks(PdfText(pdf));
    for (const QString &phrase : {QStringLiteral("คู่มือการใช้งาน Larderon 3.0"), QStringLiteral("สำรองทุกคืนด้วย cron"),
                                  QStringLiteral("กู้คืนข้อมูลเรียบร้อยแล้ว"), QStringLiteral("ตั้งรหัสผ่านของผู้ดูแลระบบ")})
        EXPECT_TRUE(text.contains(WithoutBlanks(phrase))) << phrase.toStdString();
}

TEST(GuideCommand, AnswersWrongUsageAMissingFolderAndStandardOutput)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        QString inError;
    };
    const QString missing = QStringLiteral("/nonexistent/help");
    // Usage errors exit with 2 and name the command or the unknown option; a help folder without
    // the guide's home page exits with 1 and names that file.
    const QList<Case> cases = {
        {"no output named", {}, 2, QStringLiteral("guide")},
        {"two outputs", {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}, 2, QStringLiteral("guide")},
        {"a folder option without its folder", {QStringLiteral("a.pdf"), QStringLiteral("--help-folder")}, 2, QStringLiteral("guide")},
        {"an option it does not have", {QStringLiteral("a.pdf"), QStringLiteral("--pages")}, 2, QStringLiteral("--pages")},
        {"a help folder without the guide", {QStringLiteral("a.pdf"), QStringLiteral("--help-folder"), missing}, 1,
         QStringLiteral("ไม่พบไฟล์คู่มือ HB_Larderon30.html")},
    };
    QTemporaryDir out;
    for (const Case &c : cases) {
        QStringList arguments = {QStringLiteral("guide")};
        for (const QString &argument : c.arguments)
            arguments.append(argument.endsWith(QLatin1String(".pdf")) ? out.filePath(argument) : argument);
        const CommandResult result = RunLarderon(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(result.err.contains(c.inError)) << c.name << ": " << result.err.toStdString();
        // a.pdf must not exist after any case, so no failing run leaves a partial file behind.
        EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("a.pdf")))) << c.name << ": nothing written";
    }
    // "-" as the output sends the PDF to standard output, which is checked by its header and its
    // trailer; trimming allows for a trailing newline.
    const CommandResult toOutput = RunLarderon({QStringLiteral("guide"), QStringLiteral("-"), QStringLiteral("--help-folder"), SourceHelpFolder()});
    EXPECT_EQ(toOutput.exitCode, 0) << toOutput.err.toStdString();
    EXPECT_TRUE(toOutput.outBytes.startsWith("%PDF-"));
    EXPECT_TRUE(toOutput.outBytes.trimmed().endsWith("%%EOF"));
}
