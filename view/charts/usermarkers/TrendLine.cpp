#include "view/charts/usermarkers/TrendLine.h"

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

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

// The maps of the latest trend-line hit test, and their number: a line keeps its pixel ends under
// the number of the maps it worked them out on, so that a press asking every line on the chart
// compares the maps once against this copy instead of against each line's own. Every new set of
// maps gets a new number, so a number names one set only. Drawings live on the GUI thread.
struct SeenMaps
{
    double x[4] = {};
    double y[4] = {};
    std::uint64_t number = 0;
};

// Intervals compared as values, so that a map equal to the one seen keeps its number; all eight
// are compared without stopping early, which costs less than the branches would.
std::uint64_t mapsNumber(const QwtScaleMap& xMap, const QwtScaleMap& yMap)
{
    static SeenMaps seen;
    const bool same = (seen.number != 0) & (xMap.s1() == seen.x[0]) & (xMap.s2() == seen.x[1])
                      & (xMap.p1() == seen.x[2]) & (xMap.p2() == seen.x[3]) & (yMap.s1() == seen.y[0])
                      & (yMap.s2() == seen.y[1]) & (yMap.p1() == seen.y[2]) & (yMap.p2() == seen.y[3]);
    if (!same) {
        seen = {{xMap.s1(), xMap.s2(), xMap.p1(), xMap.p2()},
                {yMap.s1(), yMap.s2(), yMap.p1(), yMap.p2()},
                seen.number + 1};
    }
    return seen.number;
}

// Kept in one cache line: a press reads it for every trend line on the chart.
struct alignas(64) TrendLine::Flags
{
    // The ends in whole canvas pixels, prolonged as drawn, with what they were worked out from:
    // the number of the maps (0: none) and the prolongations. The ends only change when the view
    // or the line does; a move of a point clears them.
    struct PixelEnds
    {
        std::uint64_t maps = 0;
        QPointF a, b;
        bool left = false;
        bool right = false;
        bool exact = false; // both ends within ExactPixelRange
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
    QPen pen = builtInLinePen();
    _Flags->antialiasing = antialiasingOption();
    if (readParameter("pen", pen) && readParameter("antialiasing", _Flags->antialiasing)
        && readParameter("infinity_left", _Flags->infinityLeft))
        readParameter("infinity_right", _Flags->infinityRight);
    QwtPlotCurve::setPen(pen);
    setStyle(QwtPlotCurve::Lines);
    setRenderHint(RenderAntialiased, _Flags->antialiasing);
    setZ(29);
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

void TrendLine::updatePixelEnds(const QwtScaleMap& xMap, const QwtScaleMap& yMap, std::uint64_t maps) const
{
    Flags::PixelEnds& ends = _Flags->pixels;
    const Ends points = curvePoints(*this);
    QPoint p0(pixel(xMap, points.p[0].x()), pixel(yMap, points.p[0].y()));
    QPoint p2(pixel(xMap, points.p[2].x()), pixel(yMap, points.p[2].y()));
    if (_Flags->infinityRight)
        p2 = prolonged(p0, p2);
    if (_Flags->infinityLeft)
        p0 = prolonged(p2, p0);
    ends.a = p0;
    ends.b = p2;
    ends.exact = inExactRange(ends.a) && inExactRange(ends.b);
    ends.left = _Flags->infinityLeft;
    ends.right = _Flags->infinityRight;
    ends.maps = maps;
}

bool TrendLine::hitTestInMaps(const QPoint& canvas, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    if (!plot())
        return false;
    const Flags::PixelEnds& ends = _Flags->pixels;
    // A scale with a transformation (the logarithmic price axis) is not known by its intervals
    // alone: its ends are worked out every time.
    const bool plain = !xMap.transformation() && !yMap.transformation();
    const std::uint64_t maps = plain ? mapsNumber(xMap, yMap) : 0;
    if (maps == 0 || ends.maps != maps || ends.left != _Flags->infinityLeft || ends.right != _Flags->infinityRight)
        updatePixelEnds(xMap, yMap, maps);
    const int tolerance = getTolerance();
    if (ends.exact && inExactRange(canvas) && clearlyOffTheLine(canvas, ends.a, ends.b, tolerance))
        return false;
    return tolerance >= segmentDistance(canvas, ends.a, ends.b);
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
