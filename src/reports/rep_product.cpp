/*
 * Fills in the per-item analysis's part of the shared line-history window: captions that depend on
 * the direction and on changed, the product list to choose from, and no caption change after any
 * event. The constructor passes the product number as the column used for searching, then calls
 * FormActivate.
 */
#include "reports/rep_product.h"

Trep_product::Trep_product(QWidget *parent)
    : LineHistoryWindow(QStringLiteral("Trep_product"),
                        {false, QStringLiteral("  สินค้า  "), QStringLiteral("  ค้นหาชื่อสินค้า  "), QStringLiteral("ชื่อสินค้า"),
                         QStringLiteral("PRO_NO"), QStringLiteral("PRO_NO"), PanelOver(QStringLiteral("PRO_NO"), QStringLiteral("PRO_NAME"))},
                        parent)
{
    FormActivate();
}

LineHistoryWindow::Texts Trep_product::textsFor(Direction direction, bool changed) const
{
    const bool in = direction == Direction::GoodsIn;
    QString caption;
    // Set, changed picks the report caption for the direction; unset, it picks the analysis
    // caption.
    if (changed)
        caption = in ? QStringLiteral("รายงานสินค้าที่นำเข้า  ") : QStringLiteral("รายงานสินค้าที่จำหน่าย  ");
    else
        caption = in ? QStringLiteral("วิเคราะห์สินค้าที่นำเข้า") : QStringLiteral("วิเคราะห์สินค้าที่จำหน่าย");
    return {caption, QStringLiteral("  ค้นหาชื่อสินค้า  "), QStringLiteral("รหัสสินค้า"), QString(),
            QStringLiteral("รายงาน "), QStringLiteral("รหัสสินค้า")};
}

bool Trep_product::readChoices(QSqlDatabase db, Direction, RecordList *rows, QString *error)
{
    return ReadProductChoices(db, rows, error);
}

QString Trep_product::captionAfter(Event, Direction) const
{
    return {};
}
