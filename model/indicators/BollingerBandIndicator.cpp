#include "model/indicators/BollingerBandIndicator.h"

#include "model/indicators/WindowKernels.h"
#include "model/indicators/primitives/SmaIndicator.h"

#include <algorithm>

namespace Dazorez {

BollingerBandIndicator::BollingerBandIndicator(DataSourcePtr source, const IndicatorParam& period, Band band,
                                               const char* sourceFile)
    : _Band(band)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", sourceFile);
    _SourceData = std::move(source);
    addParam(period);
    _Average = makeSmaIndicator(_SourceData, IndicatorParamPlaceholder(&_Params, 0));
    calculate(false);
}

BollingerBandIndicator::~BollingerBandIndicator()
{
    _Average.reset();
}

void BollingerBandIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    if (refreshParams(0, 1))
        compute = true;
    if (compute || recalculate)
        this->compute();
}

void BollingerBandIndicator::compute()
{
    const int p = paramCount(0);
    // The average follows the same period through its placeholder; bring it up to date first.
    _Average->calculate(false);
    const int n = std::min(windowCount(_SourceData->size(), p), _Average->size());
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    const SeriesValues source(_SourceData);
    const SeriesValues averages(*_Average);
    const float* means = averages.window(0, n);
    float* result = outputValues(out, n);
    windowStdDevs(source.window(0, n + p - 1), means, p, n, result);
    for (int i = 0; i < n; ++i) {
        const float sd = result[i];
        result[i] = _Band(means[i], sd + sd);
    }
}

} // namespace Dazorez
