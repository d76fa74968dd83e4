#include "model/indicators/complex/NVIIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

float nviStep(const BarPrices& data, int i, float previous)
{
    if (data.volume(i) < data.volume(i - 1))
        return volumeIndexStep(data, i, previous);
    return previous;
}

NVIIndicator::NVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                           const IndicatorParam& signal2Period)
    : VolumeIndexIndicator(std::move(data), signalPeriod, signal2Period, Volume::Falling, &overSteps<&nviStep>, "model/indicators/complex/NVIIndicator")
{
}

std::shared_ptr<NVIIndicator> makeNVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                                                   const IndicatorParam& signal2Period)
{
    return std::make_shared<NVIIndicator>(std::move(data), signalPeriod, signal2Period);
}

} // namespace Dazorez
