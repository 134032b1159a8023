#pragma once

#include "report/report_model.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QChart;

// What a report window draws as a chart, as plain figures: the windows and the commands fill it
// from the rows they already hold, and the chart, its picture file and its printed band are all
// made from it, so what is shown, saved and printed is the same picture.
struct ChartSpec
{
    enum class Kind {
        None,
        // A value that holds from each date until the next one (a balance over a period).
        Step,
        // Bars of several sets over named categories (one group of bars per category).
        Bars,
    };

    // A date from which the value holds.
    struct Step
    {
        QDate date;
        double value = 0;
    };
    // One set of bars: its name (in the legend) and a value per category.
    struct BarSet
    {
        QString name;
        QList<double> values;
    };

    Kind kind = Kind::None;
    QString title;

    // Step: the period drawn and the value at its start followed by each change within it.
    QDate from;
    QDate to;
    QString valueName;
    QList<Step> steps;

    // Bars.
    QStringList categories;
    QList<BarSet> sets;

    bool isEmpty() const;
};

// The points of a step chart's line: each change is a rise or fall at its date from the value
// before it, and the last value holds to the end of the period. Dates are the x (days since
// from); values before from and after to are clipped to the period.
QList<QPointF> StepLinePoints(const ChartSpec &spec);

// A new chart of these figures drawn with the program's font (the caller owns it).
QChart *BuildChart(const ChartSpec &spec);

// The chart drawn on an image of that size in pixels.
QImage RenderChart(const ChartSpec &spec, const QSize &size);

// Saves the chart as PNG or, when the file name ends in .svg, as SVG; the file is written whole
// or not at all.
bool SaveChart(const ChartSpec &spec, const QString &fileName, QString *error);

// The chart as a picture of a printed report, box in millimetres (drawn at 200 dots per inch).
Element ChartPicture(const QString &tag, const ChartSpec &spec, const Box &box);

// Adds the chart at the end of the report (below the summary band's contents) as an element
// tagged "chart" across the page's printable width, height millimetres high; nothing when the chart
// has no figures.
void AppendChart(Report &report, const ChartSpec &spec, double height = 100);
