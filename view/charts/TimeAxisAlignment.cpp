#include "view/charts/TimeAxisAlignment.h"

#include "view/charts/ValueScaleEngine.h"

#include <qwt_plot.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <climits>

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
    std::vector<QwtPlot*> plots;
    std::vector<double> extents;
    int least = 0;
    int most = 0;
    for (const Pane& pane : _Panes) {
        if (!pane.plot)
            continue;
        plots.push_back(pane.plot);
        extents.push_back(pane.plot->axisScaleDraw(QwtPlot::yRight)->minimumExtent());
        const QwtScaleWidget* time = pane.plot->axisWidget(QwtPlot::xBottom);
        int labelStart = 0;
        int labelEnd = 0;
        time->scaleDraw()->getBorderDistHint(time->font(), labelStart, labelEnd);
        least = std::max({least, labelStart, pane.baseStart});
        most = std::max({most, labelEnd, pane.baseEnd});
    }
    const double extent = alignValueAxisExtents(plots);
    for (std::size_t i = 0; i < plots.size(); ++i)
        if (extents[i] != extent)
            plots[i]->updateLayout();

    // The panes may differ in width (a scroll bar beside one of them): the ends of every shown
    // pane's time axis are brought to the same columns of the window, each at least as far in as
    // the end labels of every pane need. A pass lays out the panes it changed, which may move
    // their axes again.
    for (int pass = 0; pass < 3; ++pass) {
        struct Ends
        {
            QwtScaleWidget* time;
            int left; // the window's column of the axis widget's first pixel
            int right; // and of the one after its last
            bool shown;
        };
        std::vector<Ends> ends;
        int first = INT_MIN;
        int last = INT_MAX;
        for (QwtPlot* plot : plots) {
            QwtScaleWidget* time = plot->axisWidget(QwtPlot::xBottom);
            const int left = time->mapTo(time->window(), QPoint(0, 0)).x();
            const bool shown = plot->isVisibleTo(plot->window());
            ends.push_back({time, left, left + time->width(), shown});
            if (shown) {
                first = std::max(first, left + least);
                last = std::min(last, left + time->width() - most);
            }
        }
        bool changed = false;
        for (std::size_t i = 0; i < plots.size(); ++i) {
            const Ends& e = ends[i];
            const int start = e.shown ? first - e.left : least;
            const int end = e.shown ? e.right - last : most;
            if (e.time->startBorderDist() == start && e.time->endBorderDist() == end) {
                int minStart = 0;
                int minEnd = 0;
                e.time->getMinBorderDist(minStart, minEnd);
                if (minStart == start && minEnd == end)
                    continue;
            }
            // The plot hands the axis its distances itself only when the axis moves; the maps
            // of the items are taken from them.
            e.time->setMinBorderDist(start, end);
            e.time->setBorderDist(start, end);
            plots[i]->updateLayout();
            changed = true;
        }
        if (!changed)
            break;
    }
    _Aligning = false;
}

void TimeAxisAlignment::fitTicks(Pane& pane)
{
    QwtPlot& plot = *pane.plot;
    const QwtScaleWidget* values = plot.axisWidget(QwtPlot::yRight);
    const int length = values->height() - values->startBorderDist() - values->endBorderDist();
    const int labelHeight = QFontMetrics(values->font()).height();
    // An axis that chooses its own steps for its room is told the room; its division is made
    // again for it.
    if (auto* engine = dynamic_cast<ValueScaleEngine*>(plot.axisScaleEngine(QwtPlot::yRight))) {
        // A button of the chart over the axis's top (an indicator chart's close button) hides
        // the labels under it.
        const int top = values->y() + values->startBorderDist();
        int covered = 0;
        for (const QAbstractButton* button :
             plot.findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (!button->isHidden() && button->geometry().intersects(values->geometry()))
                covered = std::max(covered, button->geometry().bottom() + 1 - top);
        if (engine->length() == length && engine->labelHeight() == labelHeight && engine->coveredTop() == covered)
            return;
        engine->setRoom(length, labelHeight, covered);
        // The division is made again at the next replot only when a setting of the axis changed;
        // a change and back leaves the settings, the bounds the chart last set among them.
        const int major = plot.axisMaxMajor(QwtPlot::yRight);
        plot.setAxisMaxMajor(QwtPlot::yRight, major + 1);
        plot.setAxisMaxMajor(QwtPlot::yRight, major);
        QMetaObject::invokeMethod(&plot, "replot", Qt::QueuedConnection);
        return;
    }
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
