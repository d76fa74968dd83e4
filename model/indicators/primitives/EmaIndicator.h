#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Exponential moving average seeded with the simple average of the first window.
class EmaIndicator : public Indicator
{
public:
    EmaIndicator(DataSourcePtr data, const IndicatorParam& period);
    // Over the close series.
    EmaIndicator(QuotationDataPtr data, const IndicatorParam& period);
    void calculate(bool recalculate) override;

private:
    void compute();
};

std::shared_ptr<EmaIndicator> makeEmaIndicator(DataSourcePtr data, const IndicatorParam& period);
std::shared_ptr<EmaIndicator> makeEmaIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
