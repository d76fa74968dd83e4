#include "model/indicators/complex/MTM2Indicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

namespace Dazorez {

MTM2Indicator::MTM2Indicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
    : CompositeIndicator({period, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/MTM2Indicator");
    _SourceData = data->getCloseSeries();
    _IndicatorData = makeSubtractionIndicator(_SourceData, makeSmaIndicator(_SourceData, placeholder(0)));
    _SignalData = makeSmaIndicator(_IndicatorData, placeholder(1));
    calculate(false);
}

IndicatorPtr makeMTM2Indicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
{
    return std::make_shared<MTM2Indicator>(std::move(data), period, signalPeriod);
}

} // namespace Dazorez
