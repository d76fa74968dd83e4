#pragma once

#include "model/indicators/CumulativeIndicator.h"

namespace Dazorez {

// On-balance volume: the running sum of the volume of rising bars minus that of falling bars.
class OBVIndicator : public CumulativeIndicator
{
public:
    explicit OBVIndicator(QuotationDataPtr data);
};

float obvStep(const BarPrices& data, int i, float previous);

std::shared_ptr<OBVIndicator> makeOBVIndicator(QuotationDataPtr data);

} // namespace Dazorez
