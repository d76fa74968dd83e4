#include "model/indicators/complex/TRIXIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/OffsetIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"

namespace Dazorez {

TRIXIndicator::TRIXIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
    : CompositeIndicator({period, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/TRIXIndicator");
    auto single = makeEmaIndicator(data->getCloseSeries(), placeholder(0));
    auto twice = makeEmaIndicator(single, placeholder(0));
    auto triple = makeEmaIndicator(twice, placeholder(0));
    auto barBefore = makeOffsetIndicator(triple, IndicatorParam(1.0f), true);
    _IndicatorData = makeDivideIndicator(makeSubtractionIndicator(triple, barBefore), barBefore);
    _SignalData = makeEmaIndicator(_IndicatorData, placeholder(1));
    calculate(false);
}

IndicatorPtr makeTRIXIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
{
    return std::make_shared<TRIXIndicator>(std::move(data), period, signalPeriod);
}

} // namespace Dazorez
