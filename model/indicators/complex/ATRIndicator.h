#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Average true range: Wilder's smoothing of the true range. Value 0 is the mean of the first
// period true ranges (bars 1 to period), each later value blends in the next bar's range by
// 1/period.
class ATRIndicator : public Indicator
{
public:
    ATRIndicator(QuotationDataPtr data, const IndicatorParam& period);

    // The true ranges start at bar 1; the values end at the last bar of the last computation.
    int offset() const override;
    void calculate(bool recalculate) override;

private:
    void compute();

    QuotationDataPtr _Quotations;
    // The true ranges of the last computation: one for every bar after the first.
    int _RangeCount = 0;
};

std::shared_ptr<ATRIndicator> makeATRIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
