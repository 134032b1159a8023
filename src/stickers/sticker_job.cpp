/*
 * Checks a sticker request and, when it passes, copies it into the shared state the sticker sheet
 * reads, and derives the EAN-13 check digit for the code box. Each check returns a StickerProblem
 * holding the user's message and an English description, empty when the check passes.
 * HandOverStickerJob checks length, encoding and then offsets, and reports only the first problem.
 * HandOverRegisterSheet does the same for the register's 13-character code.
 */
#include "stickers/sticker_job.h"

#include "common/dates.h"
#include "common/number_format.h"
#include "common/shared_state.h"

#include <cmath>

QString WithThirteenthDigit(const QString &code)
{
    // Codes under 12 characters are returned unchanged.
    if (code.size() < 12)
        return code;
    const QString corrected = Ean13WithCheckDigit(code);
    // Anything past the code's 13th character is kept after the corrected digits.
    return corrected == code ? code : corrected + code.mid(13);
}

StickerProblem StickerLengthProblem(Symbology symbology, const QString &code)
{
    if (symbology == Symbology::Ean13) {
        if (code.size() == 13)
            return {};
        return {QStringLiteral("พิมพ์เฉพาะรหัส EAN 13 เท่านั้น ..."),
                QStringLiteral("EAN-13 stickers need a code of exactly 13 characters")};
    }
    // For example, 11 or 14 characters are refused, 12 are accepted.
    if (code.size() >= 2 && code.size() <= 12 && code.size() % 2 == 0)
        return {};
    return {QStringLiteral("พิมพ์รหัสเฉพาะที่มีจำนวนหลักเป็นเลขคู่ เท่านั้น  เช่น 2, 4 , 6, 8, 10, หรือ 12 หลัก ..."),
            QStringLiteral("Code 128 stickers need a code of 2, 4, 6, 8, 10 or 12 characters")};
}

namespace {

StickerProblem EncodingProblem(Symbology symbology, const QString &code)
{
    const QString message = BarcodeValueProblem(symbology, code);
    if (message.isEmpty())
        return {};
    return {message, symbology == Symbology::Ean13
                         ? QStringLiteral("an EAN-13 code holds digits only")
                         : QStringLiteral("Code 128 prints English letters, digits and signs only")};
}

StickerProblem NumberProblem(const QString &text)
{
    QString message;
    if (IsNumberText(text, &message))
        return {};
    return {message, QStringLiteral("the offset '%1' is not a number").arg(text)};
}

// An offset a millionth of a millimetre past a limit is taken as on it: a typed "3.1" where the
// sheet's measurements leave 3.0999... mm.
constexpr double kOffsetTolerance = 1e-6;

// The largest offset, to a hundredth of a millimetre below it, as the message shows it.
QString LimitText(double limit)
{
    // For example, a limit of 12.345 shows as 12.34; the tolerance keeps 3.0999999999 showing as
    // 3.1.
    return FormatGeneral(std::floor(limit * 100 + kOffsetTolerance) / 100);
}

StickerProblem PlacementProblem(double offset, double limit, bool anyPrinted, bool top)
{
    // A negative offset always fails; with nothing printing there is no reach, so only the lower
    // bound applies.
    if (offset >= -kOffsetTolerance && (!anyPrinted || offset <= limit + kOffsetTolerance))
        return {};
    const QString box = top ? QStringLiteral("ระยะกั้นบน (Top)") : QStringLiteral("ระยะกั้นซ้าย (Left)");
    const QString name = top ? QStringLiteral("top") : QStringLiteral("left");
    if (!anyPrinted) {
        return {QStringLiteral("%1 ต้องไม่น้อยกว่า 0 มม. ...").arg(box),
                QStringLiteral("the %1 offset must not be below 0 mm").arg(name)};
    }
    return {QStringLiteral("%1 ต้องอยู่ระหว่าง 0 ถึง %2 มม. สติกเกอร์จึงจะอยู่บนแผ่นทั้งหมด ...").arg(box, LimitText(limit)),
            QStringLiteral("the %1 offset must lie between 0 and %2 mm, or stickers print off the sheet")
                .arg(name, LimitText(limit))};
}

} // namespace

StickerProblem StickerOffsetProblem(const StickerRequest &request)
{
    for (const QString &text : {request.topText, request.leftText}) {
        const StickerProblem problem = NumberProblem(text);
        if (!problem.isEmpty())
            return problem;
    }
    const StickerSheetGeometry &sheet = StickerGeometry(request.sheet, request.symbology);
    // A4 and register sheets only need numeric offsets.
    if (!sheet.jobOffsets)
        return {};
    // For example, on the A9 EAN-13 sheet with only position 1 ticked and no names or lines, the
    // reach is 34.7 by 16.95, so top may be up to 203.05 and left up to 125.3.
    const QSizeF reach = sheet.printedReach(request.printedSlots, request.printName == 1, request.printLines != 0);
    const bool anyPrinted = reach.isValid();
    // Top is checked before left, so only the top problem shows when both fail.
    const StickerProblem top = PlacementProblem(request.topText.trimmed().toDouble(),
                                                sheet.paperHeight - reach.height(), anyPrinted, true);
    if (!top.isEmpty())
        return top;
    return PlacementProblem(request.leftText.trimmed().toDouble(), sheet.paperWidth - reach.width(), anyPrinted, false);
}

bool HandOverStickerJob(const StickerRequest &request, StickerProblem *problem)
{
    // All three checks are computed before the loop; only the first non-empty one is reported.
    for (const StickerProblem &found :
         {StickerLengthProblem(request.symbology, request.code), EncodingProblem(request.symbology, request.code),
          StickerOffsetProblem(request)}) {
        if (!found.isEmpty()) {
            *problem = found;
            return false;
        }
    }

    SharedState &shared = Shared();
    shared.StickerTopMargin = request.topText.trimmed().toDouble();
    shared.StickerLeftMargin = request.leftText.trimmed().toDouble();
    shared.StickerPrintLines = request.printLines;
    shared.StickerPrintName = request.printName;
    shared.StickerAlignment = request.alignment;
    shared.StickerBarcode = request.code;
    shared.StickerProductName = request.name;
    const int positions = StickerGeometry(request.sheet, request.symbology).positions();
    // Only this sheet's positions are copied; higher entries keep whatever they held before.
    for (int k = 1; k <= positions; ++k)
        shared.StickerSlots[k] = request.printedSlots[k];
    return true;
}

bool HandOverRegisterSheet(const QString &code, const QString &name, StickerProblem *problem)
{
    if (code.size() != 13) {
        *problem = {QStringLiteral("รหัส 13 หลัก ( EAN13 ) เท่านั้น"),
                    QStringLiteral("the register's sheet needs a code of exactly 13 characters")};
        return false;
    }
    *problem = EncodingProblem(Symbology::Ean13, code);
    if (!problem->isEmpty())
        return false;
    Shared().RegisterStickerCode = code;
    Shared().RegisterStickerName = name;
    return true;
}
