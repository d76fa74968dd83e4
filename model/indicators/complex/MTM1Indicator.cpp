#include "model/indicators/complex/MTM1Indicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/OffsetIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

namespace Dazorez {

MTM1Indicator::MTM1Indicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
    : CompositeIndicator({period, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/MTM1Indicator");
    _SourceData = data->getCloseSeries();
    _IndicatorData = makeSubtractionIndicator(_SourceData, makeOffsetIndicator(_SourceData, placeholder(0), true));
    _SignalData = makeSmaIndicator(_IndicatorData, placeholder(1));
    calculate(false);
}

IndicatorPtr makeMTM1Indicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
{
    return std::make_shared<MTM1Indicator>(std::move(data), period, signalPeriod);
}

} // namespace Dazorez
