#pragma once

#include "model/indicators/WindowExtremeIndicator.h"

namespace Dazorez {

// The highest of the `period` values ending `shift` bars before each bar.
class MaxIndicator : public WindowExtremeIndicator
{
public:
    MaxIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift);
    // Over the high series.
    MaxIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift);
};

std::shared_ptr<MaxIndicator> makeMaxIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift);
std::shared_ptr<MaxIndicator> makeMaxIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift);

} // namespace Dazorez
