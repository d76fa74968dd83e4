#include "model/indicators/complex/PVIIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

float pviStep(const BarPrices& data, int i, float previous)
{
    // Kept by a mask: whether the volume moved that way is as random as the volume itself.
    return chosenIf(data.volume(i) > data.volume(i - 1), volumeIndexStep(data, i, previous), previous);
}

PVIIndicator::PVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                           const IndicatorParam& signal2Period)
    : VolumeIndexIndicator(std::move(data), signalPeriod, signal2Period, &pviStep, "model/indicators/complex/PVIIndicator")
{
}

std::shared_ptr<PVIIndicator> makePVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                                                   const IndicatorParam& signal2Period)
{
    return std::make_shared<PVIIndicator>(std::move(data), signalPeriod, signal2Period);
}

} // namespace Dazorez
