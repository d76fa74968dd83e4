#include "model/indicators/complex/PosDIIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/complex/ATRIndicator.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/PosDMIndicator.h"
#include "model/indicators/primitives/WEmaIndicator.h"

namespace Dazorez {

PosDIIndicator::PosDIIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/PosDIIndicator");
    _SourceData = data->getCloseSeries();
    auto averageTrueRange = makeATRIndicator(data, placeholder(0));
    auto movement = makeWEmaIndicator(makePosDMIndicator(data), placeholder(0));
    // A bar range of 0 over the whole window gives 0, not a division by zero.
    _IndicatorData = makeMultiplyIndicator(makeConstIndicator(data, 100.0f), makeDivideIndicator(movement, averageTrueRange));
    calculate(false);
}

std::shared_ptr<PosDIIndicator> makePosDIIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<PosDIIndicator>(std::move(data), period);
}

} // namespace Dazorez
