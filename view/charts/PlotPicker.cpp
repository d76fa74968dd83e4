#include "view/charts/PlotPicker.h"

#include "model/QuotationData.h"

#include <qwt_picker_machine.h>
#include <qwt_text.h>

namespace Dazorez {
namespace Charts {

PlotPicker::PlotPicker(int xAxis, int yAxis, RubberBand rubberBand, DisplayMode trackerMode, QWidget* canvas)
    : QwtPlotPicker(xAxis, yAxis, rubberBand, trackerMode, canvas)
{
    setStateMachine(new QwtPickerClickPointMachine);
}

PlotPicker::~PlotPicker() = default;

void PlotPicker::setQuotationData(std::shared_ptr<QuotationData> data)
{
    _Data = std::move(data);
}

QwtText PlotPicker::trackerTextF(const QPointF&) const
{
    return QwtText();
}

} // namespace Charts
} // namespace Dazorez
