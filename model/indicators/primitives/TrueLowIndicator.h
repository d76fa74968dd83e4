#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// The lower of the bar's low and the previous close.
class TrueLowIndicator : public BarByBarIndicator
{
public:
    explicit TrueLowIndicator(QuotationDataPtr data);
};

float trueLowAt(const BarPrices& data, int bar);
std::shared_ptr<TrueLowIndicator> makeTrueLowIndicator(QuotationDataPtr data);

} // namespace Dazorez
