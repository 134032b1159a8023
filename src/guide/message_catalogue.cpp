#include "guide/message_catalogue.h"

#include "db/schema.h"
#include "db/write_failure.h"
#include "documents/stock_messages.h"
#include "purchasing/purchase_messages.h"
#include "report/printers.h"
#include "guide/guide_pages.h"
#include "stockcount/count_messages.h"
#include "ui/register_window.h"

namespace {

// What the program fills into a message, shown in its place.
const QString kProduct = QStringLiteral("[รหัสสินค้า]");
const QString kOrder = QStringLiteral("[เลขที่ใบสั่งซื้อ]");
const QString kCount = QStringLiteral("[ชื่อการตรวจนับ]");
const QString kProducts = QStringLiteral("[รายการสินค้า]");
const QString kReason = QStringLiteral("[เหตุผล]");
const QString kDocuments = QStringLiteral("เอกสาร นำเข้า จำหน่าย และใบสั่งซื้อ");
const QString kPurchase = QStringLiteral("รับสินค้าตามใบสั่งซื้อ");
const QString kCounting = QStringLiteral("ตรวจนับสินค้า");
const QString kSaving = QStringLiteral("การบันทึกข้อมูลทุกหน้าต่าง");
const QString kRegisters = QStringLiteral("ทะเบียนต่าง ๆ");
const QString kHelp = QStringLiteral("คู่มือ");
const QString kNumber = QStringLiteral("[จำนวน]");
const QString kQuantity = QStringLiteral("[จำนวนที่นับ]");
const QString kUncounted = QStringLiteral("[นับเป็น 0 หรือ คงไว้ตามเดิม]");
const QString kDocumentNumber = QStringLiteral("[เลขที่เอกสาร]");
const QString kDocumentNumbers = QStringLiteral("[เลขที่เอกสารปรับยอด]");
const QString kFile = QStringLiteral("[ชื่อไฟล์]");
const QString kDate = QStringLiteral("[วันที่]");
const QString kMainWindow = QStringLiteral("หน้าต่างหลัก");
const QString kDataPlace = QStringLiteral("ที่เก็บข้อมูล");
const QString kUsers = QStringLiteral("ผู้ใช้และรหัสผ่าน");
const QString kImport = QStringLiteral("นำเข้ารายการจากไฟล์");
const QString kReports = QStringLiteral("รายงาน");
const QString kStickers = QStringLiteral("พิมพ์บาร์โค้ด");
const QString kPrinting = QStringLiteral("พิมพ์และส่งออกไฟล์");
const QString kAudit = QStringLiteral("ประวัติการแก้ไขข้อมูล");
const QString kCounts = QStringLiteral("[จำนวนรายการที่นำเข้า]");
const QString kSheet = QStringLiteral("[ชื่อแผ่นงาน]");
const QString kStickerBox = QStringLiteral("[ระยะกั้นบน (Top) หรือ ระยะกั้นซ้าย (Left)]");
const QString kEnglish = QStringLiteral("[ข้อความภาษาอังกฤษ]");
const QString kPrefix = QStringLiteral("[รหัสนำหน้า]");
const QString kSize = QStringLiteral("[ขนาด]");
const QString kTime = QStringLiteral("[เวลา]");
const QString kLostRows = QStringLiteral("[รายการที่อ่านไม่ได้]");
const QString kBackup = QStringLiteral("สำรองและกู้คืนข้อมูล");
const QString kTools = QStringLiteral("ตรวจสอบ ซ่อม และบีบอัดฐานข้อมูล");
const RegisterMessages kRegisterMessages;

// A sentence with the reason the system gave beneath it in brackets, as the program shows an
// English reason after its Thai sentence.
QString WithBracketedReason(const QString &sentence, const QString &reason)
{
    return sentence + QStringLiteral("\n(") + reason + QLatin1Char(')');
}

QString Shown(QString text)
{
    return text.trimmed();
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

const QList<CatalogueMessage> &MessageCatalogue()
{
    using namespace StockMessages;
    static const QList<CatalogueMessage> messages = {
        {QStringLiteral("StockMessages::wrongDate"), kDocuments, Shown(wrongDate()),
         QStringLiteral("วันที่ของเอกสารไม่ถูกต้อง พิมพ์วันที่เป็น วว/ดด/ปปปป (พ.ศ.) หรือเลือกจากปฏิทิน")},
        {QStringLiteral("StockMessages::wrongTime"), kDocuments, Shown(wrongTime()),
         QStringLiteral("เวลาไม่ถูกต้อง พิมพ์เป็น ชั่วโมง:นาที เช่น 9:30 หรือ 14:05:00")},
        {QStringLiteral("StockMessages::wrongEmployee"), kDocuments, Shown(wrongEmployee()),
         QStringLiteral("ยังไม่ได้เลือกพนักงานผู้ทำเอกสาร หรือรหัสพนักงานไม่มีในทะเบียน เลือกพนักงานจากรายการ")},
        {QStringLiteral("StockMessages::partyMissing"), kDocuments, Shown(partyMissing()),
         QStringLiteral("เอกสารต้องมีผู้จำหน่ายหรือผู้เบิก ใส่รหัสหรือกด Enter ที่ช่องว่างเพื่อค้นหาแล้วกด \"ใช้ข้อมูลนี้\"")},
        {QStringLiteral("StockMessages::partyNotFound"), kDocuments, Shown(partyNotFound()),
         QStringLiteral("รหัสที่พิมพ์ไม่มีในทะเบียน ตรวจรหัสอีกครั้ง หรือเพิ่มในทะเบียนผู้จำหน่าย/ผู้เบิกก่อน")},
        {QStringLiteral("StockMessages::noData"), kDocuments, Shown(noData()),
         QStringLiteral("ไม่มีเอกสารหรือข้อมูลตามที่ค้นหา ลองเปลี่ยนคำค้นหรือช่วงวันที่")},
        {QStringLiteral("StockMessages::locked"), kDocuments, Shown(locked()),
         QStringLiteral("อีกเครื่องหนึ่งกำลังบันทึกข้อมูลอยู่ ข้อมูลที่พิมพ์ไว้ยังอยู่ รอสักครู่แล้วกดบันทึกอีกครั้ง")},
        {QStringLiteral("StockMessages::confirmDeleteDocument"), kDocuments, Shown(confirmDeleteDocument()),
         QStringLiteral("ถามก่อนลบใบสำคัญ ตอบ Yes เพื่อลบ เลขที่ที่ลบไปแล้วจะไม่ถูกใช้ซ้ำ")},
        {QStringLiteral("StockMessages::documentHasLines"), kDocuments, Shown(documentHasLines()),
         QStringLiteral("ใบสำคัญที่ยังมีรายการสินค้าลบไม่ได้ ลบรายการทีละรายการก่อน แล้วจึงลบใบสำคัญ")},
        {QStringLiteral("StockMessages::confirmDeleteAgain"), kDocuments, Shown(confirmDeleteAgain()),
         QStringLiteral("ถามยืนยันครั้งที่สองก่อนลบใบสำคัญ ตอบ No ถ้าไม่แน่ใจ")},
        {QStringLiteral("StockMessages::noProductChosen"), kDocuments, Shown(noProductChosen()),
         QStringLiteral("ยังไม่ได้เลือกสินค้าของรายการ พิมพ์รหัสสินค้าหรือค้นหาจากชื่อ")},
        {QStringLiteral("StockMessages::productNotFound"), kDocuments, Shown(productNotFound()),
         QStringLiteral("รหัสสินค้าที่พิมพ์ไม่มีในทะเบียนสินค้า ตรวจรหัส หรือเพิ่มสินค้าในทะเบียนก่อน")},
        {QStringLiteral("StockMessages::quantityIsZero"), kDocuments, Shown(quantityIsZero()),
         QStringLiteral("จำนวนต้องไม่เป็น 0 ใส่จำนวนที่รับหรือจ่าย (ติดลบได้เมื่อรับคืน)")},
        {QStringLiteral("StockMessages::quantityTooLarge"), kDocuments, Shown(quantityTooLarge()),
         QStringLiteral("จำนวนมากเกินกว่าที่โปรแกรมเก็บได้ ตรวจว่าพิมพ์ตัวเลขเกินหรือไม่")},
        {QStringLiteral("StockMessages::quantityDecimals"), kDocuments, Shown(quantityDecimals()),
         QStringLiteral("จำนวนมีทศนิยมได้ 2 ตำแหน่ง ปัดตัวเลขแล้วพิมพ์ใหม่")},
        {QStringLiteral("EntryRules::quantity"), kDocuments, QStringLiteral("ตัวเลข...ไม่ถูกต้อง"),
         QStringLiteral("จำนวนที่พิมพ์ไม่ใช่ตัวเลข พิมพ์จำนวนใหม่เป็นตัวเลข")},
        {QStringLiteral("StockMessages::notEnoughStock"), kDocuments, Shown(notEnoughStock()),
         QStringLiteral("สินค้าที่นับสต๊อกมีไม่พอจ่าย ยอดคงเหลือจะติดลบ ตรวจยอดคงเหลือ หรือทำใบนำเข้าก่อน")},
        {QStringLiteral("StockMessages::nothingToCorrect"), kDocuments, Shown(nothingToCorrect()),
         QStringLiteral("ยังไม่ได้เลือกรายการที่จะแก้ไข คลิกรายการในตารางก่อน")},
        {QStringLiteral("StockMessages::nothingToDelete"), kDocuments, Shown(nothingToDelete()),
         QStringLiteral("ยังไม่ได้เลือกรายการที่จะลบ คลิกรายการในตารางก่อน")},
        {QStringLiteral("StockMessages::confirmDeleteLine"), kDocuments, Shown(confirmDeleteLine()),
         QStringLiteral("ถามก่อนลบ ตอบ Yes เพื่อลบ ตอบ No เพื่อเก็บไว้")},
        {QStringLiteral("StockMessages::projectNotFound"), kDocuments, Shown(projectNotFound()),
         QStringLiteral("รหัสโครงการไม่มีในทะเบียนโครงการ เลือกโครงการจากรายการ หรือเพิ่มในทะเบียนก่อน")},
        {QStringLiteral("StockMessages::lineGone"), kDocuments, Shown(lineGone()),
         QStringLiteral("อีกเครื่องหนึ่งลบรายการนี้ไปแล้ว ปิดแล้วเปิดเอกสารใหม่เพื่อดูรายการล่าสุด")},
        {QStringLiteral("StockMessages::pictureMissing"), kDocuments, Shown(pictureMissing()),
         QStringLiteral("ไม่พบไฟล์รูปของสินค้าและไม่พบรูปแทน picture/temp.jpg ในโฟลเดอร์ข้อมูล คัดลอกรูปกลับไปที่เดิม")},
        {QStringLiteral("FirstNumberTitle"), kDocuments, QStringLiteral("กำหนดเลขที่ใบสำคัญครั้งแรก"),
         QStringLiteral("ถามเมื่อทำเอกสารประเภทนี้เป็นครั้งแรก ว่าจะเริ่มเลขที่ใบสำคัญจากเลขใด")},
        {QStringLiteral("FirstNumberPrompt"), kDocuments, QStringLiteral("เลขจำนวน 6 หลัก เช่น 001007 ค่าโดยปริยาย 000001"),
         QStringLiteral("พิมพ์เลข 6 หลักที่จะใช้เป็นเลขที่แรก (ถ้าย้ายมาจากสมุดเดิม ให้ใช้เลขถัดจากเล่มเดิม) หรือกด OK เพื่อเริ่มที่ 000001")},
        {QStringLiteral("CannotSaveMessage"), kDocuments, QStringLiteral("ไม่สามารถบันทึกข้อมูลได้..."),
         QStringLiteral("ออกเลขที่ใบสำคัญไม่สำเร็จ เอกสารยังไม่ถูกบันทึก ข้อมูลที่พิมพ์ยังอยู่ รอสักครู่แล้วบันทึกอีกครั้ง")},
        {QStringLiteral("NumbersUsedUpMessage"), kDocuments, QStringLiteral("เลขที่ใบสำคัญ %1 ใช้ครบถึง 999999 แล้ว ออกเลขที่ใหม่ไม่ได้ กรุณาเปลี่ยนรหัสนำหน้าเลขที่ในการตั้งค่าระบบ").arg(kPrefix),
         QStringLiteral("เลขที่ของรหัสนำหน้านี้ใช้หมดแล้ว ให้ผู้ดูแลระบบเปลี่ยนรหัสนำหน้าเลขที่ในการตั้งค่าระบบ แล้วทำเอกสารต่อ")},

        {QStringLiteral("PurchaseMessages::overReceived"), kPurchase, Shown(PurchaseMessages::overReceived(kProduct)),
         QStringLiteral("รับเกินจำนวนที่สั่ง โปรแกรมถามก่อนบันทึก ตอบ Yes ถ้าร้านรับของเกินจริง")},
        {QStringLiteral("PurchaseMessages::noOpenOrders"), kPurchase, Shown(PurchaseMessages::noOpenOrders()),
         QStringLiteral("ผู้จำหน่ายรายนี้ไม่มีใบสั่งซื้อที่ยังรับไม่ครบ ทำใบนำเข้าตามปกติได้")},
        {QStringLiteral("PurchaseMessages::chooseSupplier"), kPurchase, Shown(PurchaseMessages::chooseSupplier()),
         QStringLiteral("เลือกผู้จำหน่ายในหัวใบนำเข้าก่อน แล้วจึงกด \"รับสินค้าตามใบสั่งซื้อ\"")},
        {QStringLiteral("PurchaseMessages::closeNotAllowed"), kPurchase, Shown(PurchaseMessages::closeNotAllowed()),
         QStringLiteral("การปิดใบสั่งซื้อต้องใช้ผู้ใช้ระดับ 1-3 ให้หัวหน้างานเข้าระบบแล้วปิด")},
        {QStringLiteral("PurchaseMessages::closeNotOpen"), kPurchase, Shown(PurchaseMessages::closeNotOpen(kOrder)),
         QStringLiteral("ใบสั่งซื้อนี้รับครบหรือถูกปิดไปแล้ว ไม่ต้องทำอะไรเพิ่ม")},
        {QStringLiteral("PurchaseMessages::confirmClose"), kPurchase, Shown(PurchaseMessages::confirmClose(kOrder)),
         QStringLiteral("ถามก่อนปิดใบสั่งซื้อที่ยังรับไม่ครบ เมื่อปิดแล้วจะไม่นับเป็นสินค้าค้างรับอีก")},
        {QStringLiteral("purchasing/receive_order_dialog.cpp"), kPurchase, Shown(PurchaseMessages::overReceived(kProduct) + QStringLiteral(" บันทึกหรือไม่")),
         QStringLiteral("ถามก่อนบันทึกการรับที่เกินจำนวนในใบสั่งซื้อ ตอบ Yes ถ้าผู้จำหน่ายส่งของมาเกินจริงและร้านรับไว้ ตอบ No เพื่อกลับไปแก้จำนวน")},

        {QStringLiteral("CountMessages::nameMissing"), kCounting, Shown(CountMessages::nameMissing()),
         QStringLiteral("ตั้งชื่อการตรวจนับก่อนเริ่ม เช่น \"สิ้นปี 2569\"")},
        {QStringLiteral("CountMessages::nameTooLong"), kCounting, Shown(CountMessages::nameTooLong(ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("CNT_NAME")))),
         QStringLiteral("ชื่อยาวเกินไป ตั้งชื่อให้สั้นลง")},
        {QStringLiteral("CountMessages::noteTooLong"), kCounting, Shown(CountMessages::noteTooLong(ColumnWidth(QStringLiteral("stkcount"), QStringLiteral("CNT_NOTE")))),
         QStringLiteral("หมายเหตุยาวเกินไป ตัดให้สั้นลง")},
        {QStringLiteral("CountMessages::controlCharacter"), kCounting, Shown(CountMessages::controlCharacter()),
         QStringLiteral("ข้อความมีอักขระพิเศษที่มองไม่เห็น (มักมาจากการวาง) พิมพ์ข้อความใหม่")},
        {QStringLiteral("CountMessages::nameTaken"), kCounting, Shown(CountMessages::nameTaken(kCount)),
         QStringLiteral("มีการตรวจนับชื่อนี้แล้ว ตั้งชื่ออื่น")},
        {QStringLiteral("CountMessages::rangeIncomplete"), kCounting, Shown(CountMessages::rangeIncomplete()),
         QStringLiteral("ช่วงรหัสต้องมีทั้งรหัสแรกและรหัสสุดท้าย หรือเว้นว่างทั้งสองช่อง")},
        {QStringLiteral("CountMessages::rangeReversed"), kCounting, Shown(CountMessages::rangeReversed()),
         QStringLiteral("รหัสแรกมากกว่ารหัสสุดท้าย สลับสองช่องนี้")},
        {QStringLiteral("CountMessages::emptyScope"), kCounting, Shown(CountMessages::emptyScope()),
         QStringLiteral("กลุ่มหรือช่วงรหัสที่เลือกไม่มีสินค้าที่นับสต๊อก เลือกขอบเขตใหม่")},
        {QStringLiteral("CountMessages::overlaps"), kCounting, Shown(CountMessages::overlaps(kCount, kProduct)),
         QStringLiteral("สินค้าบางตัวอยู่ในการตรวจนับอื่นที่ยังไม่บันทึกผล บันทึกผลหรือยกเลิกการตรวจนับนั้นก่อน")},
        {QStringLiteral("CountMessages::countNotFound"), kCounting, Shown(CountMessages::countNotFound(kCount)),
         QStringLiteral("ไม่มีการตรวจนับชื่อนี้ ตรวจชื่ออีกครั้ง (คำสั่ง count list แสดงทุกชื่อ)")},
        {QStringLiteral("CountMessages::countPosted"), kCounting, Shown(CountMessages::countPosted()),
         QStringLiteral("การตรวจนับนี้บันทึกผลไปแล้ว ดูได้อย่างเดียว ถ้าต้องนับใหม่ให้เริ่มการตรวจนับใหม่")},
        {QStringLiteral("CountMessages::countCancelled"), kCounting, Shown(CountMessages::countCancelled()),
         QStringLiteral("การตรวจนับนี้ถูกยกเลิกแล้ว ดูได้อย่างเดียว")},
        {QStringLiteral("CountMessages::cancelLevel"), kCounting, Shown(CountMessages::cancelLevel()),
         QStringLiteral("ให้ผู้ดูแลระบบหรือผู้จัดการเข้าระบบแล้วยกเลิก")},
        {QStringLiteral("CountMessages::confirmCancel"), kCounting, Shown(CountMessages::confirmCancel(kCount)),
         QStringLiteral("ถามก่อนยกเลิก รายการที่นับไว้ยังเก็บอยู่ แต่จะไม่ทำเอกสารปรับยอด")},
        {QStringLiteral("CountMessages::unknownCode"), kCounting, Shown(CountMessages::unknownCode(kProduct)),
         QStringLiteral("รหัสที่สแกนหรือพิมพ์ไม่มีในทะเบียนสินค้า ตรวจป้ายสินค้า")},
        {QStringLiteral("CountMessages::ambiguousCode"), kCounting, Shown(CountMessages::ambiguousCode(kProduct)),
         QStringLiteral("รหัสสั้นนี้ตรงกับสินค้าหลายตัว พิมพ์รหัสสินค้าให้ครบ")},
        {QStringLiteral("CountMessages::outOfScope"), kCounting, Shown(CountMessages::outOfScope(kProduct)),
         QStringLiteral("สินค้านี้ไม่อยู่ในกลุ่มหรือช่วงรหัสของการตรวจนับนี้ ไม่ต้องนับ หรือนับในการตรวจนับอื่น")},
        {QStringLiteral("CountMessages::badQuantity"), kCounting, Shown(CountMessages::badQuantity()),
         QStringLiteral("ใส่จำนวนที่นับได้เป็นตัวเลข (0 = ค้นแล้วไม่พบ)")},
        {QStringLiteral("CountMessages::entryGone"), kCounting, Shown(CountMessages::entryGone()),
         QStringLiteral("อีกเครื่องหนึ่งลบรายการนี้ไปแล้ว ตารางจะแสดงรายการล่าสุด")},
        {QStringLiteral("CountMessages::notYourEntry"), kCounting, Shown(CountMessages::notYourEntry()),
         QStringLiteral("รายการนี้คนอื่นนับ ให้ผู้นับเองหรือผู้จัดการแก้ไข")},
        {QStringLiteral("CountMessages::noEntries"), kCounting, Shown(CountMessages::noEntries()),
         QStringLiteral("ยังไม่มีรายการนับ นับสินค้าก่อนแล้วจึงบันทึกผล")},
        {QStringLiteral("CountMessages::postLevel"), kCounting, Shown(CountMessages::postLevel()),
         QStringLiteral("ให้ผู้ดูแลระบบหรือผู้จัดการเข้าระบบแล้วบันทึกผล")},
        {QStringLiteral("CountMessages::belowZero"), kCounting, Shown(CountMessages::belowZero({kProducts})),
         QStringLiteral("มีการจ่ายสินค้าเหล่านี้หลังเริ่มนับมากกว่าที่นับได้ ตรวจนับสินค้าเหล่านี้ใหม่ หรือตรวจเอกสารจ่ายที่เกิดขึ้นระหว่างนับ")},
        {QStringLiteral("CountMessages::productsGone"), kCounting, Shown(CountMessages::productsGone({kProducts})),
         QStringLiteral("สินค้าเหล่านี้ถูกลบจากทะเบียนระหว่างการนับ เพิ่มกลับเข้าทะเบียน หรือลบรายการนับของสินค้าเหล่านั้น")},
        {QStringLiteral("CountMessages::documentRefused"), kCounting, Shown(CountMessages::documentRefused(kReason)),
         QStringLiteral("บันทึกเอกสารปรับยอดไม่สำเร็จ ไม่มีอะไรถูกบันทึก อ่านเหตุผลต่อท้ายแล้วลองใหม่")},
        {QStringLiteral("CountMessages::importLine"), kCounting, Shown(CountMessages::importLine(12, kReason)),
         QStringLiteral("บรรทัดนี้ของแฟ้มจากเครื่องสแกนมีปัญหา ไม่มีรายการใดถูกนำเข้า แก้บรรทัดนั้นแล้วนำเข้าใหม่")},
        {QStringLiteral("CountMessages::emptyImport"), kCounting, Shown(CountMessages::emptyImport()),
         QStringLiteral("แฟ้มที่เลือกไม่มีรายการ ตรวจว่าเลือกแฟ้มถูกหรือไม่")},
        {QStringLiteral("stockcount/count_window.cpp"), kCounting, QStringLiteral("เริ่มการตรวจนับ %1 แล้ว สินค้า %2 รายการ").arg(kCount, kNumber),
         QStringLiteral("เริ่มการตรวจนับแล้ว ตัวเลขคือจำนวนสินค้าที่ต้องนับ เริ่มนับได้ที่แท็บรายการนับ")},
        {QStringLiteral("stockcount/count_window.cpp"), kCounting, QStringLiteral("กรุณาเลือกรายการนับที่ต้องการแก้ไข"),
         QStringLiteral("ยังไม่ได้เลือกรายการนับที่จะแก้ คลิกรายการในตารางก่อน แล้วกดแก้ไข")},
        {QStringLiteral("stockcount/count_window.cpp"), kCounting, QStringLiteral("จำนวนที่นับได้ของ %1").arg(kProduct),
         QStringLiteral("พิมพ์จำนวนที่นับได้ใหม่ของสินค้านี้ แล้วกด OK (0 = ค้นแล้วไม่พบ)")},
        {QStringLiteral("stockcount/count_window.cpp"), kCounting, QStringLiteral("กรุณาเลือกรายการนับที่ต้องการลบ"),
         QStringLiteral("ยังไม่ได้เลือกรายการนับที่จะลบ คลิกรายการในตารางก่อน แล้วกดลบ")},
        {QStringLiteral("stockcount/count_window.cpp"), kCounting, QStringLiteral("ต้องการลบรายการนับ %1 จำนวน %2 ?").arg(kProduct, kQuantity),
         QStringLiteral("ถามก่อนลบรายการนับ ตอบ Yes เพื่อลบ ตอบ No เพื่อเก็บไว้")},
        {QStringLiteral("stockcount/count_window.cpp"), kCounting, QStringLiteral("บันทึกผลต่างของการตรวจนับ %1 เป็นเอกสารรับเข้าและจ่ายออก (สินค้าที่ไม่ได้นับ: %2) ยืนยันหรือไม่ ?").arg(kCount, kUncounted),
         QStringLiteral("ถามก่อนบันทึกผล โปรแกรมจะทำเอกสารรับเข้าและจ่ายออกปรับยอดคงเหลือให้ตรงกับที่นับได้ ตรวจว่าสินค้าที่ไม่ได้นับจะถือเป็นอย่างไร แล้วตอบ Yes")},
        {QStringLiteral("stockcount/count_window.cpp"), kCounting, QStringLiteral("บันทึกผลการตรวจนับ %1 แล้ว ไม่มีผลต่าง").arg(kCount),
         QStringLiteral("นับได้ตรงกับยอดคงเหลือทุกรายการ จึงไม่มีเอกสารปรับยอด ไม่ต้องทำอะไรเพิ่ม")},
        {QStringLiteral("stockcount/count_window.cpp"), kCounting, QStringLiteral("บันทึกผลการตรวจนับ %1 แล้ว เอกสาร %2").arg(kCount, kDocumentNumbers),
         QStringLiteral("บันทึกผลแล้ว เลขที่ต่อท้ายคือเอกสารปรับยอดที่โปรแกรมทำให้ เปิดดูหรือพิมพ์ได้จากหน้าต่างเอกสาร")},

        {QStringLiteral("RegisterMessages::duplicateOnSave"), kRegisters, Shown(kRegisterMessages.duplicateOnSave),
         QStringLiteral("รหัสนี้มีในทะเบียนแล้ว ใช้รหัสอื่น หรือค้นรายการเดิมแล้วแก้ไขแทน")},
        {QStringLiteral("RegisterMessages::saveFailed"), kRegisters, Shown(kRegisterMessages.saveFailed),
         QStringLiteral("บันทึกไม่ได้ เหตุผลอยู่บรรทัดถัดไป (เช่น เครื่องอื่นกำลังบันทึก ดิสก์เต็ม) สิ่งที่พิมพ์ยังอยู่ กดบันทึกใหม่ได้")},
        {QStringLiteral("RegisterMessages::deleteFailed"), kRegisters, Shown(kRegisterMessages.deleteFailed),
         QStringLiteral("ลบไม่ได้ เหตุผลอยู่บรรทัดถัดไป รอสักครู่แล้วลองใหม่")},
        {QStringLiteral("RegisterMessages::confirmDelete"), kRegisters, Shown(kRegisterMessages.confirmDelete),
         QStringLiteral("ถามก่อนลบ ตอบ Yes เพื่อลบ ตอบ No เพื่อเก็บไว้")},
        {QStringLiteral("registers/party_registers.cpp"), kRegisters, QStringLiteral("พิมพ์ซองไม่ได้\n") + kReason,
         QStringLiteral("พิมพ์ซองจดหมายไม่สำเร็จ เหตุผลอยู่บรรทัดถัดไป ตรวจที่อยู่ของรายการและเครื่องพิมพ์ แล้วลองใหม่")},
        {QStringLiteral("registers/product_register.cpp"), kRegisters, QStringLiteral("รหัส 13 หลัก ( EAN13 ) เท่านั้น"),
         QStringLiteral("พิมพ์สติกเกอร์บาร์โค้ดจากทะเบียนสินค้าได้เฉพาะสินค้าที่รหัสยาว 13 หลัก (EAN13) ใช้หน้าต่างพิมพ์บาร์โค้ดสำหรับรหัสแบบอื่น")},

        {QStringLiteral("DiskFullText"), kSaving, Shown(DiskFullText()),
         QStringLiteral("ดิสก์เต็ม ลบไฟล์ที่ไม่ใช้ หรือย้ายข้อมูลสำรองเก่าออก แล้วบันทึกอีกครั้ง")},
        {QStringLiteral("DiskErrorText"), kSaving, Shown(DiskErrorText()),
         QStringLiteral("เขียนดิสก์ไม่ได้ ตรวจสายหรือดิสก์ที่ใช้เก็บข้อมูล แล้วบันทึกอีกครั้ง")},
        {QStringLiteral("ReadOnlyDataText"), kSaving, Shown(ReadOnlyDataText()),
         QStringLiteral("ผู้ใช้ของเครื่องนี้ไม่มีสิทธิ์เขียนโฟลเดอร์ข้อมูล ให้ผู้ดูแลเครื่องแก้สิทธิ์ของโฟลเดอร์")},
        {QStringLiteral("DamagedDataText"), kSaving, Shown(DamagedDataText()),
         QStringLiteral("ฐานข้อมูลเสียหาย ใช้ \"ตรวจสอบ/แก้ไข ฐานข้อมูล\" ซ่อมฐานข้อมูล หรือกู้คืนจากข้อมูลสำรอง")},
        {QStringLiteral("WithThaiSentence"), kSaving, WithBracketedReason(QStringLiteral("ข้อความจากระบบ"), kEnglish),
         QStringLiteral("ข้อความภาษาอังกฤษในวงเล็บมาจากระบบหรือฐานข้อมูล อ่านแล้วทำต่อได้ ถ้าไม่เข้าใจให้แจ้งผู้ดูแลระบบพร้อมข้อความนี้")},
        {QStringLiteral("WithThaiSentence"), kSaving, WithBracketedReason(QStringLiteral("เกิดข้อผิดพลาด ทำรายการนี้ไม่สำเร็จ"), kEnglish),
         QStringLiteral("รายการที่ทำอยู่ไม่สำเร็จ เหตุผลภาษาอังกฤษอยู่ในวงเล็บ ลองใหม่อีกครั้ง ถ้ายังไม่ได้ให้แจ้งผู้ดูแลระบบพร้อมข้อความนี้")},
        {QStringLiteral("WithThaiSentence"), kSaving, WithBracketedReason(QStringLiteral("กรุณาตอบคำถามต่อไปนี้"), kEnglish),
         QStringLiteral("คำถามจากระบบเป็นภาษาอังกฤษในวงเล็บ ตอบ Yes หรือ No ตามคำถาม ถ้าไม่แน่ใจให้ตอบ No แล้วถามผู้ดูแลระบบ")},

        {QStringLiteral("MissingHelpFileMessage"), kHelp, Shown(MissingHelpFileMessage(QStringLiteral("[ชื่อไฟล์]"))),
         QStringLiteral("ไฟล์ของคู่มือหายไปจากเครื่อง โปรแกรมยังทำงานต่อได้ ให้ผู้ดูแลเครื่องติดตั้งโปรแกรมใหม่")},

        {QStringLiteral("app/main_window.cpp"), kMainWindow, QStringLiteral("มีข้อมูลรายการเปิดอยู่ กรุณาปิดก่อนทำรายการอื่น"),
         QStringLiteral("หน้าต่างเอกสารเปิดค้างอยู่ บันทึกหรือปิดหน้าต่างนั้นก่อน แล้วจึงเปิดเอกสารอื่น")},
        {QStringLiteral("admin/ref_database.cpp"), kDataPlace, QStringLiteral("บันทึกไม่ได้\n(%1)").arg(kReason),
         QStringLiteral("บันทึกที่เก็บข้อมูลที่เลือกไม่สำเร็จ เหตุผลอยู่ในวงเล็บ (มักเป็นสิทธิ์เขียนโฟลเดอร์) ให้ผู้ดูแลเครื่องแก้ แล้วลองใหม่")},
        {QStringLiteral("NoFolderTypedText"), kDataPlace, QStringLiteral("กรุณาพิมพ์โฟลเดอร์ของข้อมูลก่อนทดสอบการติดต่อ"),
         QStringLiteral("ช่องโฟลเดอร์ข้อมูลยังว่าง พิมพ์หรือเลือกโฟลเดอร์ที่เก็บข้อมูล แล้วกดทดสอบอีกครั้ง")},
        {QStringLiteral("CannotOpenDataText"), kDataPlace, WithBracketedReason(QStringLiteral("เปิดฐานข้อมูลไม่ได้"), kReason),
         QStringLiteral("โปรแกรมเปิดฐานข้อมูลในโฟลเดอร์หรือเครื่องแม่ข่ายที่ตั้งไว้ไม่ได้ ตรวจว่าโฟลเดอร์ที่ใช้ร่วมกันหรือเครื่องแม่ข่ายเปิดอยู่และเข้าถึงได้ แล้วลองใหม่")},
        {QStringLiteral("WindowWithoutDataMessage"), kDataPlace, QStringLiteral("เปิดฐานข้อมูลไม่ได้ หน้าต่างนี้จะปิดลง\n(cannot open the database: %1)").arg(kReason),
         QStringLiteral("หน้าต่างนี้ปิดลงเพราะติดต่อฐานข้อมูลไม่ได้ ข้อมูลที่บันทึกแล้วไม่หาย ตรวจการเชื่อมต่อกับโฟลเดอร์ข้อมูลหรือเครื่องแม่ข่าย แล้วเปิดหน้าต่างใหม่")},
        {QStringLiteral("access/passwd_full.cpp"), kUsers, QStringLiteral("บันทึกไม่ได้ : ") + QStringLiteral("มี Username นี้อยู่แล้ว กรุณาเปลี่ยนใหม่...") + QStringLiteral("\n\n") + kReason,
         QStringLiteral("มีผู้ใช้ชื่อนี้แล้ว ตั้งชื่อผู้ใช้อื่น แล้วบันทึกอีกครั้ง")},
        {QStringLiteral("access/passwd_full.cpp"), kUsers, QStringLiteral("บันทึกข้อมูลผู้ใช้ไม่ได้\n\n") + kReason,
         QStringLiteral("บันทึกผู้ใช้ไม่สำเร็จ เหตุผลอยู่ด้านล่าง สิ่งที่พิมพ์ยังอยู่ รอสักครู่แล้วบันทึกอีกครั้ง")},
        {QStringLiteral("access/passwd_full.cpp"), kUsers, QStringLiteral("ยังไม่ได้กำหนดพนักงาน..."),
         QStringLiteral("ผู้ใช้ต้องผูกกับพนักงานในทะเบียนพนักงาน เลือกพนักงานของผู้ใช้นี้ก่อน (ถ้ายังไม่มี ให้เพิ่มในทะเบียนพนักงาน)")},
        {QStringLiteral("access/passwd_full.cpp"), kUsers, QStringLiteral("รหัสไม่เหมือนกัน ลองอีกครั้ง"),
         QStringLiteral("รหัสผ่านที่พิมพ์สองช่องไม่ตรงกัน พิมพ์รหัสผ่านเดียวกันทั้งสองช่องอีกครั้ง")},
        {QStringLiteral("access/passwd_full.cpp"), kUsers, QStringLiteral("กรุณากำหนดรหัสผ่าน"),
         QStringLiteral("ผู้ใช้ทุกคนต้องมีรหัสผ่าน พิมพ์รหัสผ่านแล้วบันทึกอีกครั้ง")},
        {QStringLiteral("TPassWD_Full::defaultPasswordQuestion"), kUsers, QStringLiteral("รหัสผ่านนี้ยังเป็นรหัสเริ่มต้นที่แสดงอยู่บนหัวหน้าต่าง Login ใครก็เข้าระบบได้\nต้องการตั้งรหัสผ่านใหม่ตอนนี้หรือไม่ ?"),
         QStringLiteral("ผู้ดูแลระบบยังใช้รหัสผ่านเริ่มต้นซึ่งใครก็เห็นได้ ตอบ Yes แล้วตั้งรหัสผ่านใหม่ที่คนอื่นเดาไม่ได้")},
        {QStringLiteral("EditAuthority::refusedMessage"), kUsers, QStringLiteral("ข้อมูลไม่ถูกต้อง..."),
         QStringLiteral("ชื่อผู้ใช้หรือรหัสผ่านของหัวหน้างานไม่ถูกต้อง หรือผู้ใช้นั้นไม่มีสิทธิ์อนุมัติ ให้หัวหน้างานพิมพ์ชื่อและรหัสผ่านของตนเองอีกครั้ง")},
        {QStringLiteral("spreadsheet/import_window.cpp"), kImport, QStringLiteral("กรุณาเลือกไฟล์ที่จะนำเข้า"),
         QStringLiteral("ยังไม่ได้เลือกไฟล์ กดปุ่มเลือกไฟล์ แล้วเลือกไฟล์รายการที่จะนำเข้า")},
        {QStringLiteral("SheetFailures::cannotOpen"), kImport, QStringLiteral("เปิดไฟล์ %1 ไม่ได้").arg(kFile),
         QStringLiteral("เปิดไฟล์ที่เลือกไม่ได้ ตรวจว่าไฟล์ยังอยู่และไม่ได้เปิดค้างในโปรแกรมอื่น แล้วลองใหม่")},
        {QStringLiteral("SheetFailures::empty"), kImport, QStringLiteral("ไฟล์ว่าง ไม่มีข้อมูลให้นำเข้า"),
         QStringLiteral("ไฟล์ไม่มีข้อมูล ตรวจว่าเลือกไฟล์ถูก หรือบันทึกไฟล์จากโปรแกรมตารางคำนวณใหม่")},
        {QStringLiteral("SheetFailures::headerOnly"), kImport, QStringLiteral("ไฟล์มีแต่หัวคอลัมน์ ไม่มีข้อมูลให้นำเข้า"),
         QStringLiteral("ไฟล์มีแถวหัวคอลัมน์แต่ไม่มีรายการ ใส่รายการใต้หัวคอลัมน์แล้วนำเข้าใหม่")},
        {QStringLiteral("SheetFailures::notASpreadsheet"), kImport, QStringLiteral("ไฟล์นี้ไม่ใช่ไฟล์ CSV หรือ XLSX"),
         QStringLiteral("โปรแกรมนำเข้าได้เฉพาะไฟล์ CSV และ XLSX บันทึกไฟล์เป็นแบบใดแบบหนึ่งแล้วเลือกใหม่")},
        {QStringLiteral("SheetFailures::damagedWorkbook"), kImport, QStringLiteral("ไฟล์ XLSX เสียหาย อ่านไม่ได้"),
         QStringLiteral("ไฟล์เสีย เปิดในโปรแกรมตารางคำนวณแล้วบันทึกใหม่ หรือบันทึกเป็น CSV แล้วนำเข้า")},
        {QStringLiteral("SheetFailures::unknownSheet"), kImport, QStringLiteral("ไม่พบแผ่นงาน %1 ในไฟล์").arg(kSheet),
         QStringLiteral("ชื่อแผ่นงานที่พิมพ์ไม่มีในไฟล์ ตรวจชื่อแผ่นงาน (ตัวพิมพ์และเว้นวรรค) หรือเว้นว่างเพื่อใช้แผ่นแรก")},
        {QStringLiteral("SheetFailures::unknownSheet"), kImport, QStringLiteral("ไม่พบแผ่นงาน %1 (ไฟล์ข้อความไม่มีแผ่นงาน)").arg(kSheet),
         QStringLiteral("ไฟล์ CSV ไม่มีแผ่นงาน ลบชื่อแผ่นงานออกแล้วนำเข้าใหม่")},
        {QStringLiteral("SheetFailures::cellTooLong"), kImport, QStringLiteral("แถวที่ %1 คอลัมน์ที่ %2 ข้อมูลยาวเกินไป").arg(kNumber, kNumber),
         QStringLiteral("ช่องนี้ในไฟล์ยาวเกินกว่าจะเป็นข้อมูลจริง (มักเป็นไฟล์ผิดรูปแบบ) ตรวจช่องนั้นในไฟล์แล้วนำเข้าใหม่")},
        {QStringLiteral("SheetFailures::wrongEncoding"), kImport, QStringLiteral("อ่านตัวอักษรในไฟล์ไม่ได้ กรุณาเลือกรหัสตัวอักษร (UTF-8 หรือ Windows-874)"),
         QStringLiteral("ไฟล์ใช้รหัสตัวอักษรอื่น เลือกรหัสตัวอักษรอีกแบบในหน้าต่างนำเข้าแล้วตรวจใหม่")},
        {QStringLiteral("Importer::dateWrong"), kImport, QStringLiteral("วันที่ไม่ถูกต้อง (%1)").arg(kDate),
         QStringLiteral("วันที่ของยอดยกมาไม่ถูกต้อง พิมพ์เป็น วว/ดด/ปปปป (พ.ศ.)")},
        {QStringLiteral("Importer::nothingToImport"), kImport, QStringLiteral("ไม่มีรายการที่นำเข้าได้ ไม่มีข้อมูลใดถูกบันทึก"),
         QStringLiteral("ทุกแถวถูกปฏิเสธ ดูเหตุผลของแต่ละแถวในตาราง แก้ไฟล์แล้วนำเข้าใหม่")},
        {QStringLiteral("Importer::numbersUsedUp"), kImport, QStringLiteral("เลขที่เอกสารนำเข้าเต็มแล้ว ไม่มีข้อมูลใดถูกบันทึก"),
         QStringLiteral("เลขที่ใบนำเข้าใช้หมดแล้ว ให้ผู้ดูแลระบบเปลี่ยนรหัสนำหน้าเลขที่ในการตั้งค่าระบบ แล้วนำเข้าใหม่")},
        {QStringLiteral("ImportWriteFailure"), kImport, QStringLiteral("นำเข้าข้อมูลไม่สำเร็จ ไม่มีข้อมูลใดถูกบันทึก: ") + kReason,
         QStringLiteral("บันทึกไม่สำเร็จ ไม่มีรายการใดถูกนำเข้าครึ่ง ๆ กลาง ๆ อ่านเหตุผลต่อท้าย แก้แล้วนำเข้าใหม่ทั้งไฟล์")},
        {QStringLiteral("ImportCancelled"), kImport, QStringLiteral("ยกเลิกการนำเข้า ไม่มีข้อมูลใดถูกบันทึก"),
         QStringLiteral("หยุดการนำเข้าตามที่สั่ง ข้อมูลยังเป็นอย่างเดิม นำเข้าใหม่ได้เมื่อพร้อม")},
        {QStringLiteral("spreadsheet/import_window.cpp"), kImport, QStringLiteral("นำเข้าข้อมูล %1 แถว ?\n(แถวที่ถูกปฏิเสธ %2 แถว จะไม่ถูกนำเข้า)").arg(kNumber, kNumber),
         QStringLiteral("ถามก่อนนำเข้า ตัวเลขคือจำนวนแถวที่ผ่านการตรวจ บรรทัดที่สองแสดงเมื่อมีแถวที่ไม่ผ่าน ดูเหตุผลของแถวเหล่านั้นในตารางก่อน ตอบ Yes เพื่อนำเข้าเฉพาะแถวที่ผ่าน")},
        {QStringLiteral("spreadsheet/import_window.cpp"), kImport, QStringLiteral("นำเข้าข้อมูลเรียบร้อย\n") + kCounts + QStringLiteral("\nเอกสารนำเข้าเลขที่ %1").arg(kDocumentNumber),
         QStringLiteral("นำเข้าสำเร็จ ตัวเลขคือจำนวนรายการที่เพิ่มและแก้ไข เมื่อนำเข้ายอดยกมา โปรแกรมทำเอกสารนำเข้าเลขที่ที่แสดงให้ เปิดดูหรือพิมพ์ได้จากหน้าต่างเอกสาร")},
        {QStringLiteral("reports/reorder_window.cpp"), kReports, QStringLiteral("จำนวนสั่งไม่ถูกต้อง: %1").arg(kProducts),
         QStringLiteral("จำนวนที่จะสั่งของสินค้าเหล่านี้ติดลบ แก้จำนวนสั่งให้เป็น 0 หรือมากกว่า แล้วทำใบสั่งซื้ออีกครั้ง")},
        {QStringLiteral("NothingFoundMessage"), kReports, QStringLiteral("ไม่พบข้อมูลที่ค้นหา..."),
         QStringLiteral("ไม่มีรายการตามเงื่อนไขที่เลือก ลองเปลี่ยนสินค้า ช่วงวันที่ หรือเงื่อนไขอื่น")},
        {QStringLiteral("ReportWindow::noDataMessage"), kReports, QStringLiteral("ไม่มีข้อมูลรายงาน..."),
         QStringLiteral("ช่วงวันที่หรือเงื่อนไขที่เลือกไม่มีรายการ จึงไม่มีรายงานให้แสดงหรือพิมพ์ เลือกเงื่อนไขใหม่")},
        {QStringLiteral("MadeOrders::madeNotice"), kReports, QStringLiteral("สร้างใบสั่งซื้อแล้ว %1 ใบ เลขที่ %2").arg(kNumber, kDocumentNumbers),
         QStringLiteral("ทำใบสั่งซื้อจากรายการสินค้าถึงจุดสั่งซื้อเรียบร้อย เปิดดู แก้ไข หรือพิมพ์ใบสั่งซื้อตามเลขที่ที่แสดง")},
        {QStringLiteral("stickers/print_barcode.cpp"), kStickers, QStringLiteral("ไม่พบรายการสินค้าของเอกสารรับเข้าเลขที่ %1").arg(kDocumentNumber),
         QStringLiteral("เอกสารรับเข้าเลขที่นี้ไม่มีหรือไม่มีรายการสินค้า ตรวจเลขที่เอกสารแล้วพิมพ์ใหม่")},
        {QStringLiteral("StickerLengthProblem"), kStickers, QStringLiteral("พิมพ์เฉพาะรหัส EAN 13 เท่านั้น ..."),
         QStringLiteral("บาร์โค้ด EAN 13 ต้องใช้รหัสสินค้ายาว 13 หลัก เลือกบาร์โค้ดแบบ Code 128 สำหรับรหัสอื่น")},
        {QStringLiteral("StickerLengthProblem"), kStickers, QStringLiteral("พิมพ์รหัสเฉพาะที่มีจำนวนหลักเป็นเลขคู่ เท่านั้น  เช่น 2, 4 , 6, 8, 10, หรือ 12 หลัก ..."),
         QStringLiteral("บาร์โค้ดแบบนี้พิมพ์ได้เฉพาะรหัสที่ยาว 2 4 6 8 10 หรือ 12 หลัก ใช้สินค้ารหัสที่ยาวตามนี้ หรือเลือกบาร์โค้ดแบบ EAN 13")},
        {QStringLiteral("PlacementProblem"), kStickers, QStringLiteral("%1 ต้องไม่น้อยกว่า 0 มม. ...").arg(kStickerBox),
         QStringLiteral("ระยะกั้นติดลบไม่ได้ พิมพ์ระยะเป็น 0 หรือมากกว่า")},
        {QStringLiteral("PlacementProblem"), kStickers, QStringLiteral("%1 ต้องอยู่ระหว่าง 0 ถึง %2 มม. สติกเกอร์จึงจะอยู่บนแผ่นทั้งหมด ...").arg(kStickerBox, kNumber),
         QStringLiteral("ระยะกั้นมากเกินไป สติกเกอร์แถวท้ายจะพิมพ์ตกขอบแผ่น ลดระยะให้อยู่ในช่วงที่บอก แล้วลองพิมพ์ทดสอบ")},
        {QStringLiteral("printing/print_request.cpp"), kPrinting, QStringLiteral("พิมพ์เอกสารเลขที่ %1 ไม่ได้\n%2").arg(kDocumentNumber, kReason),
         QStringLiteral("เตรียมหน้าพิมพ์ของเอกสารไม่สำเร็จ เอกสารยังบันทึกอยู่ครบ อ่านเหตุผลบรรทัดถัดไป แล้วสั่งพิมพ์ใหม่จากหน้าต่างเอกสาร")},
        {QStringLiteral("report/report_preview.cpp"), kPrinting, NoPrinterMessage() + QStringLiteral("\nต้องการบันทึกเป็นไฟล์ PDF แทนหรือไม่"),
         QStringLiteral("เครื่องนี้ไม่มีเครื่องพิมพ์ ตอบ Yes เพื่อเก็บหน้าพิมพ์เป็นไฟล์ PDF ไว้พิมพ์ภายหลัง หรือติดตั้งเครื่องพิมพ์แล้วสั่งพิมพ์ใหม่")},
        {QStringLiteral("stockcount/count_window.cpp"), kPrinting, QStringLiteral("Export ข้อมูล TO : %1 เรียบร้อยแล้ว...").arg(kFile),
         QStringLiteral("ส่งออกข้อมูลเป็นไฟล์เรียบร้อย ไฟล์อยู่ที่ชื่อที่แสดง")},
        {QStringLiteral("stockcount/count_window.cpp"), kPrinting, QStringLiteral("Export ข้อมูล TO : %1 ไม่สำเร็จ\n(%2)").arg(kFile, kReason),
         QStringLiteral("ส่งออกไม่สำเร็จ ไม่มีไฟล์ครึ่ง ๆ กลาง ๆ ค้างไว้ ตรวจว่าไฟล์ไม่ได้เปิดค้างในโปรแกรมอื่นและโฟลเดอร์เขียนได้ แล้วลองใหม่")},
        {QStringLiteral("charts/chart_panel.cpp"), kPrinting, QStringLiteral("บันทึกกราฟไม่สำเร็จ"),
         QStringLiteral("บันทึกรูปกราฟเป็นไฟล์ไม่สำเร็จ เหตุผลอยู่บรรทัดถัดไป เลือกโฟลเดอร์อื่นหรือชื่อไฟล์อื่น แล้วลองใหม่")},
        {QStringLiteral("audit/audit_window.cpp"), kAudit, QStringLiteral("วันที่เริ่มต้นต้องไม่เกินวันที่สิ้นสุด"),
         QStringLiteral("ช่วงวันที่กลับด้าน แก้วันที่เริ่มต้นให้อยู่ก่อนวันที่สิ้นสุด แล้วกดแสดง")},
        {QStringLiteral("audit/audit_window.cpp"), kAudit, QStringLiteral("อ่านประวัติการแก้ไขข้อมูลไม่ได้\n(%1)").arg(kReason),
         QStringLiteral("อ่านประวัติไม่สำเร็จ เหตุผลอยู่ในวงเล็บ รอสักครู่แล้วกดแสดงอีกครั้ง ถ้ายังไม่ได้ให้แจ้งผู้ดูแลระบบ")},
        {QStringLiteral("audit/audit_window.cpp"), kAudit, QStringLiteral("เก็บประวัติก่อนวันที่ %1 เข้าแฟ้ม").arg(kDate),
         QStringLiteral("ใส่ชื่อแฟ้มที่จะเก็บประวัติเก่า แล้วกด OK ประวัติที่เก็บเข้าแฟ้มจะออกจากฐานข้อมูล เก็บแฟ้มนี้ไว้ให้ดี")},
        {QStringLiteral("audit/audit_window.cpp"), kAudit, QStringLiteral("เก็บประวัติการแก้ไขข้อมูลเข้าแฟ้มไม่ได้\n(%1)").arg(kReason),
         QStringLiteral("เก็บประวัติไม่สำเร็จ ประวัติในฐานข้อมูลยังอยู่ครบ ตรวจชื่อแฟ้มและสิทธิ์เขียนโฟลเดอร์ แล้วลองใหม่")},
        {QStringLiteral("audit/audit_window.cpp"), kAudit, QStringLiteral("เก็บประวัติ %1 รายการเข้าแฟ้ม %2 แล้ว").arg(kNumber, kFile),
         QStringLiteral("เก็บประวัติเก่าเข้าแฟ้มเรียบร้อย ตัวเลขคือจำนวนรายการที่ย้ายออก")},

        {QStringLiteral("BackupDoneText"), kBackup, QStringLiteral("สำรองข้อมูลเรียบร้อยแล้ว\nไฟล์ %1\nขนาด %2").arg(kFile, kSize),
         QStringLiteral("สำรองข้อมูลสำเร็จ ไฟล์ที่แสดงคือข้อมูลสำรอง คัดลอกไปเก็บอีกที่หนึ่งด้วย (เช่น แฟลชไดรฟ์) เผื่อเครื่องเสีย")},
        {QStringLiteral("BackupDoneText"), kBackup, QStringLiteral("ลบข้อมูลสำรองเก่า %1 ไฟล์ (เก็บไว้ %2 ชุดล่าสุด)").arg(kNumber, kNumber),
         QStringLiteral("บรรทัดต่อท้ายเมื่อสำรองสำเร็จ โปรแกรมลบข้อมูลสำรองชุดเก่าเกินจำนวนที่เก็บ ไม่ต้องทำอะไร")},
        {QStringLiteral("BackupDoneText"), kBackup, QStringLiteral("ลบข้อมูลสำรองเก่าไม่ได้: %1").arg(kFile),
         QStringLiteral("ข้อมูลสำรองใหม่ทำเสร็จแล้ว แต่ลบไฟล์สำรองเก่าที่แสดงไม่ได้ ตรวจสิทธิ์ของโฟลเดอร์ หรือลบไฟล์นั้นเองเมื่อไม่ใช้แล้ว")},
        {QStringLiteral("BackupDoneText"), kBackup, QStringLiteral("บันทึกการสำรองข้อมูลในประวัติการแก้ไขข้อมูลไม่ได้ (%1)").arg(kReason),
         QStringLiteral("ข้อมูลสำรองทำเสร็จแล้ว แต่ไม่ได้จดไว้ในประวัติการแก้ไขข้อมูล แจ้งผู้ดูแลระบบพร้อมเหตุผลในวงเล็บ")},
        {QStringLiteral("BackupFailedText"), kBackup, QStringLiteral("สำรองข้อมูลไม่ได้"),
         QStringLiteral("ทำข้อมูลสำรองไม่สำเร็จ ไม่มีไฟล์สำรองครึ่ง ๆ กลาง ๆ ค้างไว้ อ่านเหตุผลที่ต่อท้าย (เช่น ดิสก์เต็ม) แก้แล้วสำรองอีกครั้ง")},
        {QStringLiteral("BackupListFailedText"), kBackup, QStringLiteral("อ่านรายการข้อมูลสำรองไม่ได้\n(%1)").arg(kReason),
         QStringLiteral("อ่านโฟลเดอร์ข้อมูลสำรองไม่ได้ ตรวจว่าโฟลเดอร์ข้อมูลเข้าถึงได้ แล้วเปิดหน้าต่างนี้ใหม่")},
        {QStringLiteral("NoBackupChosenText"), kBackup, QStringLiteral("กรุณาเลือกข้อมูลสำรองที่ต้องการกู้คืน"),
         QStringLiteral("ยังไม่ได้เลือกชุดข้อมูลสำรอง คลิกชุดที่ต้องการในรายการก่อน แล้วกดกู้คืน")},
        {QStringLiteral("RestoreQuestion"), kBackup, QStringLiteral("กู้คืนข้อมูลที่สำรองไว้เมื่อวันที่ %1 เวลา %2 (%3) ?\nข้อมูลปัจจุบันทั้งหมดจะถูกแทนที่ด้วยข้อมูลชุดนี้ (ข้อมูลปัจจุบันจะถูกเก็บไว้ก่อน)").arg(kDate, kTime, kSize),
         QStringLiteral("ถามก่อนกู้คืน ข้อมูลที่บันทึกหลังวันเวลานั้นจะหายจากฐานข้อมูล (แต่โปรแกรมเก็บชุดปัจจุบันไว้ก่อน) ตอบ Yes เมื่อแน่ใจว่าเลือกชุดถูก")},
        {QStringLiteral("RestoreDoneText"), kBackup, QStringLiteral("กู้คืนข้อมูลเรียบร้อยแล้ว"),
         QStringLiteral("กู้คืนสำเร็จ ข้อมูลในโปรแกรมเป็นของชุดที่เลือกแล้ว ตรวจเอกสารล่าสุดว่าตรงกับที่ต้องการ")},
        {QStringLiteral("RestoreDoneText"), kBackup, QStringLiteral("ข้อมูลก่อนกู้คืนเก็บไว้ที่ %1").arg(kFile),
         QStringLiteral("บรรทัดต่อท้ายเมื่อกู้คืนสำเร็จ ข้อมูลก่อนกู้คืนเก็บไว้ในไฟล์นี้ ถ้ากู้คืนผิดชุด ใช้ไฟล์นี้กู้คืนกลับได้")},
        {QStringLiteral("RestoreFailedText"), kBackup, QStringLiteral("กู้คืนข้อมูลไม่ได้ เพราะมีหน้าต่างอื่นหรือเครื่องอื่นใช้ฐานข้อมูลอยู่ กรุณาปิดทุกหน้าต่างและโปรแกรมบนเครื่องอื่นก่อน แล้วลองอีกครั้ง"),
         QStringLiteral("ข้อมูลยังเป็นอย่างเดิม ปิดหน้าต่างอื่นทั้งหมด และปิดโปรแกรมบนเครื่องอื่นทุกเครื่อง แล้วกู้คืนอีกครั้ง")},
        {QStringLiteral("RestoreFailedText"), kBackup, QStringLiteral("กู้คืนข้อมูลไม่ได้ ข้อมูลเดิมยังอยู่ครบ"),
         QStringLiteral("กู้คืนไม่สำเร็จ ข้อมูลเดิมไม่เปลี่ยน อ่านเหตุผลที่ต่อท้าย ลองเลือกชุดข้อมูลสำรองอื่น หรือแจ้งผู้ดูแลระบบ")},
        {QStringLiteral("TMainWindow::backupReminder"), kBackup, Shown(QStringLiteral("       หลังจากปิดโปรแกรมนี้แล้ว  ควรสำรองข้อมูล ด้วย...   \n                  อ่านวิธีสำรองข้อมูลได้ที่ HELP")),
         QStringLiteral("เตือนก่อนปิดโปรแกรมให้สำรองข้อมูล ใช้หน้าต่างเครื่องมือสำรองข้อมูล (หรือตั้งให้สำรองทุกคืน) ตามหน้าสำรองและกู้คืนข้อมูลของคู่มือ")},
        {QStringLiteral("FinishedText"), kTools, QStringLiteral("เสร็จแล้ว ..."),
         QStringLiteral("ตรวจสอบ ซ่อม หรือบีบอัดฐานข้อมูลเสร็จแล้ว ใช้โปรแกรมต่อได้ตามปกติ")},
        {QStringLiteral("RepairLossQuestion"), kTools, QStringLiteral("ซ่อมฐานข้อมูลได้ แต่มีบางรายการที่อ่านไม่ได้ ซึ่งจะไม่มีในฐานข้อมูลที่ซ่อมแล้ว\n\n%1\n\nต้องการใช้ฐานข้อมูลที่ซ่อมแล้วแทนของเดิมหรือไม่").arg(kLostRows),
         QStringLiteral("ฐานข้อมูลเสียบางส่วน ถ้ามีข้อมูลสำรองที่ใหม่พอ ตอบ No แล้วกู้คืนจากข้อมูลสำรองแทน ถ้าไม่มี ตอบ Yes แล้วพิมพ์รายการที่หายเข้าไปใหม่")},
    };
    return messages;
}

const QStringList &CatalogueCaptions()
{
    static const QStringList captions = {
        QStringLiteral("PurchaseMessages::receiveCaption"), QStringLiteral("PurchaseMessages::closeCaption"),
        QStringLiteral("CountMessages::caption"), QStringLiteral("CountMessages::documentRemark"),
        QStringLiteral("CountMessages::documentReference")};
    return captions;
}

const QList<CatalogueSource> &CatalogueSources()
{
    static const QList<CatalogueSource> sources = {
        {QStringLiteral("src/documents/stock_messages.h"), QStringLiteral("StockMessages::")},
        {QStringLiteral("src/purchasing/purchase_messages.h"), QStringLiteral("PurchaseMessages::")},
        {QStringLiteral("src/stockcount/count_messages.h"), QStringLiteral("CountMessages::")},
        {QStringLiteral("src/db/write_failure.h"), QString()},
    };
    return sources;
}

QString MessagesPageHtml()
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"th\"><head><meta charset=\"utf-8\"><title>ข้อความของโปรแกรม</title></head>\n<body>\n"
        "<!-- made by larderon-guide-tool messages from the program's own message texts: do not edit by hand -->\n"
        "<p><a href=\"../HB_Larderon30.html\">สารบัญ</a></p>\n"
        "<h1>ข้อความของโปรแกรม</h1>\n"
        "<p>ข้อความที่โปรแกรมแสดง ความหมาย และสิ่งที่ควรทำ เรียงตามหน้าต่างที่แสดงข้อความ "
        "คำในวงเล็บเหลี่ยม เช่น [รหัสสินค้า] คือค่าที่โปรแกรมใส่ให้ตามรายการจริง "
        "ข้อความที่มีเหตุผลภาษาอังกฤษต่อท้ายในวงเล็บ เหตุผลนั้นมาจากระบบหรือฐานข้อมูล ใช้แจ้งผู้ดูแลระบบได้</p>\n");
    QString area;
    for (const CatalogueMessage &message : MessageCatalogue()) {
        if (message.area != area) {
            if (!area.isEmpty())
                html += QStringLiteral("</dl>\n");
            area = message.area;
            html += QStringLiteral("<h2>%1</h2>\n<dl>\n").arg(Escaped(area));
        }
        html += QStringLiteral("<dt><b>%1</b></dt>\n<dd>%2</dd>\n").arg(Escaped(message.text), Escaped(message.advice));
    }
    if (!area.isEmpty())
        html += QStringLiteral("</dl>\n");
    html += QStringLiteral("</body></html>\n");
    return html;
}
