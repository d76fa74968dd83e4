#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// The middle of the bar's range.
class MidPointIndicator : public BarByBarIndicator
{
public:
    explicit MidPointIndicator(QuotationDataPtr data);
};

float midPointAt(const BarPrices& data, int bar);
std::shared_ptr<MidPointIndicator> makeMidPointIndicator(QuotationDataPtr data);

} // namespace Dazorez
