/*
 * Builds the printed and exported outputs of a stock count. CountSheetReport lays out the sheet
 * that counters fill in, from the scope's rows. differenceRows flattens CountDifferences into
 * keyed rows, and three outputs share it: CountDifferencesReport (printed), CountDifferencesCsv
 * (code-page text) and WriteCountDifferencesXlsx (workbook). So a column added there reaches all
 * three only if each one lists it. The page header and grouping helpers are shared by both
 * reports.
 */
#include "stockcount/count_reports.h"

#include "common/number_format.h"
#include "common/win874.h"
#include "report/barcode.h"
#include "reports/layout_parts.h"
#include "spreadsheet/xlsx_writer.h"

namespace {

constexpr double kMargin = 10;
// On a letter page, 215.9 mm wide less a 10 mm margin on each side, this leaves 195.9 mm of usable
// width. Every x position and width below is measured within it.
constexpr double kWidth = 215.9 - 2 * kMargin;
const QString kCountMask = QStringLiteral("###,###,##0.00");

// Reused in the page header of both reports and in the title lines of the CSV and XLSX outputs.
QString startedText(const CountInfo &count)
{
    return QStringLiteral("การตรวจนับ %1   เริ่มนับ %2 %3").arg(count.name, count.startDate, count.startTime);
}

// The page header: title, the count, the page number, the column headings between two rules.
Band pageHeader(const QString &title, const CountInfo &count, const QList<Element> &headings)
{
    // Layout in millimetres from the band's top: the title, the count line at 9, then rules at 16
    // and 23.5 that bracket the headings placed at 17 by both callers, all within a 25 mm band.
    QList<Element> top = {ReportTitle(title, kWidth),
                          Label(QStringLiteral("count"), startedText(count), {0, 9, kWidth - 30}, Eucrosia(14)),
                          HLine(QStringLiteral("heading_top_rule"), 16, 0, kWidth),
                          HLine(QStringLiteral("heading_bottom_rule"), 23.5, 0, kWidth)};
    return BandOf(25, {top, PageNumberAt(kWidth, 9), headings});
}

Group groupOf(const QString &column, const QString &caption)
{
    Group group;
    // Each row's group key is the raw value of the column. beforePrint writes that column's text
    // into the caption's %1, so one helper serves both the product group and the section.
    group.key = [column](const ReportRow &row) { return row.value(column); };
    group.header = BandOf(7, {{Label(QStringLiteral("group"), QString(), {0, 0.5, kWidth}, Eucrosia(14, QStringLiteral("B")))}});
    group.header.beforePrint = [column, caption](Band &band, const ReportRow &row) {
        band.setText(QStringLiteral("group"), caption.arg(row.text(column)));
    };
    return group;
}

} // namespace

