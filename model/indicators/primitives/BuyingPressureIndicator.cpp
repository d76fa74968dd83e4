#include "model/indicators/primitives/BuyingPressureIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/TrueLowIndicator.h"

namespace Dazorez {

BuyingPressureIndicator::BuyingPressureIndicator(QuotationDataPtr data)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/primitives/BuyingPressureIndicator");
    _SourceData = data->getCloseSeries();
    // The close has one value more than the true low; the subtraction aligns them at the end.
    _IndicatorData = makeSubtractionIndicator(_SourceData, makeTrueLowIndicator(data));
    calculate(false);
}

int BuyingPressureIndicator::offset() const
{
    return compositeOffset();
}

std::shared_ptr<BuyingPressureIndicator> makeBuyingPressureIndicator(QuotationDataPtr data)
{
    return std::make_shared<BuyingPressureIndicator>(std::move(data));
}

} // namespace Dazorez
