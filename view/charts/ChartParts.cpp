#include "view/charts/ChartParts.h"

#include "view/charts/PlotPicker.h"

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace Dazorez {
namespace Charts {

void setUpCanvas(QwtPlot* plot)
{
    auto* canvas = qobject_cast<QwtPlotCanvas*>(plot->canvas());
    canvas->setLineWidth(0);
    canvas->setMouseTracking(true);
    plot->setAttribute(Qt::WA_MouseTracking);
    const QPixmap cursorImage("data/images/cursors/cursor.png");
    if (!cursorImage.isNull())
        canvas->setCursor(QCursor(cursorImage, cursorImage.width() / 2, cursorImage.height() / 2));
    plot->setCanvasBackground(QColor(255, 255, 255));
    plot->setAutoReplot(false);
}

QwtPlotMarker* makeCursorMarker(QwtPlot* plot)
{
    auto* marker = new QwtPlotMarker;
    marker->setValue(OffScreen, OffScreen);
    marker->setLineStyle(QwtPlotMarker::VLine);
    marker->setLinePen(QPen(Qt::gray));
    marker->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    marker->setZ(CursorZ);
    marker->attach(plot);
    return marker;
}

QwtPlotMarker* makeLabelMarker(QwtPlot* plot)
{
    auto* marker = new QwtPlotMarker;
    marker->setLineStyle(QwtPlotMarker::NoLine);
    marker->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    marker->setLabelAlignment(Qt::AlignRight | Qt::AlignBottom);
    marker->setZ(CursorZ);
    marker->attach(plot);
    return marker;
}

void CanvasLabel::draw(QPainter* painter, const QwtScaleMap&, const QwtScaleMap&, const QRectF& canvasRect) const
{
    const QwtText& text = label();
    if (text.isEmpty()) {
        _Drawn = QRect();
        return;
    }
    const QPointF at = canvasRect.topLeft() + QPointF(_Pixel);
    drawLabel(painter, canvasRect, at);
    // As the marker puts a text aligned right and bottom: its spacing right of and below the point.
    const QSizeF size = text.textSize(painter->font());
    _Drawn = QRectF(at + QPointF(spacing(), spacing()), size).toAlignedRect();
}

CanvasLabel* makeCanvasLabel(QwtPlot* plot)
{
    auto* label = new CanvasLabel;
    label->setLineStyle(QwtPlotMarker::NoLine);
    label->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    label->setLabelAlignment(Qt::AlignRight | Qt::AlignBottom);
    label->setZ(CursorZ);
    label->setPixel(QPoint(3, 0));
    label->attach(plot);
    return label;
}

void layOutLegend(const std::vector<CanvasLabel*>& labels, const QWidget& canvas)
{
    const int left = 3;
    const int gap = 6;
    const QFont font = canvas.font();
    const int rowHeight = QFontMetrics(font).height() + 2;
    const int right = canvas.contentsRect().width();
    int x = left;
    int y = 0;
    for (CanvasLabel* label : labels) {
        if (label->label().isEmpty())
            continue;
        const int width = static_cast<int>(std::ceil(label->label().textSize(font).width())) + label->spacing();
        if (x > left && x + width > right) {
            x = left;
            y += rowHeight;
        }
        label->setPixel(QPoint(x, y));
        x += width + gap;
    }
}

QwtPlotGrid* makeGrid(QwtPlot* plot)
{
    auto* grid = new QwtPlotGrid;
    grid->enableXMin(true);
    grid->setMajorPen(QPen(Qt::lightGray, 0, Qt::DotLine));
    grid->setMinorPen(QPen(Qt::lightGray, 0, Qt::DotLine));
    grid->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    grid->setItemAttribute(QwtPlotItem::AutoScale, false);
    grid->attach(plot);
    return grid;
}

PlotPicker* makePicker(QwtPlot* plot)
{
    auto* picker = new PlotPicker(QwtPlot::xBottom, QwtPlot::yRight, QwtPicker::NoRubberBand, QwtPicker::AlwaysOn,
                                  plot->canvas());
    picker->setStateMachine(new QwtPickerClickPointMachine);
    picker->setTrackerPen(QPen(Qt::black));
    return picker;
}

void followMouseCrossing(QwtPlot* plot, QwtPlotMarker* cursor, const QEvent* e)
{
    if (e->type() == QEvent::Enter) {
        cursor->setLineStyle(QwtPlotMarker::Cross);
        plot->replot();
    } else if (e->type() == QEvent::Leave) {
        // The value read-out on the axis belongs to the mouse: it goes with it.
        cursor->setLineStyle(QwtPlotMarker::VLine);
        cursor->setYValue(OffScreen);
        plot->axisWidget(QwtPlot::yRight)->update();
        plot->replot();
    }
}

ChartAxisBounds chartAxisBounds(double first, double last, int margin)
{
    return {first - 0.5, last + margin + 0.5};
}

TimeDivisions timeDivisions(int range, double visibleWidth, bool belowPrices)
{
    switch (range) {
    case 5: return {5, 1, 1};
    case 10: return {5, 2, 2};
    case 20: return {5, 3, 4};
    case 65: return {6, 2, 10};
    case 130: return {6, 5, 20};
    case 260:
        if (belowPrices)
            return {6, 2, 40};
        break;
    default: break;
    }
    return {belowPrices ? 10 : 8, 1, visibleWidth < 5 ? 1.0 : 0.0};
}

} // namespace Charts
} // namespace Dazorez
