#pragma once

#include "model/indicators/BollingerBandIndicator.h"

namespace Dazorez {

// The average minus two standard deviations, never below 0.005 (a price-chart overlay whose
// scale may be logarithmic).
class BollingerLowerBandIndicator : public BollingerBandIndicator
{
public:
    BollingerLowerBandIndicator(DataSourcePtr source, const IndicatorParam& period);
    // The band of a pair, over the spread its partner reads too, uncomputed until its first
    // calculate() (see makeBollingerBands).
    BollingerLowerBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period);
};

std::shared_ptr<BollingerLowerBandIndicator> makeBollingerLowerBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period);

} // namespace Dazorez
