#pragma once

#include "model/indicators/BollingerBandIndicator.h"

namespace Dazorez {

// The average plus two standard deviations (a price-chart overlay).
class BollingerUpperBandIndicator : public BollingerBandIndicator
{
public:
    BollingerUpperBandIndicator(DataSourcePtr source, const IndicatorParam& period);
    // The band of a pair, over the spread its partner reads too, uncomputed until its first
    // calculate() (see makeBollingerBands).
    BollingerUpperBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period);
};

std::shared_ptr<BollingerUpperBandIndicator> makeBollingerUpperBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period);

} // namespace Dazorez
