#pragma once

#include "model/indicators/ChainedIndicator.h"

namespace Dazorez {

// Exponential moving average seeded with the simple average of the first window.
class EmaIndicator : public ChainedIndicator
{
public:
    EmaIndicator(DataSourcePtr data, const IndicatorParam& period);
    // Over the close series.
    EmaIndicator(QuotationDataPtr data, const IndicatorParam& period);

private:
    void computeValues(DataSource& out, int count, float value) override;
};

std::shared_ptr<EmaIndicator> makeEmaIndicator(DataSourcePtr data, const IndicatorParam& period);
std::shared_ptr<EmaIndicator> makeEmaIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
