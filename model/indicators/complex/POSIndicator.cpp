#include "model/indicators/complex/POSIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

namespace Dazorez {

POSIndicator::POSIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& longPeriod,
                           const IndicatorParam& signalPeriod)
    : CompositeIndicator({shortPeriod, longPeriod, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/POSIndicator");
    const DataSourcePtr close = data->getCloseSeries();
    auto first = makeSmaIndicator(close, placeholder(0));
    auto second = makeSmaIndicator(close, placeholder(1));
    // Relative to the average of parameter 0, whichever of the two is shorter.
    auto relative = makeDivideIndicator(makeSubtractionIndicator(first, second), first);
    _IndicatorData = makeMultiplyIndicator(relative, makeConstIndicator(close, 100.0f));
    _SignalData = makeSmaIndicator(_IndicatorData, placeholder(2));
    calculate(false);
}

IndicatorPtr makePOSIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& longPeriod,
                              const IndicatorParam& signalPeriod)
{
    return std::make_shared<POSIndicator>(std::move(data), shortPeriod, longPeriod, signalPeriod);
}

} // namespace Dazorez
