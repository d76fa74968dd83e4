#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Base of the highest and lowest value over a window of `period` values that ends `shift`
// bars before each bar. Parameters: [period, shift], the source's are not copied.
class WindowExtremeIndicator : public Indicator
{
public:
    void calculate(bool recalculate) override;

protected:
    typedef void (*Kernel)(const float* values, int count, int n, float* out);

    typedef DataSourcePtr (QuotationData::*SeriesGetter)() const;

    WindowExtremeIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift,
                           Kernel kernel, const char* sourceFile);
    // Over one series of the quotations; a missing QuotationData is reported as a missing source.
    WindowExtremeIndicator(const QuotationDataPtr& data, SeriesGetter series, const IndicatorParam& period,
                           const IndicatorParam& shift, Kernel kernel, const char* sourceFile);

private:
    void compute();

    Kernel _Kernel;
};

} // namespace Dazorez
