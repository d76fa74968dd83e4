#include "model/indicators/complex/BollingerUpperBandIndicator.h"

#include <cstring>

namespace Dazorez {

namespace {

typedef float Quad __attribute__((vector_size(16)));

// Four values a time: the compiler leaves a loop of unknown length unvectorised at -O2.
void upperBand(const float* averages, float* values, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad average, deviation;
        std::memcpy(&average, averages + i, sizeof average);
        std::memcpy(&deviation, values + i, sizeof deviation);
        const Quad band = average + (deviation + deviation);
        std::memcpy(values + i, &band, sizeof band);
    }
    for (; i < n; ++i)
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
