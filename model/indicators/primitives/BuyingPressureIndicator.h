#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Close minus true low, from the second bar on.
class BuyingPressureIndicator : public Indicator
{
public:
    explicit BuyingPressureIndicator(QuotationDataPtr data);
    int offset() const override;
};

std::shared_ptr<BuyingPressureIndicator> makeBuyingPressureIndicator(QuotationDataPtr data);

} // namespace Dazorez