Report CountSheetReport(const CountInfo &count, const QList<CountRow> &rows, const CountSheetOptions &options)
{
    // Columns run from 0 to 161 mm; the counted box begins at 163 and fills the rest, 32.9 mm. The
    // code column is 32 mm wide, enough for the 13-character codes the stickers print.
    const QList<TableColumn> columns = {
        {QStringLiteral("pro_no"), QStringLiteral("รหัสสินค้า"), QStringLiteral("PRO_NO"), 0, 32, Align::Left, {}, false},
        {QStringLiteral("pro_name"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME"), 33, 72},
        {QStringLiteral("pro_unit"), QStringLiteral("หน่วย"), QStringLiteral("PRO_UNIT"), 106, 17},
        {QStringLiteral("pro_group"), QStringLiteral("กลุ่ม"), QStringLiteral("PRO_GROUP"), 124, 12},
        {QStringLiteral("expected"), QStringLiteral("ยอดตามระบบ"), QStringLiteral("EXPECTED"), 137, 24, Align::Right, kCountMask, false},
    };
    const double boxLeft = 163;
    Report report;
    report.title = QStringLiteral("ใบตรวจนับสินค้า %1").arg(count.name);
    report.page = LetterPortrait(kMargin);
    QList<Element> headings = HeadingsOf(columns, 17, Eucrosia(14, QStringLiteral("B")));
    headings.append(Label(QStringLiteral("heading_counted"), QStringLiteral("จำนวนที่นับได้"), {boxLeft, 17, kWidth - boxLeft},
                          Eucrosia(14, QStringLiteral("B")), Align::Center));
    report.pageHeader = pageHeader(QStringLiteral("ใบตรวจนับสินค้า"), count, headings);
    // The heading is looked up by name and hidden unless options.expected is set. When it is not
    // found, nothing changes.
    if (Element *heading = report.pageHeader.find(QStringLiteral("heading_expected")))
        heading->visible = options.expected;

    // With barcodes a row is 17 mm: the box spans 0.5 to 6.5 and the symbol spans 7 to 16.5.
    // Without them, 7 mm holds only the box line.
    const double rowHeight = options.barcodes ? 17 : 7;
    QList<Element> cells = CellsOf(columns, 0.5);
    cells.append(Frame(QStringLiteral("counted_box"), {boxLeft, 0.5, kWidth - boxLeft, 6}));
    if (options.barcodes)
        cells.append(Barcode(QStringLiteral("barcode"), {0, 7, 60, 9.5}, Symbology::Code128, QString(), Cordia(10)));
    report.detail = BandOf(rowHeight, {cells});
    // The expected cell is hidden the same way as its heading, so a blind sheet hides the values
    // while still carrying them in the data.
    for (Element &cell : report.detail.elements) {
        if (cell.tag == u"expected")
            cell.visible = options.expected;
    }
    if (options.barcodes) {
        // The code as the Code 128 stickers print it; a code the symbology cannot hold has none.
        report.detail.beforePrint = [](Band &band, const ReportRow &row) {
            const QString code = row.text(QStringLiteral("PRO_NO"));
            band.setText(QStringLiteral("barcode"), code);
            // A code that BarcodeValueProblem rejects for Code 128 keeps its text but its symbol
            // is hidden, and the rest of the row still prints.
            band.setVisible(QStringLiteral("barcode"), BarcodeValueProblem(Symbology::Code128, code).isEmpty());
        };
    }
    // Rows are grouped by PRO_GROUP in the order they arrive. CountStore::rows orders them by
    // group and then by code.
    report.groups = {groupOf(QStringLiteral("PRO_GROUP"), QStringLiteral("กลุ่ม %1"))};
    report.summary = BandOf(30, {{Label(QStringLiteral("counter_sign"), QStringLiteral("ผู้ตรวจนับ ..................................................   วันที่ ......................"),
                                        {0, 12, kWidth / 2}, Eucrosia(14)),
                                  Label(QStringLiteral("checker_sign"), QStringLiteral("ผู้ตรวจสอบ ..................................................   วันที่ ......................"),
                                        {kWidth / 2, 12, kWidth / 2}, Eucrosia(14))}});
    // An empty 5 mm footer, unlike the ruled footer of the differences report.
    report.pageFooter = Band(5);
    QList<QVariantMap> data;
    for (const CountRow &row : rows) {
        // Only the five fields the columns need are passed. No counted quantity is passed, so the
        // sheet stays blank for counters.
        data.append({{QStringLiteral("PRO_NO"), row.product},
                     {QStringLiteral("PRO_NAME"), row.name},
                     {QStringLiteral("PRO_UNIT"), row.unit},
                     {QStringLiteral("PRO_GROUP"), row.group},
                     {QStringLiteral("EXPECTED"), row.expected}});
    }
    report.data = std::make_shared<RowList>(data);
    return report;
}

namespace {

QString uncountedCaption(Uncounted uncounted)
{
    return uncounted == Uncounted::Zero ? QStringLiteral("สินค้าที่ไม่ได้นับ (นับเป็น 0)")
                                        : QStringLiteral("สินค้าที่ไม่ได้นับ (คงไว้ตามเดิม)");
}

// SECTION holds the caption that groups the differences report and fills the status column of the
// CSV and XLSX outputs. Counted rows come first, then uncounted ones, so the section changes once.
QList<QVariantMap> differenceRows(const CountDifferences &differences, Uncounted uncounted)
{
    QList<QVariantMap> rows;
    for (const QList<CountDifference> *part : {&differences.counted, &differences.uncounted}) {
        const bool counted = part == &differences.counted;
        for (const CountDifference &d : *part) {
            QVariantMap row = {{QStringLiteral("SECTION"), counted ? QStringLiteral("สินค้าที่นับแล้ว") : uncountedCaption(uncounted)},
                               {QStringLiteral("PRO_NO"), d.row.product},
                               {QStringLiteral("PRO_NAME"), d.row.name},
                               {QStringLiteral("PRO_UNIT"), d.row.unit},
                               {QStringLiteral("PRO_GROUP"), d.row.group},
                               {QStringLiteral("EXPECTED"), d.row.expected},
                               {QStringLiteral("DIFFERENCE"), d.difference}};
            // COUNTED and VALUE are left out when absent rather than set to 0. The CSV then writes
            // an empty field, since a missing key gives a null QVariant, and the XLSX writes empty
            // text, so a product never counted differs from one counted as 0.
            if (d.row.counted)
                row.insert(QStringLiteral("COUNTED"), *d.row.counted);
            if (d.value)
                row.insert(QStringLiteral("VALUE"), *d.value);
            rows.append(row);
        }
    }
    return rows;
}

} // namespace

Report CountDifferencesReport(const CountInfo &count, const CountDifferences &differences, Uncounted uncounted)
{
    // The last column takes the remaining width, 195.9 − 174 = 21.9 mm. Expected, counted,
    // difference and value share one two-decimal mask.
    const QList<TableColumn> columns = {
        {QStringLiteral("pro_no"), QStringLiteral("รหัสสินค้า"), QStringLiteral("PRO_NO"), 0, 30, Align::Left, {}, false},
        {QStringLiteral("pro_name"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("PRO_NAME"), 31, 60},
        {QStringLiteral("pro_unit"), QStringLiteral("หน่วย"), QStringLiteral("PRO_UNIT"), 92, 14},
        {QStringLiteral("expected"), QStringLiteral("ยอดตามระบบ"), QStringLiteral("EXPECTED"), 107, 22, Align::Right, kCountMask, false},
        {QStringLiteral("counted"), QStringLiteral("นับได้"), QStringLiteral("COUNTED"), 130, 22, Align::Right, kCountMask, false},
        {QStringLiteral("difference"), QStringLiteral("ผลต่าง"), QStringLiteral("DIFFERENCE"), 153, 20, Align::Right, kCountMask, false},
        {QStringLiteral("value"), QStringLiteral("มูลค่า"), QStringLiteral("VALUE"), 174, kWidth - 174, Align::Right, kCountMask, false},
    };
    Report report;
    report.title = QStringLiteral("ผลต่างการตรวจนับ %1").arg(count.name);
    report.page = LetterPortrait(kMargin);
    report.pageHeader = pageHeader(QStringLiteral("รายงานผลต่างการตรวจนับสินค้า"), count,
                                   HeadingsOf(columns, 17, Eucrosia(14, QStringLiteral("B"))));
    report.detail = BandOf(6.5, {CellsOf(columns, 0.2)});
    // The caption is just %1, so each group header shows SECTION's own text, the counted or the
    // uncounted caption.
    report.groups = {groupOf(QStringLiteral("SECTION"), QStringLiteral("%1"))};
    // The totals come already rounded from ComputeDifferences. shortageValue is negative or 0 and
    // prints with its sign through the mask.
    report.summary = BandOf(16, {{HLine(QStringLiteral("summary_rule"), 1, 0, kWidth),
                                  Label(QStringLiteral("surplus_value"),
                                        QStringLiteral("มูลค่าส่วนเกิน %1").arg(FormatMask(differences.surplusValue, kCountMask)),
                                        {0, 2.5, kWidth / 2}, Eucrosia(14)),
                                  Label(QStringLiteral("shortage_value"),
                                        QStringLiteral("มูลค่าส่วนขาด %1").arg(FormatMask(differences.shortageValue, kCountMask)),
                                        {kWidth / 2, 2.5, kWidth / 2}, Eucrosia(14), Align::Right)}});
    report.pageFooter = RuledPageFooter(kWidth);
    report.data = std::make_shared<RowList>(differenceRows(differences, uncounted));
    return report;
}

QByteArray CountDifferencesCsv(const CountInfo &count, const CountDifferences &differences, Uncounted uncounted,
                               Windows874Losses *losses)
{
    const QString captions =
        QStringLiteral("รหัสสินค้า , ชื่อสินค้า , หน่วย , กลุ่ม , ยอดตามระบบ , นับได้ , ผลต่าง , มูลค่า , สถานะ ");
    // The column layout is derived from the caption line. The same captions are then written again
    // as an ordinary line after the two title lines and a blank line.
    Windows874Csv csv(Windows874Csv::ColumnsOfCaptionLine(captions));
    csv.addLine(QStringLiteral("<Talvora Larderon 3.0>"));
    csv.addLine(QStringLiteral("ผลต่างการตรวจนับสินค้า ") + startedText(count));
    csv.addLine(QString());
    csv.addLine(captions);
    // Null values, such as a missing COUNTED or VALUE, become empty fields. Other numbers go
    // through FormatGeneral, not the report mask.
    const auto number = [](const QVariant &value) { return value.isNull() ? QString() : FormatGeneral(value.toDouble()); };
    for (const QVariantMap &row : differenceRows(differences, uncounted)) {
        csv.addRow({row.value(QStringLiteral("PRO_NO")).toString(), row.value(QStringLiteral("PRO_NAME")).toString(),
                    row.value(QStringLiteral("PRO_UNIT")).toString(), row.value(QStringLiteral("PRO_GROUP")).toString(),
                    number(row.value(QStringLiteral("EXPECTED"))), number(row.value(QStringLiteral("COUNTED"))),
                    number(row.value(QStringLiteral("DIFFERENCE"))), number(row.value(QStringLiteral("VALUE"))),
                    row.value(QStringLiteral("SECTION")).toString()});
    }
    // losses is optional; when it is given, it receives csv.losses() for the whole file.
    if (losses)
        *losses = csv.losses();
    return csv.bytes();
}

bool WriteCountDifferencesXlsx(const QString &fileName, OutputName name, const CountInfo &count,
                               const CountDifferences &differences, Uncounted uncounted, QString *error)
{
    const QList<QVariantMap> rows = differenceRows(differences, uncounted);
    const QStringList captions = {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("หน่วย"),
                                  QStringLiteral("กลุ่ม"),       QStringLiteral("ยอดตามระบบ"), QStringLiteral("นับได้"),
                                  QStringLiteral("ผลต่าง"),      QStringLiteral("มูลค่า"),     QStringLiteral("สถานะ")};
    const char *columns[] = {"PRO_NO", "PRO_NAME", "PRO_UNIT", "PRO_GROUP", "EXPECTED", "COUNTED", "DIFFERENCE", "VALUE", "SECTION"};
    // The lambda captures rows, captions and columns by reference, and WriteXlsxFile hands it the
    // writer. It returns false at the first sheet or row step that fails, leaving that step's
    // message in stepError.
    const auto fill = [&](XlsxWriter &writer, QString *stepError) {
        if (!writer.addSheet(QStringLiteral("ผลต่าง"), captions, stepError,
                             QStringLiteral("ผลต่างการตรวจนับสินค้า ") + startedText(count)))
            return false;
        for (const QVariantMap &row : rows) {
            QList<SheetCell> cells;
            for (const char *column : columns) {
                const QVariant value = row.value(QString::fromLatin1(column));
                // Only values held as double become numeric cells. The codes, names and SECTION
                // become text, and so does a missing COUNTED or VALUE, whose invalid QVariant
                // gives empty text.
                cells.append(value.typeId() == QMetaType::Double ? SheetCell::ofNumber(value.toDouble())
                                                                 : SheetCell::ofText(value.toString()));
            }
            if (!writer.addRow(cells, stepError))
                return false;
        }
        return true;
    };
    OutputOptions options;
    options.name = name;
    return WriteXlsxFile(fileName, fill, options, error);
}
