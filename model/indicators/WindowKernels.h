#pragma once

#include "model/indicators/DataSourceBasic.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace Dazorez {

// Window arithmetic shared by the primitive indicators. Every call sums its window afresh in
// single precision, in index order: the results depend on that order, so no running totals.

float windowSum(const DataSourcePtr& source, int count, int start);
// 0 for an empty window rather than a division by zero.
float windowMean(const DataSourcePtr& source, int count, int start);
// The first of equal values wins; count 0 or 1 gives the value at start.
float windowMin(const DataSourcePtr& source, int count, int start);
float windowMax(const DataSourcePtr& source, int count, int start);
// The rises (falls, as positive numbers) of the count steps from start to start + count.
float windowSumUp(const DataSourcePtr& source, int count, int start);
float windowSumDown(const DataSourcePtr& source, int count, int start);
// Population forms around a given mean; 0 for an empty window and exactly 0 for a window of
// equal values.
float windowStdDev(const DataSourcePtr& source, float mean, int count, int start);
float windowMeanDeviation(const DataSourcePtr& source, float mean, int count, int start);
// Net move over the last period steps divided by the path length; 0 for a flat stretch.
float efficiencyRatio(const DataSourcePtr& source, int period, int index);
// x when keep holds, else +0, by a mask over the bits rather than a choice: conditions on price
// moves (a rise or a fall) change at random, so a branch would be mispredicted half the time.
inline float keptIf(bool keep, float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits &= 0u - static_cast<std::uint32_t>(keep);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// a when pick holds, else b, by a mask over the bits, for the same reason.
inline float chosenIf(bool pick, float a, float b)
{
    std::uint32_t aBits, bBits;
    std::memcpy(&aBits, &a, sizeof aBits);
    std::memcpy(&bBits, &b, sizeof bBits);
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(pick);
    const std::uint32_t bits = (aBits & mask) | (bBits & ~mask);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// x when it is above 0, else +0 (also for not-a-number).
inline float positivePart(float x)
{
    return keptIf(x > 0.0f, x);
}

// x·wx + y·wy, rounded to float once.
inline float weightedSum(float x, float y, float wx, float wy)
{
    return static_cast<float>(static_cast<double>(x) * wx + static_cast<double>(y) * wy);
}

// Whether none of the n values is infinite or not-a-number.
bool allFinite(const float* values, int n);
// Whether the processor has the fused multiply-add, for the exponential averages' chains (and
// the kernels may use it: see limitKernelPaths).
bool hasFusedMultiplyAdd();

// The kernels take the widest path the processor has: sixteen lanes for the window sums and
// deviations with AVX-512, eight with AVX, four otherwise, and the fused multiply-add where there is one. The
// results are the same bits on every path, which only shows where each path runs: this narrows
// the choice (lanes 16, 8 or 4; fusedMultiplyAdd false to leave it out) so that the tests run the
// other processors' paths too. Never wider than the processor: a path it cannot run stays out.
void limitKernelPaths(int lanes, bool fusedMultiplyAdd);
// The lanes the window sums use now (16, 8 or 4).
int windowSumLanes();

// The values of a series as one array, so that a loop over them makes no call per value: in
// place when the series keeps them side by side (a price series, an indicator's output),
// otherwise copied once. The range of each window or loop is checked once, by window().
class SeriesValues
{
public:
    explicit SeriesValues(const DataSource& source);
    explicit SeriesValues(const DataSourcePtr& source)
        : SeriesValues(*source)
    {
    }

    int size() const { return _Size; }
    // Values start to start + count - 1.
    const float* window(int start, int count) const
    {
        DZ_INDICATOR_ASSERT(start >= 0 && count >= 0 && start <= _Size - count && "Argument out of range",
                            "model/indicators/WindowKernels");
        return _Values + start;
    }

    SeriesValues(const SeriesValues&) = delete;
    SeriesValues& operator=(const SeriesValues&) = delete;

private:
    const float* _Values;
    int _Size;
    // Written in full before it is read, so never cleared first.
    std::unique_ptr<float[]> _Copy;
};

// The same kernels over arrays, for n windows of count values, window i starting at values[i]
// and its result going to out[i]. Each window is still summed on its own in index order; the
// windows are only interleaved, so the results are those of the kernels above, bit for bit.
void windowSums(const float* values, int count, int n, float* out);
void windowMeans(const float* values, int count, int n, float* out);
void windowMinima(const float* values, int count, int n, float* out);
void windowMaxima(const float* values, int count, int n, float* out);
void windowSumsUp(const float* values, int count, int n, float* out);
void windowSumsDown(const float* values, int count, int n, float* out);
// Window i around means[i].
void windowStdDevs(const float* values, const float* means, int count, int n, float* out);
void windowMeanDeviations(const float* values, const float* means, int count, int n, float* out);
// The deviations of windowStdDevs into deviations (count 1 or more; nothing is written for less), and
// as each is found the Bollinger bands around means[i]: upper[i] = means[i] + 2·deviation, lower[i] =
// means[i] - 2·deviation where that is above 0, else 0.005. Either band may be left out (null).
// With ahead above 0, each vector of windows i asks for values[i + ahead] and the bands' values at
// i + ahead to be brought into the caches (ahead windows further on lie within the arrays); the
// values written are the same.
void windowDeviationBands(const float* values, const float* means, int count, int n, float* deviations,
                          float* upper, float* lower, int ahead = 0);
float efficiencyRatio(const float* values, int period, int index);

} // namespace Dazorez
