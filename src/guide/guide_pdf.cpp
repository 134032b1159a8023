/*
 * Turns every guide page's HTML into text and picture items of the page model on A4 sheets, then
 * paints them to PDF and writes the file. LayOutGuide resets the document and walks GuidePages in
 * order. LayOutPage parses one file with QTextDocument, opens a fresh sheet, and for each block
 * picks a font, indent and list prefix, flushing its text before each inline image. GuideLayout
 * keeps a vertical position m_y inside the printable area and appends items to the document's last
 * sheet, opening a new numbered sheet when a line or picture would pass the bottom. newSheet must
 * run before paragraph or picture, since both append to pages.last().
 */
#include "guide/guide_pdf.h"

#include "common/atomic_file.h"
#include "guide/guide_pages.h"
#include "report/page_painter.h"
#include "report/report_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

namespace {

const QString kFamily = QStringLiteral("Loma");
constexpr double kMillimetresPerPixel = 0.2; // an 800-pixel window prints 160 mm wide
// Millimetres per list level, and the single fixed indent given to indented blocks that are not in
// a list.
constexpr double kListIndent = 6;
// Millimetres before an ordinary paragraph, and on each side of a picture.
constexpr double kParagraphGap = 1.6;

class GuideLayout
{
public:
    explicit GuideLayout(ReportDocument *document)
        : m_document(document)
        , m_area(document->page.printableRect())
    {
    }

    // The sheet number is one more than the sheets already made, so the first sheet is 1. The
    // footer sits 4 mm below the printable area, outside the band m_y runs in, and m_y returns to
    // the top.
    void newSheet()
    {
        Page page;
        page.number = int(m_document->pages.size()) + 1;
        PageItem footer;
        footer.kind = ElementKind::Text;
        footer.tag = QStringLiteral("footer");
        footer.band = BandKind::PageFooter;
        footer.font = Font(kFamily, 9);
        footer.text = QStringLiteral("คู่มือการใช้งาน Larderon  หน้า %1").arg(page.number);
        footer.align = Align::Center;
        footer.rect = QRectF(m_area.left(), m_area.bottom() + 4, m_area.width(), LineHeightMm(footer.font));
        page.items.append(footer);
        m_document->pages.append(page);
        m_y = m_area.top();
    }

    // One paragraph: hard lines (a <br>) kept, each broken at line-break opportunities to fit.
    void paragraph(const QString &text, const FontRequest &font, double indent, const QString &tag, double gapBefore)
    {
        // A line is 1.15 times the font's line height. The gap is skipped at the top of a sheet,
        // so no sheet opens on blank space. An empty paragraph still adds its gap elsewhere.
        const double width = m_area.width() - indent;
        const double lineHeight = LineHeightMm(font) * 1.15;
        if (m_y > m_area.top())
            m_y += gapBefore;
        // A <br> reaches here as a line separator; both it and '\n' split the text into hard
        // lines, and each hard line is broken to fit on its own.
        const QStringList hardLines = QString(text).replace(QChar::LineSeparator, QLatin1Char('\n')).split(QLatin1Char('\n'));
        for (const QString &hardLine : hardLines) {
            for (const QString &line : brokenLines(hardLine, font, width)) {
                // The check runs per line, so a long paragraph carries on across sheets.
                if (m_y + lineHeight > m_area.bottom())
                    newSheet();
                PageItem item;
                item.kind = ElementKind::Text;
                item.tag = tag;
                item.font = font;
                item.text = line;
                item.rect = QRectF(m_area.left() + indent, m_y, width, lineHeight);
                m_document->pages.last().items.append(item);
                m_y += lineHeight;
            }
        }
    }

    // Width comes from pixels at 0.2 mm each, capped at the area width less the indent. Height
    // keeps the aspect ratio; std::max guards a zero-width image. Example: 800×500 pixels gives
    // 160×100 mm when the area is that wide. A picture taller than the area is scaled down in both
    // directions until it is exactly the area's height.
    void picture(const QImage &image, double indent)
    {
        const double maxWidth = m_area.width() - indent;
        double width = std::min(maxWidth, image.width() * kMillimetresPerPixel);
        double height = width * image.height() / std::max(1, image.width());
        if (height > m_area.height()) {
            width *= m_area.height() / height;
            height = m_area.height();
        }
        // Unlike a paragraph, the gap is added even at the top of a sheet.
        m_y += kParagraphGap;
        if (m_y + height > m_area.bottom())
            newSheet();
        PageItem item;
        item.kind = ElementKind::Picture;
        item.tag = QStringLiteral("picture");
        item.picture = image;
        item.rect = QRectF(m_area.left() + indent, m_y, width, height);
        m_document->pages.last().items.append(item);
        m_y += height + kParagraphGap;
    }

private:
    // Greedy fill. Each line grows break by break while its trimmed text fits; the first break
    // that overflows ends the line. taken resumes the scan there instead of from the first break.
    // Example: breaks at 4, 8 and 11 in "aaa bbb ccc", where "aaa bbb" fits but all three words do
    // not, give "aaa bbb" and then "ccc". Blank text gives no lines.
    static QStringList brokenLines(const QString &text, const FontRequest &font, double width)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return {};
        if (TextWidthMm(trimmed, font) <= width)
            return {trimmed};
        QList<int> breaks;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, trimmed);
        for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
            breaks.append(at);
        QStringList lines;
        int start = 0;
        int taken = 0; // index into breaks of the last break that fits
        while (start < trimmed.size()) {
            int end = -1;
            for (int i = taken; i < breaks.size(); ++i) {
                if (breaks.at(i) <= start)
                    continue;
                const QString candidate = trimmed.mid(start, breaks.at(i) - start).trimmed();
                if (TextWidthMm(candidate, font) > width && end > start)
                    break;
                end = breaks.at(i);
                taken = i;
                if (TextWidthMm(candidate, font) > width)
                    break; // one word wider than the line: it stands alone and the painter narrows it
            }
            // No usable break after start: the rest of the text becomes the last line.
            if (end <= start)
                end = int(trimmed.size());
            lines.append(trimmed.mid(start, end - start).trimmed());
            start = end;
        }
        return lines;
    }

    ReportDocument *m_document;
    QRectF m_area;
    double m_y = 0;
};

