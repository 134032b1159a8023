/*
 * Holds the checks for typed header dates and times and for line quantities. Each check returns an
 * EntryProblem with a Thai message and an English gloss, or an empty one when the value is
 * accepted. quantityText checks that the text is a number, then hands it to quantity().
 */
#include "documents/document_entry_rules.h"

#include "common/dates.h"
#include "db/schema.h"
#include "documents/stock_messages.h"

#include <QRegularExpression>

#include <cmath>

namespace DocumentEntryRules {

double largestQuantity()
{
    return 999999999.99;
}

int quantityBoxWidth()
{
    // Sign, 9 digits, point and 2 decimals: 1 + 9 + 1 + 2 = 13 characters.
    return 1 + kQuantityIntegerDigits + 1 + kQuantityDecimals;
}

EntryProblem quantity(double value)
{
    if (!std::isfinite(value))
        return {QStringLiteral("ตัวเลข...ไม่ถูกต้อง "), QStringLiteral("the quantity must be a number")};
    if (value == 0)
        return {StockMessages::quantityIsZero(), QStringLiteral("the quantity must not be 0")};
    if (std::abs(value) > largestQuantity())
        return {StockMessages::quantityTooLarge(),
                QStringLiteral("the quantity must lie between -999,999,999.99 and 999,999,999.99")};
    // The value must be the double nearest to a decimal of at most two decimals, as a typed "2.5"
    // or "0.29" is; 0.001, 2.675 or 1e-320 are not.
    if (QString::number(value, 'f', kQuantityDecimals).toDouble() != value)
        return {StockMessages::quantityDecimals(), QStringLiteral("a quantity has at most 2 decimals")};
    return {};
}

EntryProblem quantityText(const QString &text, double *value)
{
    QString message;
    if (!IsNumberText(text, &message))
        return {message, QStringLiteral("the quantity must be a number")};
    const double number = text.trimmed().toDouble();
    EntryProblem problem = quantity(number);
    // *value is left untouched when the text is refused.
    if (problem.isEmpty())
        *value = number;
    return problem;
}

EntryProblem date(const QString &text)
{
    // A text too long for the column is refused before the date itself is checked.
    if (text.size() > ColumnWidth(QStringLiteral("invoice"), QStringLiteral("INV_DATE")) || !IsValidDateText(text))
        return {StockMessages::wrongDate(), QStringLiteral("the date must be a day written dd/mm/yyyy in the Buddhist era")};
    return {};
}

EntryProblem time(const QString &text)
{
    static const QRegularExpression timeOfDay(
        QRegularExpression::anchoredPattern(QStringLiteral("([01]?[0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?")));
    if (!timeOfDay.match(text).hasMatch())
        return {StockMessages::wrongTime(),
                QStringLiteral("the time must be a time of day written hh:mm or hh:mm:ss, from 00:00 to 23:59:59")};
    return {};
}

} // namespace DocumentEntryRules
