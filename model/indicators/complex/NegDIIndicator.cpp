#include "model/indicators/complex/NegDIIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/complex/DirectionalIndex.h"
#include "model/indicators/primitives/NegDMIndicator.h"

namespace Dazorez {

NegDIIndicator::NegDIIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/NegDIIndicator");
    _SourceData = data->getCloseSeries();
    _IndicatorData = makeDirectionalIndex(data, makeNegDMIndicator(data), placeholder(0));
    calculate(false);
}

std::shared_ptr<NegDIIndicator> makeNegDIIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<NegDIIndicator>(std::move(data), period);
}

} // namespace Dazorez
