#pragma once

#include <qwt_scale_draw.h>

#include <memory>

class QwtPlotMarker;

namespace Dazorez {

class QuotationData;

namespace Charts {

// The time axis: a bar number is labelled with the bar's date, and the cursor's bar is boxed
// on the axis.
class TimeScaleDraw : public QwtScaleDraw
{
public:
    TimeScaleDraw();
    ~TimeScaleDraw() override;

    void draw(QPainter* painter, const QPalette& palette) const override;
    // The date as stored; empty without a series, for a negative value and past the dates.
    QwtText label(double value) const override;
    // The library's border hint, but the same whether labels are shown or not, so that a chart
    // that hides its dates keeps the price chart's borders. The plot does not call this itself;
    // a chart hands the values to its axis widget (QwtScaleWidget::setMinBorderDist).
    void getBorderDistHint(const QFont& font, int& start, int& end) const;

    void setQuotationData(std::shared_ptr<QuotationData> data);
    // The chart's cursor marker; its x value is a bar number.
    void setMarker(QwtPlotMarker* marker);

private:
    std::shared_ptr<QuotationData> _Data;
    QwtPlotMarker* _Marker = nullptr;
};

} // namespace Charts
} // namespace Dazorez
