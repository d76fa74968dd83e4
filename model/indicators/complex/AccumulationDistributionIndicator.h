#pragma once

#include "model/indicators/CumulativeIndicator.h"

namespace Dazorez {

// Accumulation/distribution: the running sum of each bar's volume weighted by where the close lies in the bar's range (+1 at the high, -1 at the low).
class AccumulationDistributionIndicator : public CumulativeIndicator
{
public:
    explicit AccumulationDistributionIndicator(QuotationDataPtr data);
};

float adStep(const BarPrices& data, int i, float previous);

std::shared_ptr<AccumulationDistributionIndicator> makeAccumulationDistributionIndicator(QuotationDataPtr data);

} // namespace Dazorez
