#include "model/indicators/complex/BollingerLowerBandIndicator.h"

namespace Dazorez {

namespace {

void lowerBand(const float* averages, float* values, int n)
{
    for (int i = 0; i < n; ++i) {
        const float twoDeviations = values[i] + values[i];
        values[i] = averages[i] > twoDeviations ? averages[i] - twoDeviations : 0.005f;
    }
}

} // namespace

BollingerLowerBandIndicator::BollingerLowerBandIndicator(DataSourcePtr source, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(source), period, &lowerBand, "model/indicators/complex/BollingerLowerBandIndicator")
{
}

std::shared_ptr<BollingerLowerBandIndicator> makeBollingerLowerBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period)
{
    return std::make_shared<BollingerLowerBandIndicator>(std::move(source), period);
}

} // namespace Dazorez
