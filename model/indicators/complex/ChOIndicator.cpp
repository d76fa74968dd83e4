#include "model/indicators/complex/ChOIndicator.h"

#include "model/indicators/complex/AccumulationDistributionIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"

namespace Dazorez {

ChOIndicator::ChOIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod)
    : CompositeIndicator({fastPeriod, slowPeriod})
{
    DataSourcePtr accumulation = makeAccumulationDistributionIndicator(data);
    _IndicatorData = makeSubtractionIndicator(makeEmaIndicator(accumulation, placeholder(0)),
                                              makeEmaIndicator(accumulation, placeholder(1)));
}

std::shared_ptr<ChOIndicator> makeChOIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod,
                                               const IndicatorParam& slowPeriod)
{
    return std::make_shared<ChOIndicator>(std::move(data), fastPeriod, slowPeriod);
}

} // namespace Dazorez
