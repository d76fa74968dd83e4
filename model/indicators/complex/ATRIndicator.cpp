#include "model/indicators/complex/ATRIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/BarPrices.h"
#include "model/indicators/WindowKernels.h"
#include "model/indicators/primitives/TrueRangeIndicator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Dazorez {

namespace {

// Whether x is infinite or not-a-number: every exponent bit set.
inline bool notFinite(float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0x7f800000u;
}

// The true range of bar j + 1, the first bar with a close before it being bar 1.
inline float rangeAfter(const float* high, const float* low, const float* close, int j)
{
    return trueRangeOf(high[j + 1], low[j + 1], close[j]);
}

// The mean of the first count true ranges, summed in index order as the window means sum.
inline float firstMean(const float* high, const float* low, const float* close, int count, bool& anyNotFinite)
{
    float sum = 0.0f;
    for (int j = 0; j < count; ++j) {
        const float range = rangeAfter(high, low, close, j);
        anyNotFinite = anyNotFinite || notFinite(range);
        sum += range;
    }
    return sum / count;
}

// The n averages over the bars' true ranges, each range taken from the prices as its blend needs
// it: the first the mean of count ranges, each later one blending in the next range by w and the
// one before by r with one fused multiply-add. The carried product of two floats is exact in double
// precision, so rounding its sum with the fresh part once gives the bits of adding the rounded
// product, as the plain blend does. The chain of blends sets the pace; the ranges fit beside it.
// False when a range is infinite or not-a-number, where the plain blends decide instead (the
// values written are then to be replaced).
__attribute__((target("fma"))) bool fusedAverages(const float* high, const float* low, const float* close, int count,
                                                  int n, float r, float w, float* out)
{
    bool anyNotFinite = false;
    float value = firstMean(high, low, close, count, anyNotFinite);
    out[0] = value;
    const double carry = r;
    for (int k = 1; k < n; ++k) {
        const float range = rangeAfter(high, low, close, count + k - 1);
        anyNotFinite = anyNotFinite || notFinite(range);
        const float fresh = range * w;
        value = static_cast<float>(std::fma(static_cast<double>(value), carry, static_cast<double>(fresh)));
        out[k] = value;
    }
    return !anyNotFinite;
}

// The same averages where the processor has no fused multiply-add, the weights are not numbers or
// a range is not finite: the carried part stays in double precision until the sum is rounded.
void plainAverages(const float* high, const float* low, const float* close, int count, int n, float r, float w,
                   float* out)
{
    bool anyNotFinite = false;
    float value = firstMean(high, low, close, count, anyNotFinite);
    out[0] = value;
    for (int k = 1; k < n; ++k) {
        const float fresh = rangeAfter(high, low, close, count + k - 1) * w;
        const double carried = static_cast<double>(value) * r;
        value = static_cast<float>(fresh + carried);
        out[k] = value;
    }
}

} // namespace

ATRIndicator::ATRIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/ATRIndicator");
    _Quotations = std::move(data);
    _SourceData = _Quotations->getCloseSeries();
    addParam(period);
    calculate(false);
}

int ATRIndicator::offset() const
{
    return 1 + _RangeCount - size();
}

void ATRIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    if (refreshParams(0, 1))
        compute = true;
    if (compute || recalculate)
        this->compute();
}

void ATRIndicator::compute()
{
    const float period = _Params.at(0).value();
    const int count = toCount(period);
    _RangeCount = std::max(_SourceData->size() - 1, 0);
    const int n = windowCount(_RangeCount, count);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    const BarPrices prices(*_Quotations, _RangeCount + 1);
    const float* high = prices.highs();
    const float* low = prices.lows();
    const float* close = prices.closes();
    const float r = (period - 1.0f) / period;
    const float w = 1.0f / period;
    float* result = outputValues(out, n);
    if (hasFusedMultiplyAdd() && std::isfinite(r) && std::isfinite(w)
        && fusedAverages(high, low, close, count, n, r, w, result))
        return;
    plainAverages(high, low, close, count, n, r, w, result);
}

std::shared_ptr<ATRIndicator> makeATRIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<ATRIndicator>(std::move(data), period);
}

} // namespace Dazorez
