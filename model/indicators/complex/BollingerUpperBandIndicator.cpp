#include "model/indicators/complex/BollingerUpperBandIndicator.h"

namespace Dazorez {

namespace {

void upperBand(const float* averages, float* values, int n)
{
    for (int i = 0; i < n; ++i)
        values[i] = averages[i] + (values[i] + values[i]);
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
