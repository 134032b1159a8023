/*
 * A panel that shows a ChartSpec in a chart view with a save button. showLater queues the drawing
 * behind the events already waiting, and a generation counter lets only the newest queued request
 * draw; showNow replaces the view's chart and enables saving only for a spec with figures.
 * SaveClick asks for a file name through a replaceable function and hands the spec to SaveChart.
 */
#include "charts/chart_panel.h"

#include "ui/dialogs.h"

#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString AskChartFileName(QWidget *parent)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("บันทึกกราฟ"), QStringLiteral("กราฟ.png"),
                                        QStringLiteral("PNG (*.png);;SVG (*.svg)"));
}

} // namespace

ChartPanel::ChartPanel(QWidget *parent) : QWidget(parent), m_askFileName(AskChartFileName)
{
    setObjectName(QStringLiteral("ChartPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QChartView(this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(180);
    layout->addWidget(m_view, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(QStringLiteral("บันทึกกราฟ"), this);
    m_save->setEnabled(false);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &ChartPanel::SaveClick);
}

void ChartPanel::showLater(const ChartSpec &spec)
{
    // Only the latest of several queued drawings is drawn.
    const int generation = ++m_pending;
    QTimer::singleShot(0, this, [this, spec, generation] {
        if (generation == m_pending)
            showNow(spec);
    });
}

void ChartPanel::showNow(const ChartSpec &spec)
{
    m_spec = spec;
    // Bars carry their categories and a legend under the plot: they need the more room.
    m_view->setMinimumHeight(spec.kind == ChartSpec::Kind::Bars ? 260 : 180);
    // The old chart is deleted only after the view holds the new one, so the view never points at
    // a deleted chart.
    QChart *old = m_view->chart();
    m_view->setChart(BuildChart(spec)); // the view owns the new chart
    delete old;
    m_save->setEnabled(!spec.isEmpty());
}

void ChartPanel::SaveClick()
{
    if (m_spec.isEmpty())
        return;
    const QString fileName = m_askFileName(this);
    // An empty name is a cancelled dialog: nothing is saved and no message shows.
    if (fileName.isEmpty())
        return;
    QString error;
    if (!SaveChart(m_spec, fileName, &error))
        Dialogs().error(this, WithReason(QStringLiteral("บันทึกกราฟไม่สำเร็จ"), error));
}
