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
    // Values 1 to n - 1 into out, each from the one before it, out[0] holding the seed (see
    // overSteps).
    typedef void (*Steps)(const BarPrices& data, int n, float* out);

    // Computes nothing yet: a class with parameters adds them first, then calls calculate.
    CumulativeIndicator(QuotationDataPtr data, float seed, Steps steps, const char* sourceFile);

    // The storage step: true when the values must be computed whatever was asked.
    bool ensureStorage();

    QuotationDataPtr _QuotationData;

private:
    float _Seed;
    Steps _Steps;
};

// The step of one bar over the whole series, in one loop into which it is inlined: no call per
// bar through a pointer, and the value carried to the next step stays in a register instead of
// being read back from the output.
template <float (*Step)(const BarPrices& data, int bar, float previous)>
void overSteps(const BarPrices& data, int n, float* out)
{
    float previous = out[0];
    for (int i = 1; i < n; ++i) {
        previous = Step(data, i, previous);
        out[i] = previous;
    }
}

} // namespace Dazorez
