#include "model/indicators/complex/ATRIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/primitives/TrueRangeIndicator.h"
#include "model/indicators/primitives/WEmaIndicator.h"

namespace Dazorez {

ATRIndicator::ATRIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/ATRIndicator");
    _SourceData = data->getCloseSeries();
    _IndicatorData = makeWEmaIndicator(makeTrueRangeIndicator(data), placeholder(0));
    calculate(false);
}

std::shared_ptr<ATRIndicator> makeATRIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<ATRIndicator>(std::move(data), period);
}

} // namespace Dazorez
