#include "stockcount/count_reports.h"

#include "report/report_layout.h"

#include <gtest/gtest.h>

namespace {

CountRow row(const char *code, const char *group, double expected)
{
    CountRow r;
    r.product = QString::fromLatin1(code);
    r.name = QStringLiteral("สินค้า ") + r.product;
    r.unit = QStringLiteral("ชิ้น");
    r.group = QString::fromLatin1(group);
    r.expected = expected;
    return r;
}

QStringList texts(const ReportDocument &document, const QString &tag)
{
    QStringList list;
    for (const Page &page : document.pages) {
        for (const PageItem *item : page.findAll(tag))
            list.append(item->text);
    }
    return list;
}

} // namespace

// The count sheet: blind unless the expected quantities are asked for, an empty box per product,
// group headings in the order of the rows, the count in every page header, the signatures after
// the last product, and the product codes as Code 128 symbols when asked for.
TEST(CountSheet, BlindByDefaultWithBoxesGroupsSignaturesAndBarcodes)
{
    CountInfo count;
    count.name = QStringLiteral("สิ้นปี");
    count.startDate = QStringLiteral("31/12/2569");
    count.startTime = QStringLiteral("18:00:00");
    QList<CountRow> rows;
    for (int i = 0; i < 60; ++i)
        rows.append(row(qPrintable(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'))), "A", i));
    rows.append(row("B001", "B", 7.5));
    rows.append(row("ก-01", "B", 1)); // no Code 128 for Thai letters

    const ReportDocument blind = LayoutReport(CountSheetReport(count, rows, {}));
    ASSERT_GE(blind.pages.size(), 2);
    EXPECT_TRUE(texts(blind, QStringLiteral("expected")).isEmpty());
    EXPECT_TRUE(texts(blind, QStringLiteral("heading_expected")).isEmpty());
    EXPECT_EQ(texts(blind, QStringLiteral("pro_no")).size(), 62);
    int boxes = 0;
    for (const Page &page : blind.pages) {
        boxes += page.count(QStringLiteral("counted_box"));
        ASSERT_NE(page.find(QStringLiteral("count")), nullptr);
        EXPECT_TRUE(page.find(QStringLiteral("count"))->text.contains(count.name));
    }
    EXPECT_EQ(boxes, 62);
    EXPECT_EQ(texts(blind, QStringLiteral("group")), (QStringList{QStringLiteral("กลุ่ม A"), QStringLiteral("กลุ่ม B")}));
    EXPECT_EQ(blind.pages.last().count(QStringLiteral("counter_sign")), 1);
    EXPECT_EQ(blind.pages.last().count(QStringLiteral("checker_sign")), 1);
    EXPECT_TRUE(texts(blind, QStringLiteral("barcode")).isEmpty());

    const ReportDocument full = LayoutReport(CountSheetReport(count, rows, {true, true}));
    EXPECT_EQ(texts(full, QStringLiteral("expected")).at(61 - 1), QStringLiteral("7.50"));
    const QStringList barcodes = texts(full, QStringLiteral("barcode"));
    ASSERT_EQ(barcodes.size(), 61);
    EXPECT_EQ(barcodes.last(), QStringLiteral("B001"));
}
