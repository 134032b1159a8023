// What the quantity, date and time boxes of a stock document take, as the window and post-document
// both ask.
#include "documents/document_entry_rules.h"

#include "documents/stock_messages.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// quantityText is given each text. A taken text must write the parsed number into value; a refused
// one must carry a message and a gloss and leave value as it was.
TEST(DocumentEntryRules, QuantityTexts)
{
    const QString notANumber = QStringLiteral("ตัวเลข...ไม่ถูกต้อง ");
    const struct
    {
        const char *text;
        QString refusal; // empty: taken
        double value;
    } cases[] = {
        {"1", {}, 1},
        {" 2.5 ", {}, 2.5},
        {"0.29", {}, 0.29},
        {"1e3", {}, 1000},
        {"-4", {}, -4},
        {"999999999.99", {}, 999999999.99},
        {"-999999999.99", {}, -999999999.99},
        {"1.230", {}, 1.23},
        {"0", StockMessages::quantityIsZero(), 0},
        {"-0", StockMessages::quantityIsZero(), 0},
        {"0.00", StockMessages::quantityIsZero(), 0},
        {"1000000000", StockMessages::quantityTooLarge(), 0},
        {"-1e308", StockMessages::quantityTooLarge(), 0},
        {"0.001", StockMessages::quantityDecimals(), 0},
        {"2.675", StockMessages::quantityDecimals(), 0},
        {"1e-320", StockMessages::quantityDecimals(), 0},
        {"1e999", notANumber, 0},
        {"nan", notANumber, 0},
        {"2 ชิ้น", notANumber, 0},
        {"1,000", notANumber, 0},
        {"", notANumber, 0},
    };
    for (const auto &c : cases) {
        // The value starts at -1, and a refusal must not write to it.
        double value = -1;
        const EntryProblem problem = DocumentEntryRules::quantityText(QString::fromUtf8(c.text), &value);
        EXPECT_EQ(problem.message, c.refusal) << c.text;
        // A gloss is present exactly when there is a refusal, never with an empty message.
        EXPECT_EQ(problem.gloss.isEmpty(), c.refusal.isEmpty()) << c.text;
        EXPECT_EQ(value, c.refusal.isEmpty() ? c.value : -1) << c.text;
    }
    // A number that arrives as a number (post-document's JSON) is held to the same rule.
    EXPECT_EQ(DocumentEntryRules::quantity(std::numeric_limits<double>::infinity()).message, notANumber);
    EXPECT_EQ(DocumentEntryRules::quantity(std::numeric_limits<double>::quiet_NaN()).message, notANumber);
    // As a double, 0.1 + 0.2 is 0.30000000000000004 and not the double nearest 0.3, so it counts
    // as having more than two decimals while the literal 0.3 is taken.
    EXPECT_EQ(DocumentEntryRules::quantity(0.1 + 0.2).message, StockMessages::quantityDecimals());
    EXPECT_TRUE(DocumentEntryRules::quantity(0.3).isEmpty());
    // The box holds the longest quantity there is.
    EXPECT_EQ(DocumentEntryRules::quantityBoxWidth(), QStringLiteral("-999999999.99").size());
    EXPECT_TRUE(StockMessages::quantityTooLarge().contains(QStringLiteral("999,999,999.99")));
}

TEST(DocumentEntryRules, Times)
{
    // The hour may have one or two digits. Minutes and seconds take exactly two each, and the
    // seconds may be left off.
    for (const char *taken : {"0:00", "00:00", "9:05", "09:05:00", "10:30:00", "23:59", "23:59:59"})
        EXPECT_TRUE(DocumentEntryRules::time(QString::fromLatin1(taken)).isEmpty()) << taken;
    // Refused are an hour of 24 or more, minutes or seconds of 60, one-digit minutes or seconds, a
    // dot for a separator, any whitespace around the time, an AM/PM suffix, a sign, a three-digit
    // hour and non-ASCII digits.
    for (const char *refused : {"", " ", "lunch", "24:00", "25:61:99", "10:60", "10:30:60", "10", "10:3", "10:30:0",
                                "10.30", " 10:30", "10:30 ", "10:30\n", "10:30:00 AM", "-1:30", "123:00", "๑๐:๓๐"}) {
        const EntryProblem problem = DocumentEntryRules::time(QString::fromUtf8(refused));
        EXPECT_EQ(problem.message, StockMessages::wrongTime()) << refused;
        // Every refused time carries an English gloss along with the message.
        EXPECT_FALSE(problem.gloss.isEmpty()) << refused;
    }
}

TEST(DocumentEntryRules, Dates)
{
    // The taken dates have a two-digit day, a two-digit month and a four-digit year, separated by
    // slashes.
    for (const char *taken : {"15/11/2569", "29/02/2567"})
        EXPECT_TRUE(DocumentEntryRules::date(QString::fromLatin1(taken)).isEmpty()) << taken;
    // A date text wider than the date box: the window could never hold it.
    for (const char *refused : {"", "31/04/2569", "1/1/2569", " 15/11/2569", "15/11/2569 ", "15-11-2569x"})
        EXPECT_EQ(DocumentEntryRules::date(QString::fromLatin1(refused)).message, StockMessages::wrongDate()) << refused;
}

} // namespace
