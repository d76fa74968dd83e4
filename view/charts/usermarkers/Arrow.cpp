#include "view/charts/usermarkers/Arrow.h"

#include "view/charts/ChartPixels.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

struct Arrow::State
{
    int direction = 0;
    int colourIndex = 0;
    QColor colour;
    QImage image;
    double x = 0;
    double y = 0;
};

Arrow::Arrow(std::shared_ptr<QuotationData> data)
    : UserMarker(std::move(data), nullptr)
    , QwtPlotItem(QwtText(QString()))
    , _State(new State)
{
    setZ(28);
}

Arrow::~Arrow() = default;

UserMarker* Arrow::clone() const
{
    auto* copy = new Arrow(_Data);
    copyBaseTo(*copy);
    copy->setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy->setAxes(xAxis(), yAxis());
    copy->_State->x = _State->x;
    copy->_State->y = _State->y;
    copy->selectCtrlPoint(getActiveCtrlPoint());
    copy->_State->direction = _State->direction;
    copy->_State->colourIndex = _State->colourIndex;
    copy->_State->colour = _State->colour;
    copy->_State->image = _State->image;
    return copy;
}

void Arrow::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    _State->x = point.x();
    _State->y = cents(point.y());
}

QPointF Arrow::getCtrlPoint(int) const
{
    return QPointF(_State->x, _State->y);
}

void Arrow::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    if (point.x() >= 0 && point.x() < barBound())
        _State->x = point.x();
    _State->y = cents(point.y());
}

bool Arrow::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const QPoint at = canvasPixel(getCtrlPoint(0));
    const int t = getTolerance();
    return canvas.x() >= at.x() - t && canvas.x() <= at.x() + 15 && canvas.y() >= at.y() - t
           && canvas.y() <= at.y() + 19;
}

void Arrow::pickCtrlPoint(const QPoint& canvas)
{
    const QPoint at = canvasPixel(getCtrlPoint(0));
    const bool near = hitTest(canvas) || distance(canvas, QPointF(at.x() - 6, at.y())) < getTolerance();
    setActiveCtrlPoint(near ? 0 : -1);
}

namespace {
const char* const ArrowParamNames[] = {"direction", "color"};
}

std::string Arrow::getParamValue(int index) const
{
    if (index == 0)
        return QString("%1").arg(_State->direction).toStdString();
    if (index == 1)
        return QString("%1").arg(_State->colourIndex).toStdString();
    return std::string();
}

std::string Arrow::getParamName(int index) const
{
    return paramName(ArrowParamNames, 2, index);
}

void Arrow::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    if (name == "direction")
        setDirection(intOf(value));
    else if (name == "color")
        setColor(intOf(value));
}

namespace {
QImage turned(const QImage& image)
{
    return image.transformed(QTransform().rotate(180, Qt::ZAxis), Qt::FastTransformation);
}
} // namespace

void Arrow::setDirection(int direction)
{
    _State->direction = direction;
    if (direction == 1)
        _State->image = turned(_State->image);
    replotAttached();
}

void Arrow::setColor(int colour)
{
    _State->colourIndex = colour;
    if (colour == 0) {
        _State->colour = QColor(0, 160, 0);
        _State->image = QImage("data/images/green_arrow.png");
    } else if (colour == 1) {
        _State->colour = QColor(255, 0, 0);
        _State->image = QImage("data/images/red_arrow.png");
    }
    if (_State->direction == 1)
        _State->image = turned(_State->image);
    replotAttached();
}

int Arrow::getDirection() const
{
    return _State->direction;
}

int Arrow::getColorIndex() const
{
    return _State->colourIndex;
}

QImage Arrow::getImage() const
{
    return _State->image;
}

QRectF Arrow::boundingRect() const
{
    return QRectF(_State->x, _State->y, 0, 0);
}

void Arrow::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    const QPoint corner(pixel(xMap, _State->x) - 6, pixel(yMap, _State->y));
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (!_State->image.isNull())
        painter->drawImage(corner, _State->image);
    if (isSelected())
        drawHandle(painter, _State->colour, corner);
}

} // namespace Charts
} // namespace Dazorez
