#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// Positive directional movement: the rise of the high when it beats the fall of the low.
class PosDMIndicator : public BarByBarIndicator
{
public:
    explicit PosDMIndicator(QuotationDataPtr data);
};

float posDMAt(const BarPrices& data, int bar);
std::shared_ptr<PosDMIndicator> makePosDMIndicator(QuotationDataPtr data);

} // namespace Dazorez
