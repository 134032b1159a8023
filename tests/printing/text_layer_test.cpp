// What a user gets out of a printed PDF: the text as stored, searchable and copyable, and every
// text inside its own frame however long it is.
#include "printing_fixture.h"

#include "db/data_connection.h"
#include "pdf_text.h"
#include "report/page_painter.h"
#include "report/report_output.h"
#include "run_larderon.h"
#include "test_rows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Words whose Thai marks, sara am and Latin ligatures a PDF text layer loses most easily.
const QString kCompany = QStringLiteral("บริษัท น้ำใจ ผู้ผลิต ก๋วยเตี๋ยว จำกัด");
const QString kParty = QStringLiteral("ร้านปั๊มน้ำ ฝั่งธน office");
// Stacked marks (tone over vowel), sara am after a tone mark and marks in every syllable.
const QString kProductName = QStringLiteral("ก๋วยเตี๋ยวน้ำใส ปั๊มน้ำ ฝั่งซ้าย");
const QStringList kProducts = {QStringLiteral("น้ำปลา ตราปั๊ม 700 มล."),
                               QStringLiteral("เส้นก๋วยเตี๋ยว ผู้ใหญ่ 1 สตางค์"),
                               QStringLiteral("ถุงมือ ฝั่งซ้าย ffi office"), kProductName};
const QString kProject = QStringLiteral("ติดตั้งปั๊มน้ำ ผู้รับเหมา ฝั่งซ้าย");
const QString kEmployee = QStringLiteral("นายผู้ใหญ่ ตั้งจิตต์ดี");
// Codes of the product for the EAN-13 sheets and for the Code 128 sheets, which need an even
// length.
const QString kEanCode = QStringLiteral("8850000000017");
const QString kCode128Code = QStringLiteral("885000000002");

// The ways PDF viewers read a page's text: poppler in the order of the content stream (what a
// copy of the whole page gives), poppler in reading order (what most viewers search and copy,
// glyphs ordered by their places on the page), and MuPDF's text device.
QString PopplerStreamText(const QString &pdf)
{
    return PdfText(pdf);
}

QString PopplerReadingText(const QString &pdf)
{
    return RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                    QStringLiteral("-")});
}

QString MuPdfText(const QString &pdf)
{
    return RunPdfTool(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-F"),
                                                 QStringLiteral("txt"), QStringLiteral("-o"),
                                                 QStringLiteral("-"), pdf});
}

struct PdfReader
{
    const char *name;
    QString (*text)(const QString &pdf);
};

const PdfReader kPopplerReaders[] = {{"pdftotext -raw", PopplerStreamText},
                                     {"pdftotext", PopplerReadingText}};

// Whether mutool takes a span's actual text in place of its glyphs' characters (releases before
// that read only the glyphs): tried on a one-line page whose glyphs say "drawn" and whose actual
// text says "actual".
bool MuPdfReadsActualText(const QString &folder)
{
    const QByteArray content =
        "/Span << /ActualText (actual) >> BDC BT /F1 12 Tf 10 20 Td (drawn) Tj ET EMC\n";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 50] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QByteArray xref = "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int i = 0; i < objects.size(); ++i) {
        xref += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xrefOffset = pdf.size();
    pdf += xref + "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    const QString fileName = folder + QStringLiteral("/actual-text-probe.pdf");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return false;
    file.close();
    return MuPdfText(fileName).contains(QStringLiteral("actual"));
}

// A printed PDF and the stored texts it shows.
struct PrintedPdf
{
    QString label;
    QString file;
    QStringList texts;
};

struct LayoutCase
{
    const char *layout;
    const char *number;
};

const LayoutCase kLayouts[] = {
    {"TPrnDO8", "TEXT1000001"}, {"TPrnDO8", "TEXT3000001"}, {"TPrnORD3", "TEXT5000001"},
    {"TPrnDO9s", "TEXT1000001"}, {"TPrnDO2", "TEXT3000001"}, {"TPrnDO1", "TEXT1000001"},
};

