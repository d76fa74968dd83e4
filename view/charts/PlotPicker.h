#pragma once

#include <qwt_plot_picker.h>

#include <memory>

namespace Dazorez {

class QuotationData;

namespace Charts {

// The picker on each chart's canvas. Its tracker is on but shows nothing: the charts show
// read-outs of their own.
class PlotPicker : public QwtPlotPicker
{
public:
    PlotPicker(int xAxis, int yAxis, RubberBand rubberBand, DisplayMode trackerMode, QWidget* canvas);
    ~PlotPicker() override;

    void setQuotationData(std::shared_ptr<QuotationData> data);

protected:
    QwtText trackerTextF(const QPointF& point) const override;

private:
    std::shared_ptr<QuotationData> _Data;
};

} // namespace Charts
} // namespace Dazorez
