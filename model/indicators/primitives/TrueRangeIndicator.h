#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// The bar's range extended to the previous close.
class TrueRangeIndicator : public BarByBarIndicator
{
public:
    explicit TrueRangeIndicator(QuotationDataPtr data);
};

float trueRangeAt(const BarPrices& data, int bar);
std::shared_ptr<TrueRangeIndicator> makeTrueRangeIndicator(QuotationDataPtr data);

} // namespace Dazorez
