// Charts from small sets of figures: the points of a balance's step line, the bars, the pictures
// saved as PNG and SVG, the chart printed with a report, and a panel that draws after its window.
#include "charts/chart_panel.h"
#include "charts/chart_spec.h"
#include "report/report_layout.h"
#include "ui/fake_dialogs.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A step chart of a balance through February.
ChartSpec BalanceSpec()
{
    ChartSpec spec;
    spec.kind = ChartSpec::Kind::Step;
    spec.title = QStringLiteral("ยอดคงเหลือ");
    spec.from = QDate(2026, 2, 1);
    spec.to = QDate(2026, 2, 28);
    // Brought forward 12, +4 on the 1st, -6 on the 10th, two changes on the 20th, an unchanged day.
    spec.steps = {{QDate(2026, 2, 1), 12}, {QDate(2026, 2, 1), 16}, {QDate(2026, 2, 10), 10},
                  {QDate(2026, 2, 15), 10}, {QDate(2026, 2, 20), 13}, {QDate(2026, 2, 20), 11}};
    return spec;
}

// Two categories, each with a value from two sets: 30 and 12 for P-1, 5 and 8 for P-2.
ChartSpec BarSpec()
{
    ChartSpec spec;
    spec.kind = ChartSpec::Kind::Bars;
    spec.title = QStringLiteral("นำเข้า - จำหน่าย");
    spec.categories = {QStringLiteral("P-1"), QStringLiteral("P-2")};
    spec.sets = {{QStringLiteral("นำเข้า"), {30, 5}}, {QStringLiteral("จำหน่าย"), {12, 8}}};
    return spec;
}

} // namespace

TEST(Charts, AStepLineRisesAndFallsAtEachChangeAndHoldsToTheEnd)
{
    // x counts days from spec.from, so the 10th is 9, the 20th 19 and the 28th 27. After the first
    // point, each change adds one point at the old value and one at the new value on its day. The
    // 15th is unchanged and adds none, and (27,11) holds the last balance to spec.to.
    const QList<QPointF> expected = {{0, 12}, {0, 12}, {0, 16}, {9, 16}, {9, 10}, {19, 10}, {19, 13},
                                     {19, 13}, {19, 11}, {27, 11}};
    EXPECT_EQ(StepLinePoints(BalanceSpec()), expected);

    std::unique_ptr<QChart> chart(BuildChart(BalanceSpec()));
    ASSERT_EQ(chart->series().size(), 1);
    auto *line = qobject_cast<QLineSeries *>(chart->series().first());
    ASSERT_TRUE(line);
    ASSERT_EQ(line->count(), expected.size());
    // x is the date's midnight (UTC) in milliseconds; y the balance.
    EXPECT_EQ(line->at(3).x(), double(QDate(2026, 2, 10).startOfDay(Qt::UTC).toMSecsSinceEpoch()));
    EXPECT_EQ(line->at(3).y(), 16);
    EXPECT_EQ(line->points().last().y(), 11);
}

TEST(Charts, BarsCarryEachSetsValuesPerCategoryInTheProgramsFont)
{
    std::unique_ptr<QChart> chart(BuildChart(BarSpec()));
    ASSERT_EQ(chart->series().size(), 1);
    auto *bars = qobject_cast<QBarSeries *>(chart->series().first());
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets().at(0)->label(), QStringLiteral("นำเข้า"));
    EXPECT_EQ(bars->barSets().at(0)->at(0), 30);
    EXPECT_EQ(bars->barSets().at(1)->at(1), 8);
    EXPECT_EQ(chart->titleFont().family(), QStringLiteral("Loma"));
    EXPECT_EQ(chart->legend()->font().family(), QStringLiteral("Loma"));
}