// Headings 1 to 3 get sizes 20, 15 and 13 with style "B"; every other block, deeper headings
// included, gets 11.
FontRequest BlockFont(const QTextBlock &block)
{
    switch (block.blockFormat().headingLevel()) {
    case 1: return Font(kFamily, 20, QStringLiteral("B"));
    case 2: return Font(kFamily, 15, QStringLiteral("B"));
    case 3: return Font(kFamily, 13, QStringLiteral("B"));
    default: break;
    }
    return Font(kFamily, 11);
}

// Each page opens a new sheet. A page that is not a readable file stops the guide with the message
// naming its path relative to the help folder.
bool LayOutPage(GuideLayout &layout, const QString &helpFolder, const GuidePage &page, QString *error)
{
    const QString path = QDir(helpFolder).absoluteFilePath(page.file);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = MissingHelpFileMessage(page.file);
        return false;
    }
    const QString pageFolder = QFileInfo(path).absolutePath();
    QTextDocument html;
    html.setHtml(QString::fromUtf8(file.readAll()));
    layout.newSheet();
    for (QTextBlock block = html.begin(); block.isValid(); block = block.next()) {
        const FontRequest font = BlockFont(block);
        const int heading = block.blockFormat().headingLevel();
        double indent = 0;
        QString prefix;
        // Lists indent 6 mm per level. Disc, circle and square lists get "•"; other styles use the
        // list's own item text, such as a number.
        if (QTextList *list = block.textList()) {
            indent = kListIndent * list->format().indent();
            const QTextListFormat::Style style = list->format().style();
            const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                || style == QTextListFormat::ListSquare;
            prefix = (bullet ? QStringLiteral("•") : list->itemText(block)) + QLatin1Char(' ');
        } else if (block.blockFormat().indent() > 0 || block.blockFormat().leftMargin() > 0) {
            indent = kListIndent;
        }
        const QString tag = heading > 0 ? QStringLiteral("h%1").arg(heading) : QStringLiteral("text");
        // Headings take 4 mm before them; other blocks take kParagraphGap.
        const double gap = heading > 0 ? 4.0 : kParagraphGap;
        QString text = prefix;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // Text gathered before an image is flushed as its own paragraph. The image is read
            // relative to the page's own folder and gets the block's indent; any text after it
            // starts another paragraph with the same gap.
            if (fragment.charFormat().isImageFormat()) {
                layout.paragraph(text, font, indent, tag, gap);
                text.clear();
                const QString name = fragment.charFormat().toImageFormat().name();
                const QImage image(QDir(pageFolder).absoluteFilePath(name));
                // An image that fails to load stops the whole guide, naming the image relative to
                // the help folder.
                if (image.isNull()) {
                    *error = MissingHelpFileMessage(QDir(helpFolder).relativeFilePath(QDir(pageFolder).absoluteFilePath(name)));
                    return false;
                }
                layout.picture(image, indent);
                continue;
            }
            text += fragment.text();
        }
        layout.paragraph(text, font, indent, tag, gap);
    }
    return true;
}

} // namespace

// Stops at the first page that fails. The sheets laid out before it stay in the document.
bool LayOutGuide(const QString &helpFolder, ReportDocument *document, QString *error)
{
    document->title = QStringLiteral("คู่มือการใช้งาน Larderon");
    document->page = PageSetup::a4();
    document->page.setMargins(18, 15, 18, 18);
    document->pages.clear();
    GuideLayout layout(document);
    for (const GuidePage &page : GuidePages())
        if (!LayOutPage(layout, helpFolder, page, error))
            return false;
    return true;
}

// Layout, painting and writing run in turn. The first step that fails returns false with its own
// error, and target is only written once the PDF exists in memory.
bool WriteGuidePdf(const QString &helpFolder, const QString &target, QString *error)
{
    ReportDocument document;
    if (!LayOutGuide(helpFolder, &document, error))
        return false;
    QByteArray pdf;
    if (!RenderReportPdf(document, &pdf, error))
        return false;
    return WriteFileWhole(target, pdf, error);
}
