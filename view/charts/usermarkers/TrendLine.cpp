#include "view/charts/usermarkers/TrendLine.h"

#include "view/charts/ChartParts.h"
#include "view/charts/ChartPixels.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

// Kept in one cache line: a press reads it for every trend line on the chart.
struct alignas(64) TrendLine::Flags
{
    // The ends in whole canvas pixels, prolonged as drawn, with what they were worked out from:
    // the number of the maps (0: none), the prolongations and the tolerance. The ends only change
    // when the view or the line does; a move of a point clears them.
    struct PixelEnds
    {
        std::uint64_t maps = 0;
        QPointF a; // the first end
        QPointF ab; // from the first end to the second, exact in whole pixels
        // The squared reach of the tolerance times the squared length, with the margin that leaves
        // every point near the tolerance's edge to segmentDistance; infinite unless both ends lie
        // within ExactPixelRange, so that no point is then ruled out by it.
        double reach = 0;
        int tolerance = 0;
        bool left = false;
        bool right = false;
    };
    PixelEnds pixels;

    bool antialiasing = true;
    bool infinityLeft = false;
    bool infinityRight = false;
};

TrendLine::TrendLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
    , _Flags(new Flags)
{
    static_assert(sizeof(Flags) == 64, "a press reads one cache line of each trend line's flags");
    QPen pen = builtInLinePen();
    _Flags->antialiasing = antialiasingOption();
    if (readParameter("pen", pen) && readParameter("antialiasing", _Flags->antialiasing)
        && readParameter("infinity_left", _Flags->infinityLeft))
        readParameter("infinity_right", _Flags->infinityRight);
    QwtPlotCurve::setPen(pen);
    setStyle(QwtPlotCurve::Lines);
    setRenderHint(RenderAntialiased, _Flags->antialiasing);
    setZ(LineDrawingZ);
}

TrendLine::~TrendLine() = default;

void TrendLine::copyLineTo(TrendLine& copy) const
{
    copyBaseTo(copy);
    copy.setAntialiasing(isAntialiasing());
    copy.setInfinityLeft(isInfinityLeft());
    copy.setInfinityRight(isInfinityRight());
    copyCurve(*this, copy);
    copy.selectCtrlPoint(getActiveCtrlPoint());
    copy._Unplaced = false;
}

UserMarker* TrendLine::clone() const
{
    auto* copy = new TrendLine(_Data, _Parameters);
    copyLineTo(*copy);
    return copy;
}

bool TrendLine::isValid() const
{
    return endsValid(curvePoints(*this));
}

void TrendLine::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    Ends ends = curvePoints(*this);
    placeEnd(ends, _Unplaced, index, point, pixelsOf(*this));
    setCurvePoints(*this, ends);
    _Flags->pixels.maps = 0;
}

QPointF TrendLine::getCtrlPoint(int index) const
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    return static_cast<int>(dataSize()) > index ? sample(static_cast<size_t>(index)) : QPointF();
}

void TrendLine::moveActiveCtrlPoint(const QPointF& point)
{
    Ends ends = curvePoints(*this);
    moveEnds(ends, _Unplaced, _SnapToBars, getActiveCtrlPoint(), point, pixelsOf(*this), barBound());
    setCurvePoints(*this, ends);
    _Flags->pixels.maps = 0;
}

bool TrendLine::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const Pixels px = pixelsOf(*this);
    return hitTestInMaps(canvas, px.x, px.y);
}

void TrendLine::updatePixelEnds(const CanvasMaps& maps) const
{
    Flags::PixelEnds& ends = _Flags->pixels;
    const Ends points = curvePoints(*this);
    QPoint p0(pixel(maps.x, points.p[0].x()), pixel(maps.y, points.p[0].y()));
    QPoint p2(pixel(maps.x, points.p[2].x()), pixel(maps.y, points.p[2].y()));
    if (_Flags->infinityRight)
        p2 = prolonged(p0, p2);
    if (_Flags->infinityLeft)
        p0 = prolonged(p2, p0);
    const int tolerance = getTolerance();
    ends.a = p0;
    ends.ab = QPointF(p2) - QPointF(p0);
    ends.reach =
        inExactRange(p0) && inExactRange(p2) ? lineReach(ends.ab, tolerance) : std::numeric_limits<double>::infinity();
    ends.tolerance = tolerance;
    ends.left = _Flags->infinityLeft;
    ends.right = _Flags->infinityRight;
    ends.maps = maps.number;
}

