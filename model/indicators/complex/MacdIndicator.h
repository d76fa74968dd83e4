#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

class EmaIndicator;

// MACD: fast minus slow exponential average of the close, its signal and their difference.
class MacdIndicator : public CompositeIndicator
{
public:
    MacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod, const IndicatorParam& signalPeriod);
    ~MacdIndicator() override;

    // The two averages of the close first, side by side; then the parts in Indicator's order.
    void calculate(bool recalculate) override;

private:
    std::shared_ptr<EmaIndicator> _Fast;
    std::shared_ptr<EmaIndicator> _Slow;
};

IndicatorPtr makeMacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod, const IndicatorParam& signalPeriod);

} // namespace Dazorez
