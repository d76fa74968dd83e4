#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Ultimate oscillator: buying pressure over true range on three periods, weighted 4:2:1.
class UltimateIndicator : public CompositeIndicator
{
public:
    UltimateIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& middlePeriod, const IndicatorParam& longPeriod);
};

IndicatorPtr makeUltimateIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& middlePeriod, const IndicatorParam& longPeriod);

} // namespace Dazorez
