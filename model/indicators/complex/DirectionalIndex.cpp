#include "model/indicators/complex/DirectionalIndex.h"

#include "model/indicators/complex/ATRIndicator.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/WEmaIndicator.h"

namespace Dazorez {

DataSourcePtr makeDirectionalIndex(const QuotationDataPtr& data, DataSourcePtr movement, const IndicatorParam& period)
{
    auto averageTrueRange = makeATRIndicator(data, period);
    auto averageMovement = makeWEmaIndicator(std::move(movement), period);
    // A bar range of 0 over the whole window gives 0, not a division by zero.
    return makeMultiplyIndicator(makeConstIndicator(data, 100.0f), makeDivideIndicator(averageMovement, averageTrueRange));
}

} // namespace Dazorez
