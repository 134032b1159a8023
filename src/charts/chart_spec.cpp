/*
 * Builds charts from a ChartSpec, either a step line over dates or grouped bars, and turns them
 * into a screen chart, an image, a PNG or SVG file or a picture on a report. BuildScaledChart is
 * the shared path: it adds the series and axes for the kind, then gives every text the program's
 * font at a scale. Paint puts such a chart in a scene of its own and renders it on any painter;
 * RenderChart, SaveChart and ChartPicture use it with larger font scales for larger outputs.
 * StepLinePoints turns the dated values into the corners of the step line.
 */
#include "charts/chart_spec.h"

#include "app/program_font.h"
#include "common/atomic_file.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPrintDpi = 200;
constexpr double kMillimetresPerInch = 25.4;

QFont ChartFont(double scale = 1.0)
{
    QFont font = ProgramFont();
    // The pixel size is scaled, rounded and kept at least 1: 12 px at 1.3 gives 15.6, drawn at 16.
    font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    return font;
}

QDateTime Midnight(const QDate &date)
{
    // Both the line's points and the date axis use this, so a step lands exactly on its day's
    // tick.
    return date.startOfDay(Qt::UTC);
}

// Gives every text of the chart the program's font at that scale (1 on screen, larger on paper).
void ApplyFont(QChart *chart, double scale)
{
    QFont title = ChartFont(scale * 1.3);
    title.setBold(true);
    chart->setTitleFont(title);
    chart->legend()->setFont(ChartFont(scale));
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(ChartFont(scale));
        axis->setTitleFont(ChartFont(scale));
    }
}

// A value axis over low..high (low < high) on round ticks, labelled in whole numbers where the
// ticks are a whole number or more apart.
QValueAxis *FittedValueAxis(double low, double high)
{
    auto *axis = new QValueAxis;
    axis->setRange(low, high);
    axis->applyNiceNumbers();
    // The tick step comes from the range after rounding: 0..5 on 6 ticks is 1 apart, labelled
    // %.0f; 0..0.5 is 0.1 apart, labelled %g. The max keeps a single tick from dividing by zero.
    const double step = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
    axis->setLabelFormat(step >= 1 ? QStringLiteral("%.0f") : QStringLiteral("%g"));
    return axis;
}

