/*
 * Prints sticker sheets as a PDF from the command line. Parse turns the words into
 * StickerArguments, then PdfStickersCommand selects the data folder and takes one of two paths.
 * With --document, DocumentStickers reads the document's lines into runs and lays them out one
 * sheet after another. Otherwise ReadProductName looks the product up, and the request goes either
 * to the register sheet or to the sticker job before LayOutStickerSheet builds the page. Both
 * paths end with WriteReportPdf and SayWritten.
 */
#include "app/sticker_command.h"

#include "app/app_path.h"
#include "app/command_output.h"
#include "common/shared_state.h"
#include "db/data_connection.h"
#include "db/sql_statement.h"
#include "report/report_output.h"
#include "stickers/document_stickers.h"
#include "stickers/sticker_job.h"
#include "stickers/sticker_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// request collects the layout options while Parse runs. Parse copies sheet into request.sheet only
// at its end, after every check has passed.
struct StickerArguments
{
    QString dataFolder;
    QString productCode;
    QString document; // --document: the goods-in document whose lines give the stickers
    QString outFile;
    StickerSheet sheet = StickerSheet::A4;
    bool checkDigit = false;
    StickerRequest request;
};

int Fail(const QString &message, const QString &gloss)
{
    return FailCommand("pdf-stickers", message, gloss);
}

int WrongUsage(const QString &why)
{
    return BadUsage("pdf-stickers", why);
}

// Parses the options into args; the empty text when they are sound, else what is wrong.
QString Parse(const QStringList &arguments, StickerArguments *args)
{
    QStringList positional;
    // The defaults cannot tell a given value from none, so these flags record whether --sheet and
    // --symbology appeared.
    bool sheetGiven = false, symbologyGiven = false;
    StickerRequest &request = args->request;
    // Every slot starts printed, and --skip clears the chosen ones.
    request.printedSlots.fill(true);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // Takes the next word and moves i past it. After the last word it returns an empty text,
        // so a trailing "--sheet" fails its list check. --top and --left keep an empty value as it
        // is.
        const auto value = [&]() -> QString { return i + 1 < arguments.size() ? arguments.at(++i) : QString(); };
        if (a == u"--sheet") {
            const QString v = value();
            const QStringList names = {QStringLiteral("a4"), QStringLiteral("a9"), QStringLiteral("a10"),
                                       QStringLiteral("register")};
            if (!names.contains(v))
                return QStringLiteral("--sheet takes a4, a9, a10 or register");
            // The sheet is the word's position in names cast to StickerSheet: "a10" gives
            // StickerSheet(2).
            args->sheet = StickerSheet(names.indexOf(v));
            sheetGiven = true;
        } else if (a == u"--symbology") {
            const QString v = value();
            if (v != u"ean13" && v != u"code128")
                return QStringLiteral("--symbology takes ean13 or code128");
            request.symbology = v == u"ean13" ? Symbology::Ean13 : Symbology::Code128;
            symbologyGiven = true;
        } else if (a == u"--align") {
            const QStringList names = {QStringLiteral("left"), QStringLiteral("centre"), QStringLiteral("right")};
            // "centre" gives 1. Any other word, including a missing one, gives -1 and is refused.
            request.alignment = int(names.indexOf(value()));
            if (request.alignment < 0)
                return QStringLiteral("--align takes left, centre or right");
        } else if (a == u"--top") {
            request.topText = value();
        } else if (a == u"--left") {
            request.leftText = value();
        } else if (a == u"--skip") {
            // "--skip 3,,7" skips 3 and 7, because empty parts are dropped and " 5" is trimmed.
            // "0", "31" or "x" is refused. A repeated --skip adds to the skips.
            for (const QString &n : value().split(u',', Qt::SkipEmptyParts)) {
                bool ok = false;
                const int k = n.trimmed().toInt(&ok);
                if (!ok || k < 1 || k > 30)
                    return QStringLiteral("--skip takes sticker positions 1 to 30, separated by commas");
                request.printedSlots[k] = false;
            }
        } else if (a == u"--document") {
            args->document = value();
            if (args->document.isEmpty())
                return QStringLiteral("--document needs a goods-in document number");
        } else if (a == u"--check-digit") {
            args->checkDigit = true;
        } else if (a == u"--lines") {
            request.printLines = 1;
        } else if (a == u"--names") {
            request.printName = 1;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option '%1'").arg(a);
        } else {
            positional.append(a);
        }
    }
    // With --document there are two positional words, the folder and the PDF. Otherwise there are
    // three, the folder, the product code and the PDF. The PDF is always last.
    const bool fromDocument = !args->document.isEmpty();
    if (positional.size() != (fromDocument ? 2 : 3))
        return fromDocument ? QStringLiteral("DATA_DIR and OUT.pdf are needed with --document")
                            : QStringLiteral("DATA_DIR, PRODUCT_CODE and OUT.pdf are needed");
    if (fromDocument && args->sheet == StickerSheet::Register)
        return QStringLiteral("--document prints on the a4, a9 or a10 sheet");
    // --sheet is always needed. --symbology may be left out only for the register sheet, which
    // takes EAN-13 alone. "--sheet register" passes, and adding "--symbology code128" is refused.
    if (!sheetGiven || (!symbologyGiven && args->sheet != StickerSheet::Register))
        return QStringLiteral("--sheet and --symbology are needed");
    if (args->sheet == StickerSheet::Register && symbologyGiven && request.symbology != Symbology::Ean13)
        return QStringLiteral("the register sheet prints EAN-13 only");
    args->dataFolder = positional.at(0);
    // The document path carries no product code.
    args->productCode = fromDocument ? QString() : positional.at(1);
    args->outFile = positional.last();
    request.sheet = args->sheet;
    return {};
}

