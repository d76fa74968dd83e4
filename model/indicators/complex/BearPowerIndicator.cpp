#include "model/indicators/complex/BearPowerIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

BearPowerIndicator::BearPowerIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : ElderPowerIndicator(std::move(data), period, &QuotationData::getLowSeries)
{
}

std::shared_ptr<BearPowerIndicator> makeBearPowerIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<BearPowerIndicator>(std::move(data), period);
}

} // namespace Dazorez
