#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Chande momentum oscillator: 100 (rises - falls) / (rises + falls) over `period` steps.
class CMOIndicator : public CompositeIndicator
{
public:
    CMOIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);
};

IndicatorPtr makeCMOIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);

} // namespace Dazorez