// The value axis spans 0 and every bar, a bar below 0 (stock on hand under 0) as much as one above,
// on round ticks whose labels tell them apart.
TEST(Charts, TheValueAxisHoldsEveryBarBelowZeroToo)
{
    // lowest and highest are the limits the axis must reach. format is the label format the chart
    // must choose for that span.
    const struct
    {
        QList<double> stock, point;
        double lowest, highest; // of the bars and 0
        const char *format;
    } cases[] = {
        {{-1}, {0}, -1, 0, "%g"},    // nothing above 0; ticks less than 1 apart
        {{-4, 6}, {2, 3}, -4, 6, "%.0f"},
        {{0}, {0}, 0, 0, "%g"},      // all at 0
        {{30, 5}, {12, 8}, 0, 30, "%.0f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stock.first());
        ChartSpec spec = BarSpec();
        // The categories are cut to as many as there are stock values, so the one-value cases have
        // one category.
        spec.categories = spec.categories.mid(0, c.stock.size());
        spec.sets = {{QStringLiteral("คงเหลือ + ค้างรับ"), c.stock}, {QStringLiteral("จุดสั่งซื้อ"), c.point}};
        std::unique_ptr<QChart> chart(BuildChart(spec));
        const QList<QAbstractAxis *> axes = chart->axes(Qt::Vertical);
        ASSERT_EQ(axes.size(), 1);
        auto *values = qobject_cast<QValueAxis *>(axes.first());
        ASSERT_TRUE(values);
        EXPECT_LE(values->min(), c.lowest);
        EXPECT_GE(values->max(), c.highest);
        EXPECT_LT(values->min(), values->max());
        // Small spans use %g so ticks less than 1 apart show different labels; wider spans use
        // whole numbers.
        EXPECT_EQ(values->labelFormat(), QString::fromLatin1(c.format));
    }
}

TEST(Charts, SavedAsPngAndSvg)
{
    QTemporaryDir dir;
    for (const ChartSpec &spec : {BalanceSpec(), BarSpec()}) {
        // The same two file names are reused for each spec, so the second spec overwrites the
        // first spec's files.
        const QString png = dir.filePath(QStringLiteral("chart.png"));
        const QString svg = dir.filePath(QStringLiteral("chart.svg"));
        QString error;
        ASSERT_TRUE(SaveChart(spec, png, &error)) << error.toStdString();
        ASSERT_TRUE(SaveChart(spec, svg, &error)) << error.toStdString();
        const QImage image(png);
        // PNG output is a fixed 1000 by 600 pixels.
        EXPECT_EQ(image.size(), QSize(1000, 600));
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains("<svg")) << text.left(200).toStdString();
        // Drawing counts as present if the SVG has a path or a polyline element.
        EXPECT_TRUE(text.contains("<path") || text.contains("<polyline")) << "nothing drawn";
    }
    // A folder that cannot be written to: refused, nothing claimed.
    QString error;
    // The missing subfolder is not created, so the save must fail and set an error text.
    EXPECT_FALSE(SaveChart(BarSpec(), dir.filePath(QStringLiteral("missing/chart.png")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Charts, APrintedReportCarriesTheChartBelowItsSummary)
{
    Report report;
    // On A4 with 10 mm margins the printable width is 210 − 10 − 10 = 190, which the chart must
    // fill.
    report.page = PageSetup::a4();
    report.page.setMargins(10, 10, 10, 10);
    report.summary = Band(8);
    report.summary.add(Label(QStringLiteral("total"), QStringLiteral("รวม"), {0, 0, 40, 6}, FontRequest()));
    AppendChart(report, BarSpec(), 90);
    const ReportDocument document = LayoutReport(report);
    const PageItem *total = nullptr;
    const PageItem *chart = nullptr;
    // The label and the chart may fall on different pages, so the first of each found across all
    // pages is kept.
    for (const Page &page : document.pages) {
        total = total ? total : page.find(QStringLiteral("total"));
        chart = chart ? chart : page.find(QStringLiteral("chart"));
    }
    ASSERT_TRUE(total);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->kind, ElementKind::Picture);
    EXPECT_GT(chart->rect.top(), total->rect.bottom());
    EXPECT_NEAR(chart->rect.width(), 190, 0.01);
    EXPECT_NEAR(chart->rect.height(), 90, 0.01);
    EXPECT_FALSE(chart->picture.isNull());
    // Drawn at print resolution, and not blank.
    EXPECT_GT(chart->picture.width(), 1000);
    // The top-left pixel must be light, showing a light background rather than an undrawn dark
    // image.
    EXPECT_GT(chart->picture.pixelColor(0, 0).lightness(), 200);
    bool drawn = false;
    // A sample every 7 pixels looks for a dark pixel, which shows something was drawn on the
    // chart.
    for (int y = 0; y < chart->picture.height() && !drawn; y += 7)
        for (int x = 0; x < chart->picture.width() && !drawn; x += 7)
            drawn = chart->picture.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(drawn);

    // An empty chart adds nothing.
    Report plain;
    plain.summary = Band(8);
    // An empty spec must leave the summary's height and elements as they were.
    AppendChart(plain, ChartSpec(), 90);
    EXPECT_EQ(plain.summary.height, 8);
    EXPECT_EQ(plain.summary.elements.size(), 0);
}

TEST(Charts, ThePanelDrawsAfterTheQueuedEventsAndSavesWhereTheUserSays)
{
    FakeDialogs dialogs;
    ChartPanel panel;
    // Saving is off until a chart is shown.
    EXPECT_FALSE(panel.saveButton()->isEnabled());
    panel.showLater(BalanceSpec());
    panel.showLater(BarSpec()); // only the latest is drawn
    // showLater only queues the drawing, so nothing is shown until the events are processed.
    EXPECT_TRUE(panel.spec().isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(panel.spec().kind, ChartSpec::Kind::Bars);
    ASSERT_TRUE(panel.view()->chart());
    EXPECT_EQ(panel.view()->chart()->series().size(), 1);
    EXPECT_TRUE(panel.saveButton()->isEnabled());

    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("bars.svg"));
    // The file dialog is replaced by a function that returns the path to save to.
    panel.setAskFileName([&](QWidget *) { return svg; });
    panel.saveButton()->click();
    EXPECT_GT(QFile(svg).size(), 0);
    panel.setAskFileName([&](QWidget *) { return dir.filePath(QStringLiteral("no/such/folder.png")); });
    panel.saveButton()->click();
    // Saving into a folder that does not exist must show exactly one error message.
    EXPECT_EQ(dialogs.errors().size(), 1);
}
