#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// Negative directional movement: the fall of the low when it beats the rise of the high.
class NegDMIndicator : public BarByBarIndicator
{
public:
    explicit NegDMIndicator(QuotationDataPtr data);
};

float negDMAt(const BarPrices& data, int bar);
std::shared_ptr<NegDMIndicator> makeNegDMIndicator(QuotationDataPtr data);

} // namespace Dazorez
