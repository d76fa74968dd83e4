#include "model/indicators/BarPrices.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

BarPrices::BarPrices(const QuotationData& data, int bars)
{
    const DataSourcePtr series[5] = {data.getOpenSeries(), data.getHighSeries(), data.getLowSeries(),
                                     data.getCloseSeries(), data.getVolumeSeries()};
    const float* values[5] = {};
    for (int k = 0; k < 5; ++k) {
        if (!series[k] || series[k]->size() < bars)
            continue;
        _Series[k].reset(new SeriesValues(*series[k]));
        values[k] = _Series[k]->window(0, bars);
    }
    _Open = values[0];
    _High = values[1];
    _Low = values[2];
    _Close = values[3];
    _Volume = values[4];
}

BarPrices::~BarPrices() = default;

} // namespace Dazorez
