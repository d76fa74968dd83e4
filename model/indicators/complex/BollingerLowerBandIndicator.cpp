#include "model/indicators/complex/BollingerLowerBandIndicator.h"

namespace Dazorez {

namespace {

float lowerBand(float average, float twoDeviations)
{
    return average > twoDeviations ? average - twoDeviations : 0.005f;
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
