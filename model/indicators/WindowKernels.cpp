#include "model/indicators/WindowKernels.h"

#include <cmath>

namespace Dazorez {

namespace {

inline float value(const DataSource& source, int i)
{
    return source.at(i);
}

} // namespace

float windowSum(const DataSourcePtr& source, int count, int start)
{
    const DataSource& s = *source;
    float sum = 0.0f;
    for (int i = start; i < start + count; ++i)
        sum += value(s, i);
    return sum;
}

float windowMean(const DataSourcePtr& source, int count, int start)
{
    if (count <= 0)
        return 0.0f;
    return windowSum(source, count, start) / count;
}

float windowMin(const DataSourcePtr& source, int count, int start)
{
    const DataSource& s = *source;
    float result = value(s, start);
    for (int i = start + 1; i < start + count; ++i) {
        const float v = value(s, i);
        if (v < result)
            result = v;
    }
    return result;
}

float windowMax(const DataSourcePtr& source, int count, int start)
{
    const DataSource& s = *source;
    float result = value(s, start);
    for (int i = start + 1; i < start + count; ++i) {
        const float v = value(s, i);
        if (v > result)
            result = v;
    }
    return result;
}

float windowSumUp(const DataSourcePtr& source, int count, int start)
{
    const DataSource& s = *source;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float step = value(s, start + i + 1) - value(s, start + i);
        if (step > 0.0f)
            sum += step;
    }
    return sum;
}

float windowSumDown(const DataSourcePtr& source, int count, int start)
{
    const DataSource& s = *source;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float step = value(s, start + i + 1) - value(s, start + i);
        if (step < 0.0f)
            sum += -step;
    }
    return sum;
}

namespace {

// The sum of deviation(value - mean) over the window, in index order; false, with no sum, when
// every value equals the first. Equal values do not spread, whatever the float sum made of their
// mean (a flat 0.01 has a mean a hair off 0.01, which would turn the oscillators built on the
// spread into +-1).
template <class Deviation>
bool spreadSum(const DataSource& s, float mean, int count, int start, Deviation deviation, float* sum)
{
    const float first = value(s, start);
    bool flat = true;
    *sum = 0.0f;
    for (int i = start; i < start + count; ++i) {
        const float v = value(s, i);
        flat = flat && v == first;
        *sum += deviation(v - mean);
    }
    return !flat;
}

} // namespace

float windowStdDev(const DataSourcePtr& source, float mean, int count, int start)
{
    float sum;
    if (count <= 0 || !spreadSum(*source, mean, count, start, [](float d) { return d * d; }, &sum))
        return 0.0f;
    return std::sqrt(sum / count);
}

float windowMeanDeviation(const DataSourcePtr& source, float mean, int count, int start)
{
    float sum;
    if (count <= 0 || !spreadSum(*source, mean, count, start, [](float d) { return std::fabs(d); }, &sum))
        return 0.0f;
    return sum / count;
}

float efficiencyRatio(const DataSourcePtr& source, int period, int index)
{
    if (period <= 0)
        return 0.0f;
    const DataSource& s = *source;
    float path = 0.0f;
    for (int i = 0; i < period; ++i)
        path += std::fabs(value(s, index - i) - value(s, index - i - 1));
    if (path == 0.0f)
        return 0.0f;
    return std::fabs(value(s, index) - value(s, index - period)) / path;
}

float weightedSum(float x, float y, float wx, float wy)
{
    return static_cast<float>(static_cast<double>(x) * wx + static_cast<double>(y) * wy);
}

} // namespace Dazorez
