#pragma once

#include "report/page_model.h"
#include "stickers/sticker_job.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <memory>

// Stickers for what a goods-in document brought: each line's product, as many stickers as its
// quantity (rounded up to whole stickers; a line taking goods back gets none).
struct StickerRun
{
    QString code;
    QString name;
    int count = 0;
};

bool ReadDocumentStickers(QSqlDatabase db, const QString &number, QList<StickerRun> *runs, QString *error);

// The sheets a run of count stickers takes, as the tick boxes of each: the first sheet fills the
// positions first leaves ticked (the positions already used are off), the later sheets fill every
// position from the first; the last sheet only as many as are left.
QList<std::array<bool, 31>> StickerSheetTicks(int positions, const std::array<bool, 31> &first, int count);

// Every sheet of the runs, one product a sheet, laid out through the sticker job with the
// request's sheet, symbology, offsets and choices; only the job's first sheet keeps the request's
// used positions. Empty with the problem (naming the product) when the job refuses a sheet.
// checkDigit: each code gains its EAN-13 check digit as the job's box would set it.
std::shared_ptr<ReportDocument> LayOutDocumentStickers(const StickerRequest &request, const QList<StickerRun> &runs,
                                                       bool checkDigit, StickerProblem *problem);
