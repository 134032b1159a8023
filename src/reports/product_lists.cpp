#include "reports/product_lists.h"

#include "common/dates.h"
#include "db/sql_statement.h"
#include "report/query_rows.h"

#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

namespace {

const QString kExpiryKey = QStringLiteral("substr(p.Expire,7,4)||substr(p.Expire,4,2)||substr(p.Expire,1,2)");

} // namespace

bool PostedSumsLookup::load(QSqlDatabase db, QString *error)
{
    const auto sums = PostedSumsByProduct(db, error);
    if (!sums)
        return false;
    m_exact = *sums;
    m_folded.clear();
    m_foldedMade = false;
    m_foldedLower.clear();
    m_foldedLowerMade = false;
    return true;
}

PostedSums PostedSumsLookup::find(const QString &code) const
{
    const auto exact = m_exact.constFind(code);
    if (exact != m_exact.constEnd())
        return *exact;
    // A code without lower-case letters that the lines do not carry as it is can only be the
    // upper-case form of codes the lines carry with some lower-case letter: those few are enough
    // (most shops' codes have none, and most products without lines are looked up this way).
    const QString folded = code.toUpper();
    const bool upper = folded == code;
    QHash<QString, PostedSums> &map = upper ? m_foldedLower : m_folded;
    bool &made = upper ? m_foldedLowerMade : m_foldedMade;
    if (!made) {
        QStringList codes;
        for (auto it = m_exact.cbegin(); it != m_exact.cend(); ++it) {
            if (!upper || it.key().toUpper() != it.key())
                codes.append(it.key());
        }
        std::sort(codes.begin(), codes.end());
        for (const QString &known : std::as_const(codes)) {
            const QString knownFolded = known.toUpper();
            if (!map.contains(knownFolded))
                map.insert(knownFolded, m_exact.value(known));
        }
        made = true;
    }
    return map.value(folded);
}

bool ReadReorderList(QSqlDatabase db, const PostedSumsLookup &sums, ReorderSort sort, ReorderList *list,
                     QString *error, const QHash<QString, double> *onOrder)
{
    *list = ReorderList();
    SqlStatement products(db, {QStringLiteral(" select pro_no, pro_name, pro_rorder, pro_total from Product "),
                               sort == ReorderSort::Name ? QStringLiteral(" order by pro_Name, pro_No ")
                                                         : QStringLiteral(" order by pro_No ")});
    products.query().setForwardOnly(true);
    if (!products.exec(error))
        return false;
    QSqlQuery &query = products.query();
    while (query.next()) {
        ++list->productCount;
        const PostedSums posted = sums.find(query.value(0).toString());
        const double onHand = query.value(3).toDouble() + posted.in - posted.out;
        const double reorderPoint = query.value(2).toDouble(); // an empty point reads as 0
        if (onOrder) {
            const double ordered = onOrder->value(query.value(0).toString());
            const double available = onHand + ordered;
            if (reorderPoint > 0 ? available <= reorderPoint : available < 0) {
                list->rows.append({{QStringLiteral("PRO_NO"), query.value(0)},
                                   {QStringLiteral("PRO_NAME"), query.value(1)},
                                   {QStringLiteral("PRO_RORDER"), reorderPoint},
                                   {QStringLiteral("PRO_TOTAL"), query.value(3)},
                                   {QStringLiteral("ON_ORDER"), ordered},
                                   {QStringLiteral("ON_HAND"), onHand}});
            }
        } else if (onHand < reorderPoint) {
            list->rows.append({{QStringLiteral("PRO_NO"), query.value(0)},
                               {QStringLiteral("PRO_NAME"), query.value(1)},
                               {QStringLiteral("PRO_RORDER"), reorderPoint},
                               {QStringLiteral("PRO_TOTAL"), query.value(3)},
                               {QStringLiteral("ON_HAND"), onHand}});
        }
    }
    return true;
}

bool ReadExpiryList(QSqlDatabase db, const QString &dateText, ExpirySort sort, QList<QVariantMap> *rows,
                    QString *error)
{
    // The sums of each listed product are its maintained totals, its one row joined.
    SqlStatement expired(
        db, {QStringLiteral(" select p.pro_no as pro_no, p.Pro_Name as Pro_Name, p.Expire as Expire, p.Pro_Total as Pro_Total, "),
             QStringLiteral(" p.Last_Buy as Last_Buy, p.Last_Sale as Last_Sale, %1 as Exp_Date, ").arg(kExpiryKey),
             QStringLiteral(" t.qty_in as s_in, t.qty_out as s_out "),
             QStringLiteral(" from Product p left join stktotal t on t.pro_no = p.pro_no where %1 <=:mDate ").arg(kExpiryKey),
             sort == ExpirySort::Name ? QStringLiteral(" order by p.Pro_Name, p.pro_no ")
                                      : QStringLiteral(" order by Exp_Date DESC, p.pro_no ")});
    expired.query().setForwardOnly(true);
    expired.bind(QStringLiteral("mDate"), DateKey(dateText));
    if (!expired.exec(error))
        return false;
    // Each row is completed where it stands: no copy of a row is made.
    *rows = ReadAllRows(expired.query());
    const QString kIn = QStringLiteral("S_IN"), kOut = QStringLiteral("S_OUT"), kTotal = QStringLiteral("PRO_TOTAL"),
                  kOnHand = QStringLiteral("ON_HAND");
    for (QVariantMap &row : *rows) {
        const double in = row.take(kIn).toDouble();
        const double out = row.take(kOut).toDouble();
        row.insert(kOnHand, row.value(kTotal).toDouble() + in - out);
    }
    return true;
}
