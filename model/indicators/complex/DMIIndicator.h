#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// The ADX with -DI as its signal and +DI as its second signal, each with its own period.
class DMIIndicator : public CompositeIndicator
{
public:
    DMIIndicator(QuotationDataPtr data, const IndicatorParam& adxPeriod, const IndicatorParam& diPeriod);
};

std::shared_ptr<DMIIndicator> makeDMIIndicator(QuotationDataPtr data, const IndicatorParam& adxPeriod, const IndicatorParam& diPeriod);

} // namespace Dazorez