void AddStepSeries(QChart *chart, const ChartSpec &spec)
{
    auto *line = new QLineSeries;
    line->setName(spec.valueName);
    // Each point's x is a day count from spec.from, turned here into that day's midnight in
    // milliseconds.
    const QList<QPointF> points = StepLinePoints(spec);
    for (const QPointF &point : points)
        line->append(Midnight(spec.from.addDays(qint64(point.x()))).toMSecsSinceEpoch(), point.y());
    chart->addSeries(line);

    auto *dates = new QDateTimeAxis;
    dates->setFormat(QStringLiteral("dd/MM"));
    dates->setRange(Midnight(spec.from), Midnight(spec.to));
    chart->addAxis(dates, Qt::AlignBottom);
    line->attachAxis(dates);

    double low = 0, high = 0;
    for (const QPointF &point : points) {
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    // low and high both start at 0, so low ≤ 0 ≤ high. With low -20 and high 100 the top is 110 +
    // 2 = 112 and the bottom stays -20; with every point at 0 the axis runs 0..1.
    QValueAxis *values = FittedValueAxis(low, high > low ? high * 1.1 - (low < 0 ? low * 0.1 : 0) : low + 1);
    chart->addAxis(values, Qt::AlignLeft);
    line->attachAxis(values);
    chart->legend()->hide();
}

void AddBarSeries(QChart *chart, const ChartSpec &spec)
{
    auto *bars = new QBarSeries;
    // The axis holds 0 and every bar, below 0 too (a stock on hand under 0 is a bar downwards).
    double low = 0, high = 0;
    for (const ChartSpec::BarSet &set : spec.sets) {
        auto *barSet = new QBarSet(set.name);
        for (double value : set.values) {
            barSet->append(value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        bars->append(barSet);
    }
    chart->addSeries(bars);
    auto *categories = new QBarCategoryAxis;
    categories->append(spec.categories);
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    // low equals high only when every bar is 0; otherwise both ends grow by a tenth: bars of -10
    // and 40 give -11..44.
    QValueAxis *values = low == high ? FittedValueAxis(0, 1) // no bar away from 0
                                     : FittedValueAxis(low * 1.1, high * 1.1);
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

QChart *BuildScaledChart(const ChartSpec &spec, double fontScale)
{
    auto *chart = new QChart;
    chart->setTitle(spec.title);
    chart->setAnimationOptions(QChart::NoAnimation);
    // A spec of Kind::None gets a chart with only its title.
    if (spec.kind == ChartSpec::Kind::Step)
        AddStepSeries(chart, spec);
    else if (spec.kind == ChartSpec::Kind::Bars)
        AddBarSeries(chart, spec);
    ApplyFont(chart, fontScale);
    return chart;
}

// Draws the chart on painter over a rectangle of size, through a scene of its own.
void Paint(const ChartSpec &spec, QPainter *painter, const QSizeF &size, double fontScale)
{
    QGraphicsScene scene;
    QChart *chart = BuildScaledChart(spec, fontScale);
    // The chart dies with the scene when Paint returns, so each call builds a fresh one.
    scene.addItem(chart); // the scene owns the chart
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
}

} // namespace

bool ChartSpec::isEmpty() const
{
    switch (kind) {
    case Kind::Step:
        return steps.isEmpty() || !from.isValid() || !to.isValid();
    case Kind::Bars:
        return categories.isEmpty() || sets.isEmpty();
    case Kind::None:
        break;
    }
    return true;
}

QList<QPointF> StepLinePoints(const ChartSpec &spec)
{
    QList<QPointF> points;
    if (spec.kind != ChartSpec::Kind::Step || spec.isEmpty())
        return points;
    // Every step's day is clamped into 0..last: a step dated before from lands on day 0, one after
    // to lands on the last day.
    const qint64 last = spec.from.daysTo(spec.to);
    double value = 0;
    bool started = false;
    for (const ChartSpec::Step &step : spec.steps) {
        const qint64 day = std::clamp(spec.from.daysTo(step.date), qint64(0), last);
        // The first step draws from day 0 whatever its date; each later change of value adds two
        // points on the same day, the rise. Steps (0, 5), (3, 5), (4, 8) with last 6 give (0, 5),
        // (4, 5), (4, 8), (6, 8).
        if (!started) {
            points.append(QPointF(0, step.value));
            started = true;
        } else if (step.value != value) {
            points.append(QPointF(double(day), value));
            points.append(QPointF(double(day), step.value));
        }
        value = step.value;
    }
    points.append(QPointF(double(last), value));
    return points;
}

QChart *BuildChart(const ChartSpec &spec)
{
    return BuildScaledChart(spec, 1.0);
}

QImage RenderChart(const ChartSpec &spec, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A picture larger than a window keeps its texts in proportion.
    Paint(spec, &painter, QSizeF(size), std::max(1.0, size.width() / 800.0));
    return image;
}

bool SaveChart(const ChartSpec &spec, const QString &fileName, QString *error)
{
    // The format follows the extension, .svg in any case for SVG and anything else PNG; either is
    // 1000 by 600.
    const QSize size(1000, 600);
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(spec.title);
        QPainter painter;
        if (!painter.begin(&svg)) {
            *error = QStringLiteral("the SVG drawing could not start");
            return false;
        }
        // 1.25 is the same scale RenderChart gives a 1000-pixel PNG, so both files have texts of
        // one size.
        Paint(spec, &painter, QSizeF(size), 1.25);
        painter.end();
    } else if (!RenderChart(spec, size).save(&buffer, "PNG")) {
        *error = QStringLiteral("the PNG picture could not be made");
        return false;
    }
    buffer.close();
    // The picture is made in memory first, so a drawing that fails returns before any file is
    // written.
    return WriteFileWhole(fileName, content, error);
}

Element ChartPicture(const QString &tag, const ChartSpec &spec, const Box &box)
{
    // Millimetres become pixels at 200 dots per inch: a 100 mm box is 100 / 25.4 × 200 = 787
    // pixels wide.
    const QSize pixels(int(std::lround(box.width / kMillimetresPerInch * kPrintDpi)),
                       int(std::lround(box.height / kMillimetresPerInch * kPrintDpi)));
    return Picture(tag, box, RenderChart(spec, pixels));
}

void AppendChart(Report &report, const ChartSpec &spec, double height)
{
    if (spec.isEmpty())
        return;
    // The chart goes 3 units below what the summary holds so far, across the printable width, and
    // the summary grows to the chart's bottom.
    const double top = report.summary.height + 3;
    report.summary.add(ChartPicture(QStringLiteral("chart"), spec, {0, top, report.page.printableRect().width(), height}));
    report.summary.height = top + height;
}
