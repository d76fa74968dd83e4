#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// (low + high + close) / 3.
class TypicalPriceIndicator : public BarByBarIndicator
{
public:
    explicit TypicalPriceIndicator(QuotationDataPtr data);
};

float typicalPriceAt(const BarPrices& data, int bar);
std::shared_ptr<TypicalPriceIndicator> makeTypicalPriceIndicator(QuotationDataPtr data);

} // namespace Dazorez
