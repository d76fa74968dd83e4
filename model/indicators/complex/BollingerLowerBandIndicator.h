#pragma once

#include "model/indicators/BollingerBandIndicator.h"

namespace Dazorez {

// The average minus two standard deviations, never below 0.005 (a price-chart overlay whose
// scale may be logarithmic).
class BollingerLowerBandIndicator : public BollingerBandIndicator
{
public:
    BollingerLowerBandIndicator(DataSourcePtr source, const IndicatorParam& period);
};

std::shared_ptr<BollingerLowerBandIndicator> makeBollingerLowerBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period);

} // namespace Dazorez
