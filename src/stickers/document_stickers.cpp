/*
 * Turns the product lines of one document into pages of stickers. ReadDocumentStickers reads each
 * line's code, name and sticker count, and StickerSheetTicks spreads one count over sheets by
 * position. LayOutDocumentStickers hands each sheet over as a job, lays it out and joins the pages
 * into one document.
 */
#include "stickers/document_stickers.h"

#include "db/sql_statement.h"
#include "stickers/sticker_sheet.h"

#include <cmath>

bool ReadDocumentStickers(QSqlDatabase db, const QString &number, QList<StickerRun> *runs, QString *error)
{
    runs->clear();
    SqlStatement lines(db, {QStringLiteral(" select pro_no, pro_name, pro_qty from order1 where inv_no =:number order by auto ")});
    lines.query().setForwardOnly(true);
    lines.bind(QStringLiteral("number"), number);
    if (!lines.exec(error))
        return false;
    while (lines.query().next()) {
        const double quantity = lines.query().value(2).toDouble();
        // Lines with no positive quantity print nothing. A fractional quantity is rounded up after
        // 1e-9 is taken off, so 2.0000000001 gives 2 while 2.5 gives 3.
        if (quantity <= 0)
            continue;
        runs->append({lines.query().value(0).toString(), lines.query().value(1).toString(),
                      int(std::ceil(quantity - 1e-9))});
    }
    // When the read reports a failure, no partial list is returned.
    if (!lines.readWhole(error)) {
        runs->clear();
        return false;
    }
    return true;
}

QList<std::array<bool, 31>> StickerSheetTicks(int positions, const std::array<bool, 31> &first, int count)
{
    QList<std::array<bool, 31>> sheets;
    bool firstSheet = true;
    while (count > 0) {
        std::array<bool, 31> ticks{};
        int placed = 0;
        // Positions are numbered from 1 and index 0 is unused. On the first sheet, only the
        // allowed positions take stickers; later sheets fill from position 1. For example, 12
        // stickers with 5 free positions on a 30-position first sheet give 5, then 7.
        for (int k = 1; k <= positions && count > 0; ++k) {
            if (firstSheet && !first[k])
                continue;
            ticks[k] = true;
            --count;
            ++placed;
        }
        // A first sheet with every position used takes nothing: the run starts on a fresh one.
        if (placed > 0)
            sheets.append(ticks);
        firstSheet = false;
    }
    return sheets;
}

std::shared_ptr<ReportDocument> LayOutDocumentStickers(const StickerRequest &request, const QList<StickerRun> &runs,
                                                       bool checkDigit, StickerProblem *problem)
{
    const int positions = StickerGeometry(request.sheet, request.symbology).positions();
    auto document = std::make_shared<ReportDocument>();
    bool firstSheet = true;
    for (const StickerRun &run : runs) {
        std::array<bool, 31> first{};
        // Only the document's very first sheet keeps the positions the user chose; each later run
        // starts on a fresh sheet with every position free.
        if (firstSheet)
            first = request.printedSlots;
        else
            first.fill(true);
        for (const std::array<bool, 31> &ticks : StickerSheetTicks(positions, first, run.count)) {
            StickerRequest sheet = request;
            sheet.code = checkDigit ? WithThirteenthDigit(run.code) : run.code;
            sheet.name = run.name;
            sheet.printedSlots = ticks;
            // Each sheet is handed over as its own job before it is laid out; a failure puts the
            // product code in both the message and the gloss and drops the whole document.
            if (!HandOverStickerJob(sheet, problem)) {
                problem->message = QStringLiteral("%1: %2").arg(run.code, problem->message);
                problem->gloss = QStringLiteral("product %1: %2").arg(run.code, problem->gloss);
                return nullptr;
            }
            const std::shared_ptr<const ReportDocument> laidOut = LayOutStickerSheet(request.sheet, request.symbology);
            // The title and page size come from the first sheet laid out; every sheet adds its
            // pages after those before it.
            if (document->pages.isEmpty()) {
                document->title = laidOut->title;
                document->page = laidOut->page;
            }
            document->pages += laidOut->pages;
            firstSheet = false;
        }
    }
    return document;
}
