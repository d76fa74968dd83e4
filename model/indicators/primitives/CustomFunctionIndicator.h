#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// A function of the quotations at a bar, for indicators whose per-bar value is not an
// arithmetic of series (the rises and falls of the RSI).
class CustomFunction
{
public:
    virtual float operator()(const QuotationDataPtr& data, int index) const = 0;
    // The values at bars first to first + count - 1, in order, into out: by default one call of
    // the function per bar. A function that can read the quotations as arrays overrides it, with
    // the same results.
    virtual void values(const QuotationDataPtr& data, int first, int count, float* out) const;

protected:
    // Owned through a shared pointer made for the concrete class, never deleted through this one.
    ~CustomFunction() = default;
};

typedef std::shared_ptr<CustomFunction> CustomFunctionPtr;

// The values funct(data, start + i), i = 0 .. count - 1, belonging to the last count bars.
class CustomFunctionIndicator : public Indicator
{
public:
    CustomFunctionIndicator(CustomFunctionPtr funct, QuotationDataPtr data, const IndicatorParam& start,
                            const IndicatorParam& count);
    ~CustomFunctionIndicator() override;
    void calculate(bool recalculate) override;

private:
    void compute();

    CustomFunctionPtr _Function;
    QuotationDataPtr _QuotationData;
};

std::shared_ptr<CustomFunctionIndicator> makeCustomFunctionIndicator(CustomFunctionPtr funct, QuotationDataPtr data,
                                                                     const IndicatorParam& start,
                                                                     const IndicatorParam& count);

} // namespace Dazorez
