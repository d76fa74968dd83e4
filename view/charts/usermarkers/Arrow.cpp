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
};

Arrow::Arrow(std::shared_ptr<QuotationData> data)
    : OnePointMarker(std::move(data), nullptr)
    , _State(new State)
{
}

Arrow::~Arrow() = default;

UserMarker* Arrow::clone() const
{
    auto* copy = new Arrow(_Data);
    copyPointTo(*copy);
    *copy->_State = *_State;
    return copy;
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
    return QRectF(getCtrlPoint(0), QSizeF(0, 0));
}

void Arrow::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    const QPointF point = getCtrlPoint(0);
    const QPoint corner(pixel(xMap, point.x()) - 6, pixel(yMap, point.y()));
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (!_State->image.isNull())
        painter->drawImage(corner, _State->image);
    if (isSelected())
        drawHandle(painter, _State->colour, corner);
}

} // namespace Charts
} // namespace Dazorez
