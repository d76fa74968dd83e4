#include "view/charts/usermarkers/Ruler.h"

#include "view/charts/ChartParts.h"
#include "view/charts/ChartPixels.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

Ruler::Ruler(std::shared_ptr<QuotationData> data)
    : UserMarker(std::move(data), nullptr)
{
    setStyle(QwtPlotCurve::Lines);
    if (antialiasingOption())
        setRenderHint(RenderAntialiased, true);
    setZ(LineDrawingZ);
}

UserMarker* Ruler::clone() const
{
    auto* copy = new Ruler(_Data);
    copyBaseTo(*copy);
    copyCurve(*this, *copy);
    copy->selectCtrlPoint(getActiveCtrlPoint());
    copy->_Unplaced = false;
    return copy;
}

bool Ruler::isValid() const
{
    return endsValid(curvePoints(*this));
}

void Ruler::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    Ends ends = curvePoints(*this);
    placeEnd(ends, _Unplaced, index, point, pixelsOf(*this));
    setCurvePoints(*this, ends);
}

QPointF Ruler::getCtrlPoint(int index) const
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    return static_cast<int>(dataSize()) > index ? sample(static_cast<size_t>(index)) : QPointF();
}

void Ruler::moveActiveCtrlPoint(const QPointF& point)
{
    Ends ends = curvePoints(*this);
    moveEnds(ends, _Unplaced, _SnapToBars, getActiveCtrlPoint(), point, pixelsOf(*this), barBound());
    setCurvePoints(*this, ends);
}

bool Ruler::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const Ends ends = curvePoints(*this);
    const Pixels px = pixelsOf(*this);
    return segmentDistance(canvas, px.at(ends.p[0]), px.at(ends.p[2])) <= getTolerance();
}

void Ruler::pickCtrlPoint(const QPoint& canvas)
{
    pickEnds(*this, curvePoints(*this), pixelsOf(*this), canvas);
}

void Ruler::selectCtrlPoint(int index)
{
    Q_ASSERT(index >= 0 && index < 3);
    setActiveCtrlPoint(index);
    setSelected(true);
}

void Ruler::setSelected(bool selected)
{
    UserMarker::setSelected(selected);
    setHandleSymbol(*this, selected);
}

std::string Ruler::getParamValue(int index) const
{
    return index == 0 || index == 1 ? penParamValue(pen(), index) : std::string();
}

std::string Ruler::getParamName(int index) const
{
    // The width and colour of the pen parameters.
    return index == 0 || index == 1 ? penParamName(index) : std::string();
}

void Ruler::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    QPen copy = pen();
    if (name == "line_width" || name == "color")
        applyPenParam(copy, name, value);
    setPen(copy);
}

void Ruler::setPen(const QPen& pen)
{
    QwtPlotCurve::setPen(pen);
    setSelected(isSelected());
    replotAttached();
}

QString Ruler::firstLabel() const
{
    return QString("%L1").arg(getCtrlPoint(0).y(), 0, 'f', 2);
}

QString Ruler::secondLabel() const
{
    const double p0 = getCtrlPoint(0).y();
    const double p2 = getCtrlPoint(2).y();
    // A change from a price of 0 has no percentage.
    if (p0 == 0)
        return QString("%L1 %L2 (-)").arg(p2, 0, 'f', 2).arg(p2 - p0, 0, 'f', 2);
    return QString("%L1 %L2 (%3%)").arg(p2, 0, 'f', 2).arg(p2 - p0, 0, 'f', 2).arg((p2 / p0 - 1) * 100, 0, 'f', 2);
}

namespace {

// The label's box starts 3 pixels left of its point and hangs above or below it. Near an edge of
// the canvas (a ruler drawn to the newest bar, or to a price at the top) the box moves into the
// canvas, so that it and its text stay whole: to the other side of its point where the canvas
// has room there, otherwise along the edge; a canvas too small for it keeps its left and top
// edges in view.
void drawRulerLabel(QPainter* painter, const QPen& curvePen, const QFont& font, int symbolHeight, const QPoint& at,
                    bool above, const QString& text, const QRectF& canvasRect)
{
    QPen pen = curvePen;
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->setBrush(QBrush(Qt::white));
    painter->setFont(font);
    const QSize size = textSizeIn(font, text);
    const int s = symbolHeight;
    const auto baselineOn = [&](bool up) {
        if (up)
            return s > 0 ? at.y() - 7 - (s / 2 - 2) : at.y() - 7;
        return s > 0 ? at.y() + size.height() + 2 + (s + 1) / 2 : at.y() + size.height() + 2;
    };
    // The pixels the outline may run through: half the pen's width (a pixel at least, for a thin
    // or smoothed one) inside the canvas's.
    const int reach = std::max(1, static_cast<int>(std::ceil(pen.widthF() / 2)));
    const QRect room = canvasRect.toAlignedRect().adjusted(reach, reach, -reach, -reach);
    const auto fits = [&](int baseline) {
        return baseline - size.height() - 1 >= room.top() && baseline + 5 <= room.bottom();
    };
    int baseline = baselineOn(above);
    if (!fits(baseline) && fits(baselineOn(!above)))
        baseline = baselineOn(!above);
    baseline = std::max(std::min(baseline, room.bottom() - 5), room.top() + size.height() + 1);
    const int x = std::max(std::min(at.x(), room.right() - size.width() - 3), room.left() + 3);
    QwtPainter::drawRect(painter, x - 3, baseline - size.height() - 1, size.width() + 6, size.height() + 6);
    QwtPainter::drawText(painter, QPointF(x, baseline), text);
}

} // namespace

void Ruler::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect) const
{
    QwtPlotCurve::draw(painter, xMap, yMap, canvasRect);
    if (dataSize() < 3)
        return;
    const double p0 = sample(0).y();
    const double p2 = sample(2).y();
    const QPoint at0(pixel(xMap, sample(0).x()), pixel(yMap, p0));
    const QPoint at2(pixel(xMap, sample(2).x()), pixel(yMap, p2));
    const QFont font = plot() ? plot()->font() : painter->font();
    const int s = symbol() && symbol()->style() != QwtSymbol::NoSymbol ? symbol()->size().height() : 0;
    drawRulerLabel(painter, pen(), font, s, at0, p2 < p0, firstLabel(), canvasRect);
    drawRulerLabel(painter, pen(), font, s, at2, p0 <= p2, secondLabel(), canvasRect);
}

} // namespace Charts
} // namespace Dazorez
