#pragma once

#include "charts/chart_spec.h"

#include <QWidget>

#include <functional>

class QChartView;
class QPushButton;

// A chart under a report window's grid: drawn once the window's rows show (queued behind them, so
// the grid never waits for it), with a button that saves it as PNG or SVG.
class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPanel(QWidget *parent = nullptr);

    // Draws the chart after the events already queued (the grid's painting) are handled; a chart
    // without figures clears it.
    void showLater(const ChartSpec &spec);
    // Draws it now.
    void showNow(const ChartSpec &spec);

    const ChartSpec &spec() const { return m_spec; }
    // The chart on display (nullptr before the first drawing).
    QChartView *view() const { return m_view; }
    QPushButton *saveButton() const { return m_save; }

    // The file name the save button asks for ("" when the user cancelled); tests give their own.
    void setAskFileName(std::function<QString(QWidget *parent)> ask) { m_askFileName = std::move(ask); }

    void SaveClick();

private:
    ChartSpec m_spec;
    QChartView *m_view = nullptr;
    QPushButton *m_save = nullptr;
    std::function<QString(QWidget *parent)> m_askFileName;
    int m_pending = 0; // the generation of the latest queued drawing
};
