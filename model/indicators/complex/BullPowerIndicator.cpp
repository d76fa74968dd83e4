#include "model/indicators/complex/BullPowerIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

BullPowerIndicator::BullPowerIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : ElderPowerIndicator(std::move(data), period, &QuotationData::getHighSeries)
{
}

std::shared_ptr<BullPowerIndicator> makeBullPowerIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<BullPowerIndicator>(std::move(data), period);
}

} // namespace Dazorez
