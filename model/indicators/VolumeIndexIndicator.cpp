#include "model/indicators/VolumeIndexIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/primitives/EmaIndicator.h"

namespace Dazorez {

VolumeIndexIndicator::VolumeIndexIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                                           const IndicatorParam& signal2Period, Step step, const char* sourceFile)
    : CumulativeIndicator(std::move(data), 100.0f, step, sourceFile)
{
    addParam(signalPeriod);
    addParam(signal2Period);
    calculate(false);
    buildSignals();
}

void VolumeIndexIndicator::buildSignals()
{
    _SignalData = makeEmaIndicator(_IndicatorData, IndicatorParamPlaceholder(&_Params, 0));
    _Signal2Data = makeEmaIndicator(_IndicatorData, IndicatorParamPlaceholder(&_Params, 1));
}

void VolumeIndexIndicator::calculate(bool recalculate)
{
    const bool forced = ensureStorage();
    const bool signalChanged[2] = {refreshParams(0, 1), refreshParams(1, 1)};
    const bool computeIndex = forced || recalculate;
    if (computeIndex)
        compute();
    // The averages read the index's storage itself: new storage needs new averages over it.
    if (forced && _SignalData) {
        buildSignals();
        return;
    }
    // The index does not depend on the parameters, but the averages read it: once it has been
    // recomputed (new storage or new quotations) both follow, not only the one whose period moved.
    const DataSourcePtr averages[2] = {_SignalData, _Signal2Data};
    for (int k = 0; k < 2; ++k) {
        Indicator* signal = asIndicator(averages[k]);
        if (!signal)
            continue;
        if (computeIndex || signalChanged[k])
            signal->calculate(true);
    }
}

float volumeIndexStep(const BarPrices& data, int i, float previous)
{
    const float before = data.close(i - 1);
    if (before == 0.0f)
        return previous;
    return previous + ((data.close(i) - before) / before) * (previous / 100.0f);
}

} // namespace Dazorez
