#include "view/charts/usermarkers/FibonacciMarker.h"

#include "view/charts/ChartPixels.h"
#include "view/charts/usermarkers/UserMarker_p.h"

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

FibonacciMarker::FibonacciMarker(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : TrendLine(std::move(data), std::move(parameters))
    , _Style(new FibonacciStyle)
{
    if (readParameter("color", _Style->colour))
        readParameter("line_width", _Style->lineWidth);
    if (antialiasingOption())
        setRenderHint(RenderAntialiased, false);
}

FibonacciMarker::~FibonacciMarker() = default;

void FibonacciMarker::copyFibonacciTo(FibonacciMarker& copy) const
{
    copyLineTo(copy);
    *copy._Style = *_Style;
}

std::string FibonacciMarker::getParamValue(int index) const
{
    if (index == 0)
        return QString("%1").arg(_Style->lineWidth).toStdString();
    if (index == 1)
        return colourText(_Style->colour).toStdString();
    return std::string();
}

std::string FibonacciMarker::getParamName(int index) const
{
    // The width and colour of the pen parameters.
    return index == 0 || index == 1 ? penParamName(index) : std::string();
}

void FibonacciMarker::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    if (name == "line_width")
        _Style->lineWidth = intOf(value);
    else if (name == "color")
        _Style->colour = colourOf(value);
}

void FibonacciMarker::setLineWidth(int width)
{
    writeParameter("line_width", width);
    _Style->lineWidth = width;
    replotAttached();
}

void FibonacciMarker::setColor(const QColor& colour)
{
    writeParameter("color", colour);
    _Style->colour = colour;
    replotAttached();
}

QPen FibonacciMarker::levelPen(Qt::PenStyle lineStyle) const
{
    QPen pen;
    pen.setColor(_Style->colour);
    pen.setWidth(_Style->lineWidth);
    pen.setStyle(lineStyle);
    return scaledPen(pen);
}

} // namespace Charts
} // namespace Dazorez
