#pragma once

#include <QString>

// The Thai texts of receiving against purchase orders and of closing them, shared by the window
// and the command.
namespace PurchaseMessages {

inline QString receiveCaption() { return QStringLiteral("รับสินค้าตามใบสั่งซื้อ"); }
inline QString closeCaption() { return QStringLiteral("ปิดใบสั่งซื้อ"); }
inline QString overReceived(const QString &product)
{
    return QStringLiteral("คำเตือน: สินค้า %1 รับเกินจำนวนที่สั่ง").arg(product);
}
inline QString noOpenOrders() { return QStringLiteral("ผู้จำหน่ายรายนี้ไม่มีใบสั่งซื้อค้างรับ"); }
inline QString chooseSupplier() { return QStringLiteral("กรุณาเลือกผู้จำหน่ายก่อน"); }
inline QString closeNotAllowed() { return QStringLiteral("ผู้ใช้ระดับนี้ไม่มีสิทธิ์ปิดใบสั่งซื้อ"); }
inline QString closeNotOpen(const QString &order) { return QStringLiteral("ใบสั่งซื้อเลขที่ %1 รับครบหรือปิดแล้ว").arg(order); }
inline QString confirmClose(const QString &order) { return QStringLiteral("ปิดใบสั่งซื้อเลขที่ %1 ใช่หรือไม่").arg(order); }

} // namespace PurchaseMessages
