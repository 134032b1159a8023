/*
 * Fills in the party history's part of the shared line-history window: the texts for each
 * direction, the list of parties to choose from, and the caption to show after and during each
 * event. The constructor hands the base a fixed set of settings, among them the upper-case name
 * column used for searching and a panel over the customer number and name columns, then calls
 * FormActivate.
 */
#include "reports/rep_history_na.h"

Trep_history_na::Trep_history_na(QWidget *parent)
    : LineHistoryWindow(QStringLiteral("Trep_history_na"),
                        {true, QStringLiteral(" กรองข้อมูล  "), QStringLiteral("  ค้นหาชื่อลูกค้า"), QStringLiteral("ชื่อ"),
                         QStringLiteral("CUST_NAME"), QStringLiteral("CUST_NAME"), PanelOver(QStringLiteral("CUST_NO"), QStringLiteral("CUST_NAME"))},
                        parent)
{
    FormActivate();
}

LineHistoryWindow::Texts Trep_history_na::textsFor(Direction direction, bool changed) const
{
    // Goods-out texts are the same whether or not changed is set; only the goods-in texts switch
    // the party's column caption and heading on changed.
    if (direction == Direction::GoodsOut) {
        return {QStringLiteral(" รายงานประวัติการจำหน่าย โดยชื่อผู้เบิก "), QStringLiteral("  ค้นหาชื่อผู้เบิก"),
                QStringLiteral("ชื่อผู้เบิก"), QStringLiteral("ผู้เบิก"), QStringLiteral("ประวัติการจำหน่าย "),
                QStringLiteral("ชื่อผู้เบิก")};
    }
    const QString party = changed ? QStringLiteral("นำเข้าจาก") : QStringLiteral("ชื่อผู้นำเข้า");
    return {QStringLiteral(" รายงานประวัติการนำเข้า โดยชื่อผู้นำเข้า  "), QStringLiteral("  ค้นหาชื่อผู้นำเข้า"), party,
            changed ? QStringLiteral("นำเข้าจาก") : QStringLiteral("ผู้นำเข้า"), QStringLiteral("ประวัติการนำเข้า "),
            QStringLiteral("ชื่อผู้นำเข้า")};
}

bool Trep_history_na::readChoices(QSqlDatabase db, Direction direction, RecordList *rows, QString *error)
{
    return ReadPartyChoices(db, direction, rows, error);
}

QString Trep_history_na::captionAfter(Event event, Direction) const
{
    // A direction change gets no caption (empty) and a sort change gets its own; every other event
    // falls through to the general caption after the switch.
    switch (event) {
    case Event::Direction:
        return {};
    case Event::Sort:
        return QStringLiteral("รายงานขาย  ");
    case Event::Process:
    case Event::Scope:
    case Event::NameEnter:
    case Event::PanelBack:
        break;
    }
    return QStringLiteral("รายงาน    ");
}

QString Trep_history_na::captionWhile(Event event) const
{
    // A new sort order names what the window is doing while the lines are read again.
    if (event == Event::Sort)
        return QStringLiteral("รายงานขาย  ") + QStringLiteral("  ") + QStringLiteral(" ...กำลังประมวลผล...");
    return {};
}
