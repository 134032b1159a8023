/*
 * Turns an engine error text into what a window shows. DescribeWriteFailure classifies the text
 * with FaultOfText and picks the sentence for that fault, or the window's own lock message for a
 * lock or anything else. It keeps the engine's text with its whitespace collapsed, and message()
 * then joins the sentence and the reason.
 */
#include "db/write_failure.h"

QString WriteFailure::message() const
{
    // A lock shows the sentence alone, and so does any fault whose reason came in empty.
    if (fault == DatabaseFault::Lock || reason.isEmpty())
        return thai;
    return thai + QStringLiteral("\n(") + reason + u')';
}

QString DiskFullText()
{
    return QStringLiteral("บันทึกไม่ได้ เนื้อที่ของดิสก์ที่เก็บฐานข้อมูลเต็ม รายการนี้ยังไม่ได้บันทึก "
                          "ให้ลบไฟล์ที่ไม่ใช้ออกจากดิสก์นั้นก่อน แล้วลองใหม่อีกครั้ง");
}

QString DiskErrorText()
{
    return QStringLiteral("บันทึกไม่ได้ เขียนลงดิสก์ที่เก็บฐานข้อมูลไม่ได้ (ดิสก์อาจเต็ม ถูกถอดออก หรือเสีย) "
                          "รายการนี้ยังไม่ได้บันทึก");
}

QString ReadOnlyDataText()
{
    return QStringLiteral("บันทึกไม่ได้ ฐานข้อมูลเปิดได้เพื่ออ่านอย่างเดียว (ไฟล์หรือโฟลเดอร์ข้อมูลเขียนไม่ได้ "
                          "หรือไม่มีสิทธิ์เขียน) รายการนี้ยังไม่ได้บันทึก");
}

QString DamagedDataText()
{
    return QStringLiteral("บันทึกไม่ได้ ฐานข้อมูลเสียหาย รายการนี้ยังไม่ได้บันทึก ให้ซ่อมฐานข้อมูลก่อน "
                          "ที่เมนู \"ตรวจสอบ/แก้ไข ฐานข้อมูล\" ปุ่ม Repair (หรือคำสั่ง larderon repair)");
}

WriteFailure DescribeWriteFailure(const QString &engineError, const QString &lockMessage)
{
    WriteFailure failure;
    failure.fault = FaultOfText(engineError);
    // simplified() folds line breaks and runs of blanks, so a multi-line engine error fits on the
    // one bracketed line.
    failure.reason = engineError.simplified();
    switch (failure.fault) {
    case DatabaseFault::DiskFull:
        failure.thai = DiskFullText();
        break;
    case DatabaseFault::DiskError:
        failure.thai = DiskErrorText();
        break;
    case DatabaseFault::ReadOnly:
        failure.thai = ReadOnlyDataText();
        break;
    case DatabaseFault::Damaged:
        failure.thai = DamagedDataText();
        break;
    case DatabaseFault::Lock:
    case DatabaseFault::Other:
        failure.thai = lockMessage;
        break;
    }
    return failure;
}
