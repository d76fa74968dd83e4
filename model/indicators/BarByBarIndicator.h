#pragma once

#include "model/indicators/BarPrices.h"
#include "model/indicators/Indicator.h"

namespace Dazorez {

// Base of the primitives computed bar by bar from the quotations. The series named by the
// class fixes the number of values and the storage; classes that need the previous bar start
// at bar 1 and so have one value fewer.
class BarByBarIndicator : public Indicator
{
public:
    ~BarByBarIndicator() override;
    int offset() const override;
    void calculate(bool recalculate) override;

protected:
    typedef float (*BarFunction)(const BarPrices& data, int bar);
    typedef DataSourcePtr (QuotationData::*SeriesGetter)() const;

    BarByBarIndicator(QuotationDataPtr data, SeriesGetter series, BarFunction function, int firstBar,
                      const char* sourceFile);

    QuotationDataPtr _QuotationData;

private:
    void compute();

    BarFunction _Function;
    int _FirstBar;
};

} // namespace Dazorez
