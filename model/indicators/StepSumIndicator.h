#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Base of the sums of the close's rises or falls over the last `period` bar-to-bar steps.
class StepSumIndicator : public Indicator
{
public:
    void calculate(bool recalculate) override;
    void compute();

protected:
    typedef void (*Kernel)(const float* values, int count, int n, float* out);

    StepSumIndicator(const QuotationDataPtr& data, const IndicatorParam& period, Kernel kernel, const char* sourceFile);

private:
    Kernel _Kernel;
};

} // namespace Dazorez
