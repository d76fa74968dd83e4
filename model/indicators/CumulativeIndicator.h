#pragma once

#include "model/indicators/BarPrices.h"
#include "model/indicators/Indicator.h"

namespace Dazorez {

// Base of the running totals over the bars (accumulation/distribution, on-balance volume,
// price-volume trend, the volume indices): a seed at bar 0, then each value from the previous
// one and one bar of the quotations.
class CumulativeIndicator : public Indicator
{
public:
    ~CumulativeIndicator() override;
    void calculate(bool recalculate) override;
    void compute();

protected:
    typedef float (*Step)(const BarPrices& data, int bar, float previous);

    // Computes nothing yet: a class with parameters adds them first, then calls calculate.
    CumulativeIndicator(QuotationDataPtr data, float seed, Step step, const char* sourceFile);

    // The storage step: true when the values must be computed whatever was asked.
    bool ensureStorage();

    QuotationDataPtr _QuotationData;

private:
    float _Seed;
    Step _Step;
};

} // namespace Dazorez