// A press on a chart with many lines runs this for each of them, and for a line it misses by far
// it makes no call: the ends kept for the maps are checked and the point is ruled out as clearly off
// the whole line. Only the few lines near the point go on to the plot and to segmentDistance.
bool TrendLine::hitTestInMaps(const QPoint& canvas, const CanvasMaps& maps) const
{
    const Flags::PixelEnds& ends = _Flags->pixels;
    const int tolerance = getTolerance();
    if (maps.number == 0 || ends.maps != maps.number || ends.tolerance != tolerance || ends.left != _Flags->infinityLeft
        || ends.right != _Flags->infinityRight)
        updatePixelEnds(maps);
    const QPointF c(canvas);
    if (inExactRange(c) && offTheLine(c, ends.a, ends.ab, ends.reach))
        return false;
    // A line off every plot is hit nowhere; asked only here, since a point ruled out above is a
    // miss either way.
    return plot() && tolerance >= segmentDistance(c, ends.a, ends.a + ends.ab);
}

void TrendLine::pickCtrlPoint(const QPoint& canvas)
{
    pickEnds(*this, curvePoints(*this), pixelsOf(*this), canvas);
}

void TrendLine::selectCtrlPoint(int index)
{
    Q_ASSERT(index >= 0 && index < 3);
    setActiveCtrlPoint(index);
    setSelected(true);
}

void TrendLine::setSelected(bool selected)
{
    UserMarker::setSelected(selected);
    setHandleSymbol(*this, selected);
}

namespace {
const char* const TrendParamNames[] = {"line_width", "color", "style", "antialiasing", "infinity_right",
                                       "infinity_left"};
}

std::string TrendLine::getParamValue(int index) const
{
    switch (index) {
    case 3: return flagText(isAntialiasing()).toStdString();
    case 4: return flagText(isInfinityRight()).toStdString();
    case 5: return flagText(isInfinityLeft()).toStdString();
    default: return penParamValue(pen(), index);
    }
}

std::string TrendLine::getParamName(int index) const
{
    return paramName(TrendParamNames, 6, index);
}

void TrendLine::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    QPen copy = pen();
    if (!applyPenParam(copy, name, value)) {
        if (name == "antialiasing")
            setAntialiasing(intOf(value) != 0);
        else if (name == "infinity_right")
            setInfinityRight(intOf(value) != 0);
        else if (name == "infinity_left")
            setInfinityLeft(intOf(value) != 0);
    }
    setPen(copy);
}

void TrendLine::setPen(const QPen& pen)
{
    writeParameter("pen", pen);
    QwtPlotCurve::setPen(pen);
    setSelected(isSelected());
    replotAttached();
}

void TrendLine::setInfinityLeft(bool on)
{
    writeParameter("infinity_left", on);
    _Flags->infinityLeft = on;
    replotAttached();
}

void TrendLine::setInfinityRight(bool on)
{
    writeParameter("infinity_right", on);
    _Flags->infinityRight = on;
    replotAttached();
}

void TrendLine::setAntialiasing(bool on)
{
    writeParameter("antialiasing", on);
    _Flags->antialiasing = on;
    setRenderHint(RenderAntialiased, on);
    replotAttached();
}

bool TrendLine::isAntialiasing() const
{
    return _Flags->antialiasing;
}

bool TrendLine::isInfinityLeft() const
{
    return _Flags->infinityLeft;
}

bool TrendLine::isInfinityRight() const
{
    return _Flags->infinityRight;
}

void TrendLine::drawLine(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const QRectF& canvasRect) const
{
    if (dataSize() > 2) {
        const QPoint p0(pixel(xMap, sample(0).x()), pixel(yMap, sample(0).y()));
        const QPoint p2(pixel(xMap, sample(2).x()), pixel(yMap, sample(2).y()));
        painter->setPen(pen());
        if (_Flags->infinityRight)
            QwtPainter::drawLine(painter, p2, prolonged(p0, p2));
        if (_Flags->infinityLeft)
            QwtPainter::drawLine(painter, prolonged(p2, p0), p0);
    }
    QwtPlotCurve::draw(painter, xMap, yMap, canvasRect);
}

void TrendLine::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                     const QRectF& canvasRect) const
{
    drawLine(painter, xMap, yMap, canvasRect);
}

} // namespace Charts
} // namespace Dazorez
