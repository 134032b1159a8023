#pragma once

#include <QString>

// What a stock document accepts in the boxes the user types into: the date and time of its header
// and the quantity of a line. The stock document window and post-document both ask here, so a
// document that one of them refuses is refused by the other with the same message.

// Why a value is refused: the Thai message the window shows, and an English gloss for the command
// line. Empty when the value is accepted.
struct EntryProblem
{
    QString message;
    QString gloss;
    bool isEmpty() const { return message.isEmpty(); }
};

namespace DocumentEntryRules {

// A quantity has at most this many digits before and after the decimal point: the printed
// documents show quantities with two decimals, and a larger figure would no longer print as typed.
constexpr int kQuantityIntegerDigits = 9;
constexpr int kQuantityDecimals = 2;
// 999,999,999.99: the largest quantity, either way (a negative quantity takes goods back).
double largestQuantity();
// The quantity box holds a sign, the digits and the point.
int quantityBoxWidth();

// A quantity given as a number: finite, not 0, no larger than largestQuantity() either way and
// with at most kQuantityDecimals decimals.
EntryProblem quantity(double value);
// A quantity as typed into the box: a number (IsNumberText) that quantity() accepts. *value gets
// the number when the text is accepted.
EntryProblem quantityText(const QString &text, double *value);

// The date box: a date text (IsValidDateText) no wider than the date column.
EntryProblem date(const QString &text);

// The time box: a time of day written h:mm or h:mm:ss on the 24-hour clock ("9:05", "10:30:00"),
// nothing before or after it.
EntryProblem time(const QString &text);

} // namespace DocumentEntryRules
