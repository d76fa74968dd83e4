#include "model/indicators/complex/PVIIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

float pviStep(const BarPrices& data, int i, float previous)
{
    if (data.volume(i) > data.volume(i - 1))
        return volumeIndexStep(data, i, previous);
    return previous;
}

PVIIndicator::PVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                           const IndicatorParam& signal2Period)
    : VolumeIndexIndicator(std::move(data), signalPeriod, signal2Period, Volume::Rising, &overSteps<&pviStep>, "model/indicators/complex/PVIIndicator")
{
}

std::shared_ptr<PVIIndicator> makePVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                                                   const IndicatorParam& signal2Period)
{
    return std::make_shared<PVIIndicator>(std::move(data), signalPeriod, signal2Period);
}

} // namespace Dazorez