class PrintedText : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        ASSERT_TRUE(out.isValid());
        setSettings({{"OF_NAME", kCompany}, {"OF_EMAIL", "office@example.co.th"}});
    }

    void addDocuments(const QString &partyName, const QStringList &products)
    {
        QList<QVariantMap> lines;
        for (const QString &name : products)
            lines.append({{"PRO_NO", "P-001"}, {"PRO_NAME", name}, {"PRO_QTY", 3}, {"PRO_UNIT", "ชิ้น"}});
        for (const int kind : {1, 3, 5}) {
            addDocument(kind, QStringLiteral("TEXT%1").arg(kind) + QStringLiteral("000001"),
                        {{"CUST_NO", "C0001"}, {"CUST_NAME", partyName}, {"INV_DATE", "01/12/2569"}},
                        lines);
        }
    }

    // Every layout printed to PDF: the documents on each document layout, every report and
    // every sticker sheet, with the Thai names each of them shows.
    QList<PrintedPdf> printEveryLayout()
    {
        QList<PrintedPdf> printed;
        addDocuments(kParty, kProducts);
        addReportData();
        for (const LayoutCase &c : kLayouts) {
            const std::unique_ptr<DocumentLayout> layout = prepared(c.layout, c.number);
            EXPECT_TRUE(layout && !layout->data().header.isEmpty()) << c.layout << " has no header";
            const Page *page = layout ? &layout->document()->pages.at(0) : nullptr;
            if (!page || !page->find("title")) {
                ADD_FAILURE() << c.layout << " has no title";
                continue;
            }
            const QString pdf = out.filePath(QStringLiteral("%1-%2.pdf").arg(c.layout, c.number));
            QString error;
            EXPECT_TRUE(WriteReportPdf(*layout->document(), pdf, &error)) << error.toStdString();
            printed.append({QStringLiteral("%1 %2").arg(c.layout, c.number), pdf,
                            QStringList{kCompany, kParty, page->find("title")->text} + kProducts});
        }

        const QString from = QStringLiteral("01/12/2569"), to = QStringLiteral("31/12/2569");
        const struct
        {
            QStringList arguments;
            QString shown;
        } reports[] = {
            {{"stock-card", "--from", from, "--to", to, "--product", kEanCode}, kProductName},
            {{"goods-in", "--from", from, "--to", to}, kProductName},
            {{"goods-out", "--from", from, "--to", to}, kProductName},
            {{"goods-out", "--from", from, "--to", to, "--layout", "2"}, kProductName},
            {{"reorder"}, kProductName},
            {{"expiry", "--date", from}, kProductName},
            {{"summary-analysis"}, kProductName},
            {{"item-analysis", "--kind", "out", "--product", kEanCode}, kProductName},
            {{"party-history", "--kind", "out"}, kProductName},
            {{"project-requisitions", "--project", kProject, "--from", from, "--to", to}, kProject},
            {{"product-list", "--search-by", "all"}, kProductName},
            {{"suppliers"}, kParty},
            {{"requisitioners"}, kParty},
            {{"employees"}, kEmployee},
        };
        for (const auto &r : reports) {
            const QString label = r.arguments.join(u' ');
            const QString pdf = out.filePath(QStringLiteral("report-%1.pdf").arg(printed.size()));
            QStringList arguments = {QStringLiteral("report"), r.arguments.first(), folder.folder()};
            arguments += r.arguments.mid(1);
            arguments += {QStringLiteral("--pdf"), pdf};
            const CommandResult result = RunLarderon(arguments);
            EXPECT_EQ(result.exitCode, 0) << label.toStdString() << ": " << result.err.toStdString();
            printed.append({QStringLiteral("report ") + label, pdf, {r.shown}});
        }

        const struct
        {
            const char *sheet;
            const char *symbology;
            QString code;
        } sheets[] = {{"a4", "ean13", kEanCode},       {"a4", "code128", kCode128Code},
                      {"a9", "ean13", kEanCode},       {"a9", "code128", kCode128Code},
                      {"a10", "ean13", kEanCode},      {"a10", "code128", kCode128Code},
                      {"register", "ean13", kEanCode}};
        for (const auto &sheet : sheets) {
            const QString label = QStringLiteral("stickers %1 %2").arg(sheet.sheet, sheet.symbology);
            const QString pdf =
                out.filePath(QStringLiteral("stickers-%1-%2.pdf").arg(sheet.sheet, sheet.symbology));
            const CommandResult result =
                RunLarderon({QStringLiteral("pdf-stickers"), folder.folder(), sheet.code, pdf,
                             QStringLiteral("--sheet"), sheet.sheet, QStringLiteral("--symbology"),
                             sheet.symbology, QStringLiteral("--names")});
            EXPECT_EQ(result.exitCode, 0) << label.toStdString() << ": " << result.err.toStdString();
            printed.append({label, pdf, {kProductName}});
        }
        return printed;
    }

    // The product in the register (below its reorder point, expired), on a goods-out line for
    // the project and a goods-in line in December 2569; the party in both party registers; an
    // employee.
    void addReportData()
    {
        QString error;
        const std::unique_ptr<Connection> connection = OpenDataConnection(&error);
        ASSERT_TRUE(connection) << error.toStdString();
        const QSqlDatabase db = connection->database();
        for (const QString &code : {kEanCode, kCode128Code}) {
            InsertTestRow(db, QStringLiteral("product"),
                          {{"PRO_NO", code}, {"PRO_NAME", kProductName}, {"PRO_UNIT", "ชาม"},
                           {"PRO_RORDER", 1000}, {"EXPIRE", "01/01/2560"}, {"CUT_STOCK", "1"}});
        }
        InsertTestRow(db, QStringLiteral("project"), {{"PROJ_NO", "PJ01"}, {"PROJ_NAME", kProject}});
        InsertTestRow(db, QStringLiteral("supply"), {{"CUST_NO", "S9001"}, {"CUST_NAME", kParty}});
        InsertTestRow(db, QStringLiteral("customer"), {{"CUST_NO", "C9001"}, {"CUST_NAME", kParty}});
        InsertTestRow(db, QStringLiteral("sale"), {{"SALE_NO", "E9001"}, {"SALE_NAME", kEmployee}});
        const QVariantMap line = {{"PRO_NO", kEanCode}, {"PRO_NAME", kProductName}, {"PRO_QTY", 2},
                                  {"PRO_UNIT", "ชาม"}, {"FOR_PROJ", "PJ01"}};
        QVariantMap issued = line, received = line;
        issued.insert(QStringLiteral("STK_POST"), 1);
        received.insert(QStringLiteral("STK_POST"), 2);
        const QString date = QStringLiteral("02/12/2569");
        addDocument(1, QStringLiteral("TEXT1000002"),
                    {{"CUST_NO", "C9001"}, {"CUST_NAME", kParty}, {"INV_DATE", date}}, {issued});
        addDocument(3, QStringLiteral("TEXT3000002"),
                    {{"CUST_NO", "S9001"}, {"CUST_NAME", kParty}, {"INV_DATE", date}}, {received});
    }

    QTemporaryDir out;
};

