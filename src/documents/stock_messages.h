/*
 * Each function returns one fixed user-facing message as a QString built with QStringLiteral, so
 * no text is converted at run time and every caller shows the same wording. The stock window
 * passes them to its dialogs. The header save uses wrongEmployee and partyMissing, and
 * partyNotFound is shown when a party lookup finds nothing. documentHasLines answers both the
 * window's own check before a delete and the store's HasLines refusal.
 */
#pragma once

#include <QString>

// The messages of the stock documents, shown by the window and written by post-document alike.
namespace StockMessages {

// Saving a header.
inline QString wrongDate() { return QStringLiteral("ข้อมูล วันที่ ไม่ถูกต้อง ..."); }
inline QString wrongTime() { return QStringLiteral("ข้อมูล เวลา ไม่ถูกต้อง ..."); }
inline QString wrongEmployee() { return QStringLiteral("ข้อมูล พนักงาน ไม่ถูกต้อง ..."); }
// Shown by the save when the chosen party has no trimmed CUST_NO.
inline QString partyMissing() { return QStringLiteral("ขาดรายละเอียดลูกค้า ไม่สามรถบันทึกได้ "); }
inline QString partyNotFound() { return QStringLiteral("ไม่พบ รหัสลูกค้านี้.."); }
// Also shown after a save whose returned number is not found in the reloaded document list.
inline QString noData() { return QStringLiteral("ไม่พบข้อมูล"); }
// Another copy holds the data, or the engine refused the write.
inline QString locked()
{
    // Used as the fallback text for write failures that have no message of their own.
    return QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ... ");
}

// Deleting a document.
inline QString confirmDeleteDocument()
{
    return QStringLiteral("การลบ จะลบใบสำคัญออกจากระบบ อาจทำให้เลขใบสำคัญกระโดดไม่ต่อเนื่องได้... ยืนยันการลบหรือไม่ ? ");
}
inline QString documentHasLines() { return QStringLiteral("มีข้อมูลรายละเอียดอยู่ ต้องลบข้อมูลออกก่อน..."); }
inline QString confirmDeleteAgain() { return QStringLiteral("ยืนยันการลบใบสำคัญ .. "); }

// Lines.
inline QString noProductChosen() { return QStringLiteral("ไม่มีรายการสินค้า..."); }
// Only the function name identifies the case; callers choose it by name, not by the text.
inline QString productNotFound() { return QStringLiteral("ไม่พนรายการ..."); }
inline QString quantityIsZero() { return QStringLiteral("จำนวนต้องไม่เป็น 0 ..."); }
inline QString quantityTooLarge() { return QStringLiteral("จำนวนเกินขนาด ใส่ได้ไม่เกิน 999,999,999.99 ..."); }
inline QString quantityDecimals() { return QStringLiteral("จำนวนมีทศนิยมได้ไม่เกิน 2 ตำแหน่ง ..."); }
inline QString notEnoughStock() { return QStringLiteral("จำนวนไม่พอ..."); }
inline QString nothingToCorrect() { return QStringLiteral("ไม่มีรายการให้แก้ไข..."); }
inline QString nothingToDelete() { return QStringLiteral("ไม่มีรายการให้ลบ..."); }
inline QString confirmDeleteLine() { return QStringLiteral("ต้องการลบข้อมูลนี้ ?"); }
inline QString projectNotFound() { return QStringLiteral("ไม่พบ รหัสโครงการนี้.."); }
// Shown when a line read by its AUTO key comes back empty, or when a line delete reports Missing.
inline QString lineGone() { return QStringLiteral("ไม่พบรายการนี้แล้ว อาจถูกลบโดย USER อื่น..."); }
inline QString pictureMissing() { return QStringLiteral("ไม่พบรูป ..."); }

} // namespace StockMessages
