#pragma once

#include "view/charts/usermarkers/TrendLine.h"

#include <QColor>
#include <QPen>

#include <memory>

namespace Dazorez {
namespace Charts {

// The colour and width of the Fibonacci markers' levels.
struct FibonacciStyle
{
    QColor colour = QColor(160, 0, 160, 255);
    int lineWidth = 1;
};

// What the two Fibonacci tools share: a trend line whose levels are drawn in one colour and width
// of their own, stored as the parameters "line_width" and "color".
class FibonacciMarker : public TrendLine
{
public:
    FibonacciMarker(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~FibonacciMarker() override;

    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;

    void setLineWidth(int width);
    void setColor(const QColor& colour);
    QColor getColor() const { return _Style->colour; }
    int getLineWidth() const { return _Style->lineWidth; }

protected:
    // The copy's line and level look.
    void copyFibonacciTo(FibonacciMarker& copy) const;
    // The levels' pen, scaled as the chart's pens are.
    QPen levelPen(Qt::PenStyle lineStyle = Qt::SolidLine) const;

private:
    std::unique_ptr<FibonacciStyle> _Style;
};

} // namespace Charts
} // namespace Dazorez
