#include "model/indicators/ElderPowerIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"

namespace Dazorez {

ElderPowerIndicator::ElderPowerIndicator(QuotationDataPtr data, const IndicatorParam& period, SeriesGetter series)
    : CompositeIndicator({period})
{
    // The average comes first: it checks the data before the series is taken from it.
    auto average = makeEmaIndicator(data, placeholder(0));
    _HistogramData = makeSubtractionIndicator(((*data).*series)(), average);
}

int ElderPowerIndicator::offset() const
{
    return _HistogramData->offset();
}

} // namespace Dazorez
