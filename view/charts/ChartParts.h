#pragma once

#include <qwt_plot_marker.h>

#include <QPoint>
#include <QRect>

#include <vector>

class QwtPlot;
class QwtPlotGrid;
class QEvent;
class QWidget;

namespace Dazorez {
namespace Charts {

class PlotPicker;

// What the price, volume and indicator charts set up alike.

// Where a marker waits while there is no cursor.
constexpr double OffScreen = 2147483647.0;

// The z of the charts' items, from the lowest: the grid (10, the plotting library's own), the
// series with their overlays and marks (20), the take-profit and stop-loss lines, the user's
// drawings with their labels (rectangles, then pictures and notes, then lines and rulers), and last
// the cursor with its read-outs, so that nothing drawn hides them.
constexpr double OrderLineZ = 25;
constexpr double AreaDrawingZ = 27;
constexpr double PointDrawingZ = 28;
constexpr double LineDrawingZ = 29;
constexpr double CursorZ = 40;

// Canvas without frame, white, with the charts' own cursor image; mouse tracking on; no
// automatic replot.
void setUpCanvas(QwtPlot* plot);
// The grey vertical line of the cursor, off screen, above the other items, attached.
QwtPlotMarker* makeCursorMarker(QwtPlot* plot);
// A marker without line that carries a text right of and below its point, above the other items
// as the cursor's read-outs are, attached.
QwtPlotMarker* makeLabelMarker(QwtPlot* plot);
// A read-out text at a fixed place of the canvas, given in pixels from its top left corner, drawn
// right of and below that point whatever the scales: it stays there while the chart is resized,
// shown after being laid out hidden, rescaled or drawn into a picture of another size.
class CanvasLabel : public QwtPlotMarker
{
public:
    void setPixel(const QPoint& pixel) { _Pixel = pixel; }
    QPoint pixel() const { return _Pixel; }
    // Where the text stood when last drawn, in the pixels of the canvas drawn on; empty while
    // nothing was drawn.
    QRect drawnRect() const { return _Drawn; }
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    QPoint _Pixel;
    mutable QRect _Drawn;
};
// A canvas label at the canvas's top left, above the other items as the cursor's read-outs are,
// attached.
CanvasLabel* makeCanvasLabel(QwtPlot* plot);
// Lays out a legend's labels along the top of the canvas in their order, the empty ones left out,
// each at least gap pixels after the one before; a label that would run past the canvas's right
// edge starts a row of its own under the others.
void layOutLegend(const std::vector<CanvasLabel*>& labels, const QWidget& canvas);

// Dotted light grey lines at the major ticks and the minor time ticks, attached.
QwtPlotGrid* makeGrid(QwtPlot* plot);
// The canvas picker on the bottom and right axes: points, no rubber band, tracker always on.
PlotPicker* makePicker(QwtPlot* plot);

// The cursor is a cross while the mouse is over the chart and a vertical line while it is over
// another one, without its value read-out on the axis; the chart replots on each change. Returns nothing: the plot's own handling
// follows in every case.
void followMouseCrossing(QwtPlot* plot, QwtPlotMarker* cursor, const QEvent* e);

// The time axis of a chart page's panes for the bars first … last shown and a right margin of
// that many bars: half a bar more at each end, so that the candles, bars and volumes of the first
// and the newest bar are drawn whole, and every pane of the page on the same bounds.
struct ChartAxisBounds
{
    double first;
    double last;
};
ChartAxisBounds chartAxisBounds(double first, double last, int margin);

// Time-axis divisions for a range setting. The price chart has no row for 260 bars and allows
// 8 major ticks otherwise, the charts below it 10.
struct TimeDivisions
{
    int major;
    int minor;
    double step;
};
TimeDivisions timeDivisions(int range, double visibleWidth, bool belowPrices);

} // namespace Charts
} // namespace Dazorez
