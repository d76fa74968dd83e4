#pragma once

#include "model/indicators/WindowExtremeIndicator.h"

namespace Dazorez {

// The lowest of the `period` values ending `shift` bars before each bar.
class MinIndicator : public WindowExtremeIndicator
{
public:
    MinIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift);
    // Over the low series.
    MinIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift);
};

std::shared_ptr<MinIndicator> makeMinIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift);
std::shared_ptr<MinIndicator> makeMinIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift);

} // namespace Dazorez
