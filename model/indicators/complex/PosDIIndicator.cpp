#include "model/indicators/complex/PosDIIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/complex/DirectionalIndex.h"
#include "model/indicators/primitives/PosDMIndicator.h"

namespace Dazorez {

PosDIIndicator::PosDIIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/PosDIIndicator");
    _SourceData = data->getCloseSeries();
    _IndicatorData = makeDirectionalIndex(data, makePosDMIndicator(data), placeholder(0));
    calculate(false);
}

std::shared_ptr<PosDIIndicator> makePosDIIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<PosDIIndicator>(std::move(data), period);
}

} // namespace Dazorez
