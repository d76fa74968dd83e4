#include "model/indicators/complex/BollingerUpperBandIndicator.h"

namespace Dazorez {

namespace {

float upperBand(float average, float twoDeviations)
{
    return average + twoDeviations;
}

} // namespace

BollingerUpperBandIndicator::BollingerUpperBandIndicator(DataSourcePtr source, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(source), period, &upperBand, "model/indicators/complex/BollingerUpperBandIndicator")
{
}

std::shared_ptr<BollingerUpperBandIndicator> makeBollingerUpperBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period)
{
    return std::make_shared<BollingerUpperBandIndicator>(std::move(source), period);
}

} // namespace Dazorez