// The product's name, as the sticker job's product list shows it.
bool ReadProductName(const QString &code, QString *name, QString *error)
{
    // Opens a connection of its own for the lookup. When QueryScalar fails, its error is kept. A
    // null value, meaning no product row matched, becomes a message naming the code.
    const std::unique_ptr<Connection> connection = OpenDataConnection(error);
    if (!connection)
        return false;
    SqlStatement select(connection->database(),
                        {QStringLiteral(" select pro_name from product where pro_no = :pro_no ")});
    select.bind(QStringLiteral("pro_no"), code);
    bool ok = false;
    const QVariant value = QueryScalar(select, error, &ok);
    if (!ok)
        return false;
    if (value.isNull()) {
        *error = QStringLiteral("ไม่พบรหัสสินค้า %1").arg(code);
        return false;
    }
    *name = value.toString();
    return true;
}

// One sheet after another for the lines of a goods-in document, in one PDF file.
int DocumentStickers(const StickerArguments &args)
{
    QString error;
    QList<StickerRun> runs;
    {
        // The connection lives only in this block, so it is released before layout and PDF
        // writing.
        const std::unique_ptr<Connection> connection = OpenDataConnection(&error);
        if (!connection || !ReadDocumentStickers(connection->database(), args.document, &runs, &error))
            return Fail(error, QStringLiteral("the data cannot be read"));
    }
    // A document with no lines to print fails the same way as a missing document.
    if (runs.isEmpty())
        return Fail(QStringLiteral("ไม่พบรายการสินค้าของเอกสารรับเข้าเลขที่ %1").arg(args.document),
                    QStringLiteral("no goods-in document %1 with lines to print").arg(args.document));
    StickerProblem problem;
    // The check-digit choice goes to the layout, which gets the runs rather than a single code.
    const std::shared_ptr<ReportDocument> document = LayOutDocumentStickers(args.request, runs, args.checkDigit, &problem);
    if (!document)
        return Fail(problem.message, problem.gloss);
    if (!WriteReportPdf(*document, args.outFile, &error))
        return Fail(error, QStringLiteral("the PDF file could not be written"));
    SayWritten(args.outFile, StickerGeometry(args.sheet, args.request.symbology).className);
    return 0;
}

} // namespace

int PdfStickersCommand(const QStringList &arguments)
{
    StickerArguments args;
    const QString usageProblem = Parse(arguments, &args);
    if (!usageProblem.isEmpty())
        return WrongUsage(usageProblem);

    QString error, name;
    // The folder is selected before either path. Unlike import, no HoldsData check comes first.
    if (!UseDataFolder(args.dataFolder, &error))
        return Fail(error, QStringLiteral("no data folder"));
    if (!args.document.isEmpty())
        return DocumentStickers(args);
    if (!ReadProductName(args.productCode, &name, &error))
        return Fail(error, QStringLiteral("no such product or the data cannot be read"));

    StickerRequest request = args.request;
    // The name lookup above used the code as given. Only the printed code gets the thirteenth
    // digit from WithThirteenthDigit.
    request.code = args.checkDigit ? WithThirteenthDigit(args.productCode) : args.productCode;
    request.name = name;
    StickerProblem problem;
    // The register sheet receives only the code and the name. The other sheets get the whole
    // request with its skips, alignment and texts.
    const bool handedOver = args.sheet == StickerSheet::Register
                                ? HandOverRegisterSheet(request.code, request.name, &problem)
                                : HandOverStickerJob(request, &problem);
    if (!handedOver)
        return Fail(problem.message, problem.gloss);

    // The layout is built from the sheet and symbology alone. The product reached the job only
    // through the hand-over above.
    const auto document = LayOutStickerSheet(args.sheet, request.symbology);
    if (!WriteReportPdf(*document, args.outFile, &error))
        return Fail(error, QStringLiteral("the PDF file could not be written"));
    SayWritten(args.outFile, StickerGeometry(args.sheet, request.symbology).className);
    return 0;
}