// Every reader of the text layer gets the stored text back, Thai marks, sara am and Latin
// ligatures included, and no private-use glyph forms in place of marks.
void ExpectTextReadBack(const QList<PrintedPdf> &printed, const PdfReader &reader)
{
    for (const PrintedPdf &pdf : printed) {
        SCOPED_TRACE(pdf.label.toStdString() + " read by " + reader.name);
        const QString text = reader.text(pdf.file);
        for (const QString &stored : pdf.texts)
            EXPECT_TRUE(text.contains(stored)) << stored.toStdString() << " not in\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0xFB03))) << "a ligature stands for the letters ffi";
        for (const QChar ch : text)
            EXPECT_FALSE(ch.unicode() >= 0xF700 && ch.unicode() <= 0xF71F) << "private-use glyph form";
    }
}

TEST_F(PrintedText, PdfTextIsTheStoredTextOnEveryLayout)
{
    const QList<PrintedPdf> printed = printEveryLayout();
    ASSERT_EQ(printed.size(), 27);
    for (const PdfReader &reader : kPopplerReaders)
        ExpectTextReadBack(printed, reader);
}

TEST_F(PrintedText, MuPdfReadsTheStoredTextOnEveryLayout)
{
    if (!MuPdfReadsActualText(out.path()))
        GTEST_SKIP() << "mutool is missing or reads only the glyphs of a page, not their actual text";
    ExpectTextReadBack(printEveryLayout(), {"mutool", MuPdfText});
}

// Renders page at 8 pixels per millimetre with and without its items tagged tag; every pixel that
// the tagged items change lies inside their frames' width (half a pixel of smoothing allowed).
void ExpectDrawnInsideFrames(const Page &page, QSizeF paper, const QString &tag)
{
    constexpr double kPixelsPerMm = 8;
    Page without = page;
    without.items.removeIf([&](const PageItem &item) { return item.tag == tag; });
    const QList<const PageItem *> tagged = page.findAll(tag);
    ASSERT_FALSE(tagged.isEmpty()) << tag.toStdString();
    const QImage with = RenderPageImage(page, paper, kPixelsPerMm);
    const QImage base = RenderPageImage(without, paper, kPixelsPerMm);
    ASSERT_EQ(with.size(), base.size());
    int changed = 0, outside = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == base.pixel(x, y))
                continue;
            ++changed;
            const double mm = (x + 0.5) / kPixelsPerMm;
            const double ymm = (y + 0.5) / kPixelsPerMm;
            bool inside = false;
            for (const PageItem *item : tagged) {
                const QRectF &r = item->rect;
                inside = inside || (mm >= r.left() - 0.5 / kPixelsPerMm &&
                                    mm <= r.right() + 0.5 / kPixelsPerMm &&
                                    ymm >= r.top() - r.height() && ymm <= r.bottom() + r.height());
            }
            outside += inside ? 0 : 1;
        }
    }
    EXPECT_GT(changed, 0) << tag.toStdString() << " drew nothing";
    EXPECT_EQ(outside, 0) << tag.toStdString() << ": pixels drawn outside the frame";
}

TEST_F(PrintedText, LongNamesStayInsideTheirFrames)
{
    const QString longParty = QString(QStringLiteral("ห้างหุ้นส่วนจำกัด ร้านค้าปลีก ")).repeated(4).left(100);
    const QString longProduct = QString(QStringLiteral("สินค้าทดสอบ ชื่อยาว ")).repeated(3).left(50);
    ASSERT_EQ(longParty.size(), 100);
    ASSERT_EQ(longProduct.size(), 50);
    addDocuments(longParty, {longProduct});
    for (const LayoutCase &c : kLayouts) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.layout, c.number).toStdString());
        const std::shared_ptr<const ReportDocument> document = laidOut(c.layout, c.number);
        ASSERT_FALSE(document->pages.isEmpty());
        const Page &page = document->pages.at(0);
        ExpectDrawnInsideFrames(page, document->page.paperSize(), QStringLiteral("party_name"));
        const QString lineTag = page.find("pro_name") ? QStringLiteral("pro_name") : QStringLiteral("item");
        ExpectDrawnInsideFrames(page, document->page.paperSize(), lineTag);
    }
}

} // namespace
