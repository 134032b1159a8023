#pragma once

#include <QString>

// The state of a purchase order, kept in the order header's FG_END: open until every product of
// it has been received in full by the goods-in documents that name it in RET_NO, or until a user
// closes it. Goods-in documents move an order between open and received; a closed order stays
// closed.
namespace PurchaseOrderState {

inline QString open() { return QStringLiteral(""); } // empty text, never NULL
inline QString received() { return QStringLiteral("1"); }
inline QString closed() { return QStringLiteral("2"); }

inline QString openCaption() { return QStringLiteral("ค้างรับ"); }
inline QString receivedCaption() { return QStringLiteral("รับครบ"); }
inline QString closedCaption() { return QStringLiteral("ปิด"); }

inline QString caption(const QString &flag)
{
    if (flag == received())
        return receivedCaption();
    if (flag == closed())
        return closedCaption();
    return openCaption();
}

// The same flags and captions as an expression over a header's FG_END, with the parameters
// :st_received, :st_closed, :st_open_caption, :st_received_caption and :st_closed_caption (see
// BindCaptions below).
inline QString captionSql(const QString &column)
{
    return QStringLiteral(" case when %1 =:st_closed then :st_closed_caption when %1 =:st_received then "
                          ":st_received_caption else :st_open_caption end ")
        .arg(column);
}

template <typename Statement>
void BindCaptions(Statement &statement)
{
    statement.bind(QStringLiteral("st_closed"), closed())
        .bind(QStringLiteral("st_received"), received())
        .bind(QStringLiteral("st_open_caption"), openCaption())
        .bind(QStringLiteral("st_received_caption"), receivedCaption())
        .bind(QStringLiteral("st_closed_caption"), closedCaption());
}

// True (as an SQL condition) while some product of the order whose number is the expression
// order has more ordered than the goods-in documents against that order hold of it; binds
// :tolerance.
inline QString outstandingSql(const QString &order)
{
    return QStringLiteral(" exists (select o.pro_no from Tmpord1 o where o.inv_no = %1 group by o.pro_no "
                          "having sum(o.pro_qty) > :tolerance + coalesce((select sum(r.pro_qty) from order1 r "
                          "join order0 h on h.inv_no = r.inv_no where h.ret_no = %1 and r.pro_no = o.pro_no), 0)) ")
        .arg(order);
}

} // namespace PurchaseOrderState
