#include "model/indicators/complex/MacdIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"

namespace Dazorez {

MacdIndicator::MacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod,
                             const IndicatorParam& signalPeriod)
    : CompositeIndicator({fastPeriod, slowPeriod, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/MacdIndicator");
    const DataSourcePtr close = data->getCloseSeries();
    _IndicatorData = makeSubtractionIndicator(makeEmaIndicator(close, placeholder(0)), makeEmaIndicator(close, placeholder(1)));
    _SignalData = makeEmaIndicator(_IndicatorData, placeholder(2));
    // Recomputed after the signal (Indicator::calculate's order), so it subtracts the current one.
    _HistogramData = makeSubtractionIndicator(_IndicatorData, _SignalData);
    calculate(false);
}

IndicatorPtr makeMacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod,
                               const IndicatorParam& signalPeriod)
{
    return std::make_shared<MacdIndicator>(std::move(data), fastPeriod, slowPeriod, signalPeriod);
}

} // namespace Dazorez
