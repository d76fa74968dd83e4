#include "view/charts/usermarkers/Rectangle.h"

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

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

struct Rectangle::State
{
    Ends points;
    QColor colour;
    bool border = true;
};

Rectangle::Rectangle(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
    , QwtPlotItem(QwtText(QString()))
    , _State(new State)
{
    _State->colour.setRgb(0, 0, 255, 38);
    if (readParameter("color", _State->colour))
        readParameter("border", _State->border);
    if (antialiasingOption())
        setRenderHint(RenderAntialiased, true);
    setZ(AreaDrawingZ);
}

Rectangle::~Rectangle() = default;

UserMarker* Rectangle::clone() const
{
    auto* copy = new Rectangle(_Data, _Parameters);
    copyBaseTo(*copy);
    copy->setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy->setAxes(xAxis(), yAxis());
    copy->selectCtrlPoint(getActiveCtrlPoint());
    copy->_State->colour = _State->colour;
    copy->_State->border = _State->border;
    copy->_State->points = _State->points;
    copy->_Unplaced = false;
    return copy;
}

bool Rectangle::isValid() const
{
    return _State->points.p[0] != _State->points.p[2];
}

void Rectangle::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    QPointF* p = _State->points.p;
    if (_Unplaced) {
        p[0] = p[1] = p[2] = onBarAndCents(point);
        _Unplaced = false;
        return;
    }
    if (index == 0 || index == 2) {
        p[index] = onBarAndCents(point);
        return;
    }
    const QPointF middle = pixelMidpoint(pixelsOf(*this), p[0], p[2]);
    p[1] = middle.x() > 0.9 * (p[0].x() + p[2].x()) / 2 ? middle : onBarAndCents(point);
}

QPointF Rectangle::getCtrlPoint(int index) const
{
    return index >= 0 && index < 3 ? _State->points.p[index] : QPointF(0, 0);
}

void Rectangle::moveActiveCtrlPoint(const QPointF& point)
{
    moveEnds(_State->points, _Unplaced, _SnapToBars, getActiveCtrlPoint(), point, pixelsOf(*this), barBound());
}

namespace {

QRect rectangleBox(const QPoint& corner0, const QPoint& corner2)
{
    const QPoint far(corner2.x() - 1, corner2.y() - 1);
    return QRect(QPoint(std::min(corner0.x(), far.x()), std::min(corner0.y(), far.y())),
                 QPoint(std::max(corner0.x(), far.x()), std::max(corner0.y(), far.y())));
}

} // namespace

bool Rectangle::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const Pixels px = pixelsOf(*this);
    return rectangleBox(px.at(_State->points.p[0]), px.at(_State->points.p[2])).contains(canvas);
}

void Rectangle::pickCtrlPoint(const QPoint& canvas)
{
    const Pixels px = pixelsOf(*this);
    int active = -1;
    for (int i = 0; i < 3 && active < 0; ++i)
        if (distance(canvas, px.at(_State->points.p[i])) < getTolerance())
            active = i;
    setActiveCtrlPoint(active);
}

void Rectangle::selectCtrlPoint(int index)
{
    Q_ASSERT(index >= 0 && index < 3);
    setActiveCtrlPoint(index);
    setSelected(true);
}

namespace {
const char* const RectangleParamNames[] = {"color", "border"};
}

std::string Rectangle::getParamValue(int index) const
{
    if (index == 0)
        return colourText(_State->colour).toStdString();
    if (index == 1)
        return flagText(_State->border).toStdString();
    return std::string();
}

std::string Rectangle::getParamName(int index) const
{
    return paramName(RectangleParamNames, 2, index);
}

void Rectangle::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    if (name == "color")
        _State->colour = colourOf(value);
    else if (name == "border")
        _State->border = value == "1";
}

QColor Rectangle::getColor() const
{
    return _State->colour;
}

bool Rectangle::hasBorder() const
{
    return _State->border;
}

void Rectangle::setColor(const QColor& colour)
{
    writeParameter("color", colour);
    _State->colour = colour;
    replotAttached();
}

void Rectangle::setBorder(bool on)
{
    writeParameter("border", on);
    _State->border = on;
    replotAttached();
}

QRectF Rectangle::boundingRect() const
{
    const QPointF* p = _State->points.p;
    return QRectF(p[0].x(), p[0].y(), p[2].x() - p[0].x(), p[2].y() - p[0].y());
}

void Rectangle::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    const QPointF* p = _State->points.p;
    const QPoint corner0(pixel(xMap, p[0].x()), pixel(yMap, p[0].y()));
    const QPoint corner2(pixel(xMap, p[2].x()), pixel(yMap, p[2].y()));
    if (!_State->border)
        painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(_State->colour, Qt::SolidPattern));
    const QRect box = rectangleBox(corner0, corner2);
    painter->drawRects(&box, 1);
    if (!isSelected())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->resetTransform();
    QColor opaque = _State->colour;
    opaque.setAlpha(255);
    for (int i = 0; i < 3; ++i)
        drawHandle(painter, opaque, QPointF(pixel(xMap, p[i].x()), pixel(yMap, p[i].y())));
}

} // namespace Charts
} // namespace Dazorez
