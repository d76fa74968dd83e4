#pragma once

#include "model/indicators/ChainedIndicator.h"

namespace Dazorez {

// Exponential moving average seeded with the simple average of the first window.
class EmaIndicator : public ChainedIndicator
{
public:
    // Left uncomputed until the first calculate(), for an owner that computes two averages
    // together (see calculateTogether).
    struct Deferred {};

    EmaIndicator(DataSourcePtr data, const IndicatorParam& period);
    EmaIndicator(DataSourcePtr data, const IndicatorParam& period, Deferred);
    // Over the close series.
    EmaIndicator(QuotationDataPtr data, const IndicatorParam& period);

    // Brings both averages up to date as calculate(false) on each would, with the same values.
    // When both must be computed, their two chains of blends, which do not depend on each other,
    // run side by side in one loop: each step waits on its own chain only.
    static void calculateTogether(EmaIndicator& first, EmaIndicator& second);
    // The blends of one average after its seed, as calculateTogether runs them.
    struct Chain;

private:
    void computeValues(DataSource& out, int count, float value) override;
    // Sizes the output, seeds it and describes the blends when the fused chain applies (the
    // conditions of computeValues' fused path); false, with nothing written, otherwise.
    bool fusedChain(const SeriesValues& values, Chain& chain);
};

std::shared_ptr<EmaIndicator> makeEmaIndicator(DataSourcePtr data, const IndicatorParam& period);
std::shared_ptr<EmaIndicator> makeEmaIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
