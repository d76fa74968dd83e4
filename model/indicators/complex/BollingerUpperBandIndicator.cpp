#include "model/indicators/complex/BollingerUpperBandIndicator.h"

#include <cstring>

namespace Dazorez {

namespace {

typedef float Quad __attribute__((vector_size(16)));

// Four values a time: the compiler leaves a loop of unknown length unvectorised at -O2.
void upperBand(const float* averages, const float* deviations, float* values, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad average, deviation;
        std::memcpy(&average, averages + i, sizeof average);
        std::memcpy(&deviation, deviations + i, sizeof deviation);
        const Quad band = average + (deviation + deviation);
        std::memcpy(values + i, &band, sizeof band);
    }
    for (; i < n; ++i)
        values[i] = averages[i] + (deviations[i] + deviations[i]);
}

} // namespace

BollingerUpperBandIndicator::BollingerUpperBandIndicator(DataSourcePtr source, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(source), period, &upperBand, "model/indicators/complex/BollingerUpperBandIndicator")
{
}

BollingerUpperBandIndicator::BollingerUpperBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(spread), period, &upperBand)
{
}

std::shared_ptr<BollingerUpperBandIndicator> makeBollingerUpperBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period)
{
    return std::make_shared<BollingerUpperBandIndicator>(std::move(source), period);
}

} // namespace Dazorez
