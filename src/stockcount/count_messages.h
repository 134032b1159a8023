/*
 * Holds the Thai wording of each stock-count message as small inline functions that return
 * QString, so the count window and the count command print identical text. CountStore pairs each
 * message with its own English gloss in CountProblem. Messages with placeholders fill them through
 * QString::arg. The functions keep no state, so they can be called in any order.
 */
#pragma once

#include <QString>
#include <QStringList>

// The messages of stock counts, shown by the count window and written by the count command alike.
namespace CountMessages {

inline QString caption() { return QStringLiteral("ตรวจนับสินค้า"); }
inline QString nameMissing() { return QStringLiteral("กรุณาใส่ชื่อการตรวจนับ"); }
// The width is a column's character width, which the caller reads from the schema with
// ColumnWidth.
inline QString nameTooLong(int width) { return QStringLiteral("ชื่อการตรวจนับยาวได้ไม่เกิน %1 ตัวอักษร").arg(width); }
inline QString noteTooLong(int width) { return QStringLiteral("หมายเหตุยาวได้ไม่เกิน %1 ตัวอักษร").arg(width); }
inline QString controlCharacter() { return QStringLiteral("ข้อความมีอักขระควบคุมที่พิมพ์ไม่ได้"); }
inline QString nameTaken(const QString &name) { return QStringLiteral("มีการตรวจนับชื่อ %1 อยู่แล้ว").arg(name); }
inline QString rangeIncomplete() { return QStringLiteral("กรุณาใส่ทั้งรหัสเริ่มต้นและรหัสสุดท้าย"); }
inline QString rangeReversed() { return QStringLiteral("รหัสเริ่มต้นต้องไม่มากกว่ารหัสสุดท้าย"); }
inline QString emptyScope() { return QStringLiteral("ไม่มีสินค้าที่นับสต๊อกในขอบเขตที่เลือก"); }
inline QString overlaps(const QString &other, const QString &product)
{
    // The two-argument arg fills %1 with the other count's name and %2 with the product in one
    // pass, so markers inside a name are not replaced a second time.
    return QStringLiteral("ขอบเขตซ้ำกับการตรวจนับ %1 ที่ยังไม่ได้บันทึกผล (สินค้า %2)").arg(other, product);
}
inline QString countNotFound(const QString &name) { return QStringLiteral("ไม่พบการตรวจนับชื่อ %1").arg(name); }
inline QString countPosted() { return QStringLiteral("การตรวจนับนี้บันทึกผลแล้ว แก้ไขไม่ได้"); }
inline QString countCancelled() { return QStringLiteral("การตรวจนับนี้ถูกยกเลิกแล้ว แก้ไขไม่ได้"); }
inline QString cancelLevel() { return QStringLiteral("การยกเลิกการตรวจนับต้องเป็นผู้ใช้ระดับ 1-2"); }
inline QString confirmCancel(const QString &name)
{
    return QStringLiteral("ยกเลิกการตรวจนับ %1 หรือไม่ รายการนับจะถูกเก็บไว้ แต่จะไม่มีการบันทึกผลต่าง").arg(name);
}
inline QString unknownCode(const QString &code) { return QStringLiteral("ไม่พบรหัสสินค้า %1").arg(code); }
inline QString ambiguousCode(const QString &code)
{
    return QStringLiteral("รหัส %1 ตรงกับสินค้ามากกว่าหนึ่งรายการ กรุณาพิมพ์รหัสสินค้าเต็ม").arg(code);
}
inline QString outOfScope(const QString &code) { return QStringLiteral("สินค้า %1 ไม่อยู่ในขอบเขตของการตรวจนับนี้").arg(code); }
inline QString badQuantity() { return QStringLiteral("จำนวนที่นับต้องเป็นตัวเลข 0 ถึง 999,999.99 ทศนิยมไม่เกิน 2 ตำแหน่ง"); }
inline QString entryGone() { return QStringLiteral("ไม่พบรายการนับนี้แล้ว อาจถูกลบโดยผู้ใช้อื่น"); }
inline QString notYourEntry()
{
    return QStringLiteral("แก้ไขหรือลบได้เฉพาะรายการที่ตนเองนับ หรือโดยผู้ใช้ระดับ 1-2");
}
inline QString noEntries() { return QStringLiteral("ยังไม่มีรายการนับ บันทึกผลไม่ได้"); }
inline QString postLevel() { return QStringLiteral("การบันทึกผลตรวจนับต้องเป็นผู้ใช้ระดับ 1-2"); }
inline QString belowZero(const QStringList &products)
{
    // The products are joined with a comma and a space. An empty list leaves the text ending right
    // after the colon.
    return QStringLiteral("บันทึกผลไม่ได้ ยอดคงเหลือจะต่ำกว่า 0 เพราะมีการเคลื่อนไหวหลังเริ่มนับ: %1")
        .arg(products.join(QStringLiteral(", ")));
}
inline QString productsGone(const QStringList &products)
{
    return QStringLiteral("บันทึกผลไม่ได้ สินค้าต่อไปนี้ไม่มีในทะเบียนแล้ว: %1").arg(products.join(QStringLiteral(", ")));
}
inline QString documentRefused(const QString &reason) { return QStringLiteral("บันทึกเอกสารปรับยอดไม่ได้: %1").arg(reason); }
// The chained arg first puts the line number into %1, then puts the message into the next lowest
// marker, %2. Because the message goes in last, markers inside it are left as they are.
inline QString importLine(int line, const QString &message) { return QStringLiteral("บรรทัดที่ %1: %2").arg(line).arg(message); }
inline QString emptyImport() { return QStringLiteral("ไม่มีรายการในแฟ้ม"); }
// The remark of the documents a post makes.
inline QString documentRemark(const QString &name) { return QStringLiteral("ปรับยอดตามการตรวจนับ %1").arg(name); }
// The count's id is written as a plain decimal. CountStore::post stores this text in REF_ORDER of
// each document it writes, and documentRemark goes into CUST_NAME.
inline QString documentReference(qint64 id) { return QStringLiteral("ตรวจนับ #%1").arg(id); }

} // namespace CountMessages
