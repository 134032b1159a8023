#include "guide/guide_pages.h"

const QList<GuidePage> &GuidePages()
{
    // The function-local static is built once, on the first call, with thread-safe initialisation;
    // every caller gets a reference to that one list, in menu order.
    static const QList<GuidePage> pages = {
        {QStringLiteral("HB_Larderon30.html"), QStringLiteral("วิธีใช้งาน (สารบัญ)")},
        {QStringLiteral("guide/getting_started.html"), QStringLiteral("เริ่มต้นใช้งาน")},
        {QStringLiteral("guide/company_settings.html"), QStringLiteral("ข้อมูลสถานประกอบการและการตั้งค่า")},
        {QStringLiteral("guide/registers.html"), QStringLiteral("ทะเบียนต่าง ๆ")},
        {QStringLiteral("guide/documents.html"), QStringLiteral("นำเข้า จำหน่าย และใบสั่งซื้อ")},
        {QStringLiteral("guide/stickers.html"), QStringLiteral("สติกเกอร์บาร์โค้ด")},
        {QStringLiteral("guide/reports.html"), QStringLiteral("ระบบรายงาน")},
        {QStringLiteral("guide/import_count.html"), QStringLiteral("นำเข้าข้อมูลและตรวจนับสินค้า")},
        {QStringLiteral("guide/several_computers.html"), QStringLiteral("ใช้งานหลายเครื่อง")},
        {QStringLiteral("guide/backup.html"), QStringLiteral("สำรอง กู้คืน และซ่อมแซมข้อมูล")},
        {QStringLiteral("guide/audit.html"), QStringLiteral("ประวัติการแก้ไขข้อมูล")},
        {QStringLiteral("guide/command_line.html"), QStringLiteral("คำสั่งสำหรับผู้ดูแลระบบ")},
        {QStringLiteral("guide/messages.html"), QStringLiteral("ข้อความของโปรแกรม")},
        {QStringLiteral("FAQ_Larderon30.html"), QStringLiteral("คำถามที่ถามบ่อย (FAQ)")},
        {QStringLiteral("Thai_Langque/index.html"), QStringLiteral("Cannot Read THAI")},
        {QStringLiteral("Product/product.html"), QStringLiteral("เกี่ยวกับโปรแกรม")},
    };
    return pages;
}

QString GuideHomePage()
{
    // The table of contents is the first entry, so it is the home page; the list is never empty,
    // so first() always has an entry.
    return GuidePages().first().file;
}

QString MissingHelpFileMessage(const QString &file)
{
    // The message puts a line break before the reinstall advice, and the English gloss follows in
    // brackets; %1 is the file exactly as passed.
    return QStringLiteral("ไม่พบไฟล์คู่มือ %1 \nกรุณาติดตั้งโปรแกรมใหม่ (help file missing)").arg(file);
}
