#include "model/indicators/complex/BollingerLowerBandIndicator.h"

#include <cstring>

namespace Dazorez {

namespace {

typedef float Quad __attribute__((vector_size(16)));

// Four values a time: the compiler leaves a loop of unknown length unvectorised at -O2.
void lowerBand(const float* averages, const float* deviations, float* values, int n)
{
    const Quad floor = Quad{} + 0.005f;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad average, deviation;
        std::memcpy(&average, averages + i, sizeof average);
        std::memcpy(&deviation, deviations + i, sizeof deviation);
        const Quad twoDeviations = deviation + deviation;
        const Quad band = average > twoDeviations ? average - twoDeviations : floor;
        std::memcpy(values + i, &band, sizeof band);
    }
    for (; i < n; ++i) {
        const float twoDeviations = deviations[i] + deviations[i];
        values[i] = averages[i] > twoDeviations ? averages[i] - twoDeviations : 0.005f;
    }
}

} // namespace

BollingerLowerBandIndicator::BollingerLowerBandIndicator(DataSourcePtr source, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(source), period, &lowerBand, "model/indicators/complex/BollingerLowerBandIndicator")
{
}

BollingerLowerBandIndicator::BollingerLowerBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(spread), period, &lowerBand)
{
}

std::shared_ptr<BollingerLowerBandIndicator> makeBollingerLowerBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period)
{
    return std::make_shared<BollingerLowerBandIndicator>(std::move(source), period);
}

} // namespace Dazorez
