#pragma once

#include <qwt_scale_draw.h>

#include <QRect>

#include <vector>

class QwtPlotMarker;

namespace Dazorez {
namespace Charts {

// The value axis: numbers with a fixed count of decimals, or percentages of a base value, and
// the cursor's value boxed on the axis.
class PriceScaleDraw : public QwtScaleDraw
{
public:
    explicit PriceScaleDraw(int precision = 2);
    ~PriceScaleDraw() override;

    void draw(QPainter* painter, const QPalette& palette) const override;
    // Empty for the cursor's parking value 2147483647, and for a percentage of a base of 0.
    QwtText label(double value) const override;
    void drawLabel(QPainter* painter, double value) const override;

    void setPrecision(int precision) { _Precision = precision; }
    int precision() const { return _Precision; }
    // A changed base redraws the percentage labels.
    void setBaseValue(double base);
    double baseValue() const { return _BaseValue; }
    void setPercentageMode(bool on) { _PercentageMode = on; }
    bool percentageMode() const { return _PercentageMode; }
    // The chart's cursor marker; its y value is a value of this axis.
    void setMarker(QwtPlotMarker* marker) { _Marker = marker; }
    // The rectangles of the labels drawn in the last picture of the axis, in its coordinates.
    const std::vector<QRect>& drawnLabels() const { return _DrawnLabels; }

private:
    int _Precision;
    double _BaseValue = 1.0;
    bool _PercentageMode = false;
    QwtPlotMarker* _Marker = nullptr;
    // The labels of the axis drawn so far in this picture.
    mutable std::vector<QRect> _DrawnLabels;
    // What no label may cover in this picture: the buttons that the chart carries over the axis.
    mutable std::vector<QRect> _KeptClear;
};

} // namespace Charts
} // namespace Dazorez
