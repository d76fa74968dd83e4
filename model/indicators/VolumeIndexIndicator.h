#pragma once

#include "model/indicators/CumulativeIndicator.h"

namespace Dazorez {

// Base of the negative and positive volume indices: an index from 100 that moves with the
// close only on bars whose volume fell (rose), with two exponential averages of itself as the
// signal (parameter 0) and the second signal (parameter 1).
class VolumeIndexIndicator : public CumulativeIndicator
{
public:
    void calculate(bool recalculate) override;

protected:
    // The bars on which the index moves: those whose volume fell below (Falling) or rose above
    // (Rising) the volume of the bar before. steps is the same rule bar by bar.
    enum class Volume { Falling, Rising };

    VolumeIndexIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod, const IndicatorParam& signal2Period,
                         Volume moves, Steps steps, const char* sourceFile);

private:
    void buildSignals();
    // The values of steps over the whole series, without a call or a branch per bar.
    void computeIndex();

    Volume _Moves;
};

// The index moved by the relative change of the close times one hundredth of its last value.
float volumeIndexStep(const BarPrices& data, int i, float previous);

} // namespace Dazorez
