#include "view/charts/TimeAxisAlignment.h"

#include <qwt_plot.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace Dazorez {
namespace Charts {

double alignValueAxisExtents(const std::vector<QwtPlot*>& plots)
{
    double widest = 0;
    for (QwtPlot* plot : plots) {
        QwtScaleWidget* axis = plot->axisWidget(QwtPlot::yRight);
        QwtScaleDraw* draw = axis->scaleDraw();
        draw->setMinimumExtent(0);
        // The scale draw measures with the axis widget's pen width itself.
        widest = std::max(widest, draw->extent(axis->font()));
    }
    for (QwtPlot* plot : plots)
        plot->axisWidget(QwtPlot::yRight)->scaleDraw()->setMinimumExtent(widest);
    return widest;
}

TimeAxisAlignment::TimeAxisAlignment(const std::vector<QwtPlot*>& panes)
    : QObject(panes.empty() ? nullptr : panes.front())
{
    for (QwtPlot* plot : panes) {
        int start = 0;
        int end = 0;
        plot->axisWidget(QwtPlot::xBottom)->getMinBorderDist(start, end);
        _Panes.push_back(Pane{plot, start, end, plot->axisMaxMajor(QwtPlot::yRight)});
        plot->installEventFilter(this);
        plot->axisWidget(QwtPlot::yRight)->installEventFilter(this);
    }
    align();
}

TimeAxisAlignment::~TimeAxisAlignment() = default;

void TimeAxisAlignment::align()
{
    if (_Aligning)
        return;
    _Aligning = true;
    struct Kept
    {
        QwtPlot* plot;
        double extent;
    };
    std::vector<QwtPlot*> plots;
    std::vector<Kept> kept;
    int start = 0;
    int end = 0;
    for (const Pane& pane : _Panes) {
        if (!pane.plot)
            continue;
        plots.push_back(pane.plot);
        kept.push_back({pane.plot, pane.plot->axisScaleDraw(QwtPlot::yRight)->minimumExtent()});
        const QwtScaleWidget* time = pane.plot->axisWidget(QwtPlot::xBottom);
        int labelStart = 0;
        int labelEnd = 0;
        time->scaleDraw()->getBorderDistHint(time->font(), labelStart, labelEnd);
        start = std::max({start, labelStart, pane.baseStart});
        end = std::max({end, labelEnd, pane.baseEnd});
    }
    const double extent = alignValueAxisExtents(plots);
    for (const Kept& before : kept) {
        QwtScaleWidget* time = before.plot->axisWidget(QwtPlot::xBottom);
        int minStart = 0;
        int minEnd = 0;
        time->getMinBorderDist(minStart, minEnd);
        if (minStart == start && minEnd == end && time->startBorderDist() == start && time->endBorderDist() == end
            && before.extent == extent)
            continue;
        time->setMinBorderDist(start, end);
        // The plot hands the axis its distances only when the axis moves; the map of every item
        // is taken from them.
        time->setBorderDist(start, end);
        before.plot->updateLayout();
    }
    _Aligning = false;
}

void TimeAxisAlignment::fitTicks(Pane& pane)
{
    QwtPlot& plot = *pane.plot;
    const QwtScaleWidget* values = plot.axisWidget(QwtPlot::yRight);
    const int length = values->height() - values->startBorderDist() - values->endBorderDist();
    const int labelHeight = QFontMetrics(values->font()).height();
    // A step of at least one and a half label heights leaves half a label between two labels.
    const int fitting = std::max(1, length * 2 / (3 * std::max(1, labelHeight)));
    const int major = std::min(pane.maxMajor, fitting);
    if (major == plot.axisMaxMajor(QwtPlot::yRight))
        return;
    plot.setAxisMaxMajor(QwtPlot::yRight, major);
    // The plot is in the middle of laying itself out: the new ticks are drawn after that.
    QMetaObject::invokeMethod(&plot, "replot", Qt::QueuedConnection);
}

bool TimeAxisAlignment::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Show:
        align();
        break;
    case QEvent::Resize:
        for (Pane& pane : _Panes)
            if (pane.plot && watched == pane.plot->axisWidget(QwtPlot::yRight))
                fitTicks(pane);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Charts
} // namespace Dazorez
