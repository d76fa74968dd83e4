#include "model/indicators/WindowKernels.h"

#include "model/indicators/Indicator.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Dazorez {

SeriesValues::SeriesValues(const DataSource& source)
    : _Values(nullptr)
    , _Size(source.size() > 0 ? source.size() : 0)
{
    _Values = storedValues(source, 0, _Size);
    if (_Values)
        return;
    _Copy.reset(new float[_Size > 0 ? _Size : 1]);
    for (int i = 0; i < _Size; ++i)
        _Copy[i] = source.at(i);
    _Values = _Copy.get();
}

namespace {

// Windows are summed eight vectors at a time: each lane keeps its own window's sum, in that
// window's index order, so the lanes do not wait on each other's additions. One window after
// another, every addition waits on the previous one; with fewer than eight chains in flight the
// adder waits on its own latency. Vector arithmetic rounds each lane as the scalar one does, so
// the width (four lanes, eight where the processor has AVX, sixteen for the sums and the deviations
// where it has AVX-512) changes nothing in the results.
// The vectors never cross a call boundary (see DZ_LANE_INLINE), so the note that passing them by
// value changes the calling convention does not concern this file.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float Quad __attribute__((vector_size(16)));
typedef float Oct __attribute__((vector_size(32)));
typedef float Hex __attribute__((vector_size(64)));
typedef std::uint32_t QuadBits __attribute__((vector_size(16)));
typedef std::uint32_t OctBits __attribute__((vector_size(32)));
typedef std::uint32_t HexBits __attribute__((vector_size(64)));

template <class V>
struct BitsOf;
template <>
struct BitsOf<Quad>
{
    typedef QuadBits Type;
};
template <>
struct BitsOf<Oct>
{
    typedef OctBits Type;
};
template <>
struct BitsOf<Hex>
{
    typedef HexBits Type;
};

// Everything that handles the vectors is inlined into the function that runs the lanes, which is
// compiled for the wider registers where they are used.
#define DZ_LANE_INLINE __attribute__((always_inline)) inline

template <class V>
DZ_LANE_INLINE V loadLanes(const float* values)
{
    V lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

// The windows first to first + lanes - 1 (see laneSums), a vector of them.
template <class V, class Term, class Finish>
DZ_LANE_INLINE void laneVector(const float* values, int count, int first, float* out, Term term, Finish finish)
{
    V sum = {};
    for (int k = 0; k < count; ++k)
        sum += term(first, loadLanes<V>(values + first + k));
    const V result = finish.lanes(first, sum);
    std::memcpy(out + first, &result, sizeof result);
}

// out[i] = finish(i, sum over k of term(i, values[i + k]) in order of k), for i < n. The term
// takes either one value or a vector of neighbouring windows' values (windows i, i + 1, ...);
// the finish one sum, or with lanes() a vector of neighbouring windows' sums.
template <class V, class Term, class Finish>
DZ_LANE_INLINE void laneSums(const float* values, int count, int n, float* out, Term term, Finish finish)
{
    constexpr int w = sizeof(V) / sizeof(float);
    int i = 0;
    for (; i + 8 * w <= n; i += 8 * w) {
        // Eight named sums, so that they stay in registers across the whole window.
        V s0 = {}, s1 = {}, s2 = {}, s3 = {}, s4 = {}, s5 = {}, s6 = {}, s7 = {};
        for (int k = 0; k < count; ++k) {
            const float* row = values + i + k;
            s0 += term(i, loadLanes<V>(row));
            s1 += term(i + w, loadLanes<V>(row + w));
            s2 += term(i + 2 * w, loadLanes<V>(row + 2 * w));
            s3 += term(i + 3 * w, loadLanes<V>(row + 3 * w));
            s4 += term(i + 4 * w, loadLanes<V>(row + 4 * w));
            s5 += term(i + 5 * w, loadLanes<V>(row + 5 * w));
            s6 += term(i + 6 * w, loadLanes<V>(row + 6 * w));
            s7 += term(i + 7 * w, loadLanes<V>(row + 7 * w));
        }
        const V sums[8] = {s0, s1, s2, s3, s4, s5, s6, s7};
        for (int q = 0; q < 8; ++q) {
            const V result = finish.lanes(i + w * q, sums[q]);
            std::memcpy(out + i + w * q, &result, sizeof result);
        }
    }
    // What the blocks leave, a vector at a time: the last vector ends at the last window and sums
    // again some of the windows before it, to the same bits. One window at a time, each of its
    // additions would wait on the one before, and a long series' last windows took a fifth of a
    // short series' time. Windows are summed one by one only where fewer than a vector remain
    // in all, or where the output overlaps the values summed.
    for (; i + w <= n; i += w)
        laneVector<V>(values, count, i, out, term, finish);
    const std::uintptr_t outStart = reinterpret_cast<std::uintptr_t>(out);
    const std::uintptr_t valuesStart = reinterpret_cast<std::uintptr_t>(values);
    const bool apart = outStart + sizeof(float) * static_cast<std::size_t>(n) <= valuesStart
        || valuesStart + sizeof(float) * static_cast<std::size_t>(n + count - 1) <= outStart;
    if (i < n && n >= w && apart) {
        laneVector<V>(values, count, n - w, out, term, finish);
        i = n;
    }
    for (; i < n; ++i) {
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
            sum += term(i, values[i + k]);
        out[i] = finish(i, sum);
    }
}

template <class Term, class Finish>
__attribute__((target("avx"))) void laneSumsWide(const float* values, int count, int n, float* out, Term term,
                                                 Finish finish)
{
    laneSums<Oct>(values, count, n, out, term, finish);
}

// The narrowing limitKernelPaths asks for; the program never narrows them.
std::atomic<int> laneLimit{16};
std::atomic<bool> fusedMultiplyAddAllowed{true};

bool hasWideVectors()
{
    static const bool avx = __builtin_cpu_supports("avx");
    return avx && laneLimit.load(std::memory_order_relaxed) >= 8;
}

template <class Term, class Finish>
void windowLanes(const float* values, int count, int n, float* out, Term term, Finish finish)
{
    if (hasWideVectors())
        laneSumsWide(values, count, n, out, term, finish);
    else
        laneSums<Quad>(values, count, n, out, term, finish);
}

DZ_LANE_INLINE Quad squareRoots(const Quad& x)
{
    return __builtin_ia32_sqrtps(x);
}

// Halves (quarters) through the four-lane root, which every x86-64 processor has: the function then
// needs no target of its own to be inlined into the wider lanes, and each root is the same bits
// either way. The lanes are split and joined in registers: halves stored to memory and read back as
// one vector wait for the stores to reach the cache, which cost a third of the deviations' time.
DZ_LANE_INLINE Oct squareRoots(const Oct& x)
{
    const Quad low = __builtin_ia32_sqrtps(__builtin_shufflevector(x, x, 0, 1, 2, 3));
    const Quad high = __builtin_ia32_sqrtps(__builtin_shufflevector(x, x, 4, 5, 6, 7));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

DZ_LANE_INLINE Hex squareRoots(const Hex& x)
{
    const Oct low = squareRoots(__builtin_shufflevector(x, x, 0, 1, 2, 3, 4, 5, 6, 7));
    const Oct high = squareRoots(__builtin_shufflevector(x, x, 8, 9, 10, 11, 12, 13, 14, 15));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// Whether any lane of a comparison's result holds.
template <class Mask>
DZ_LANE_INLINE bool anyLane(const Mask& mask)
{
    std::uint64_t words[sizeof(Mask) / sizeof(std::uint64_t)];
    std::memcpy(words, &mask, sizeof words);
    std::uint64_t any = 0;
    for (std::uint64_t word : words)
        any |= word;
    return any != 0;
}

// The sums as they are.
struct SumFinish
{
    DZ_LANE_INLINE float operator()(int, float sum) const { return sum; }
    template <class V>
    DZ_LANE_INLINE V lanes(int, const V& sums) const
    {
        return sums;
    }
};

// The sums over the count of values.
struct MeanFinish
{
    int count;

    DZ_LANE_INLINE float operator()(int, float sum) const { return sum / count; }
    template <class V>
    DZ_LANE_INLINE V lanes(int, const V& sums) const
    {
        return sums / static_cast<float>(count);
    }
};

struct PlainTerm
{
    template <class Value>
    DZ_LANE_INLINE Value operator()(int, const Value& v) const
    {
        return v;
    }
};

// Sixteen lanes, where the processor has AVX-512.
template <class Term, class Finish>
__attribute__((target("avx512f"))) void laneSumsWidest(const float* values, int count, int n, float* out, Term term,
                                                         Finish finish)
{
    laneSums<Hex>(values, count, n, out, term, finish);
}

bool hasWidestVectors()
{
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    return avx512 && laneLimit.load(std::memory_order_relaxed) >= 16;
}

// The widest lanes the processor has.
template <class Term, class Finish>
void widestLanes(const float* values, int count, int n, float* out, Term term, Finish finish)
{
    if (hasWidestVectors())
        laneSumsWidest(values, count, n, out, term, finish);
    else
        windowLanes(values, count, n, out, term, finish);
}

template <class Finish>
void plainWindowSums(const float* values, int count, int n, float* out, Finish finish)
{
    widestLanes(values, count, n, out, PlainTerm(), finish);
}

// The sums of the rises (sign 1) or of the falls (sign -1) of each window of count steps.
void stepSums(const float* values, int count, int n, float* out, float sign)
{
    if (n <= 0)
        return;
    if (count <= 0) {
        for (int i = 0; i < n; ++i)
            out[i] = 0.0f;
        return;
    }
    // Each step once, counted by every window that holds it. Adding the +0 of a step that does not
    // count leaves a sum of positive steps (never -0) exactly as skipping it would.
    const std::unique_ptr<float[]> steps(new float[n + count - 1]);
    for (int j = 0; j < n + count - 1; ++j)
        steps[j] = positivePart(sign * (values[j + 1] - values[j]));
    plainWindowSums(steps.get(), count, n, out, SumFinish());
}

float minimumOf(const float* values, int count)
{
    float result = values[0];
    for (int i = 1; i < count; ++i)
        if (values[i] < result)
            result = values[i];
    return result;
}

float maximumOf(const float* values, int count)
{
    float result = values[0];
    for (int i = 1; i < count; ++i)
        if (values[i] > result)
            result = values[i];
    return result;
}

// v where it lies below r (above r for the maxima), else r, lane by lane: the scalar loops'
// comparison, so a not-a-number neither replaces nor is replaced and the first of equal values
// stays, whatever the width.
template <bool Lowest, class V>
DZ_LANE_INLINE V extremeOf(const V& v, const V& r)
{
    typedef typename BitsOf<V>::Type Bits;
    const auto beyond = Lowest ? (v < r) : (v > r);
    Bits keep, vBits, rBits;
    std::memcpy(&keep, &beyond, sizeof keep);
    std::memcpy(&vBits, &v, sizeof vBits);
    std::memcpy(&rBits, &r, sizeof rBits);
    const Bits chosen = (vBits & keep) | (rBits & ~keep);
    V result;
    std::memcpy(&result, &chosen, sizeof result);
    return result;
}

// The lowest (highest) value of each window, neighbouring windows side by side in the lanes and
// each window scanned in index order. One window at a time, each comparison waits on the one
// before it and mispredicts whenever a new extreme comes along.
template <class V, bool Lowest>
DZ_LANE_INLINE void laneExtremes(const float* values, int count, int n, float* out)
{
    constexpr int w = sizeof(V) / sizeof(float);
    int i = 0;
    for (; i + 4 * w <= n; i += 4 * w) {
        V r0 = loadLanes<V>(values + i), r1 = loadLanes<V>(values + i + w);
        V r2 = loadLanes<V>(values + i + 2 * w), r3 = loadLanes<V>(values + i + 3 * w);
        for (int k = 1; k < count; ++k) {
            const float* row = values + i + k;
            r0 = extremeOf<Lowest>(loadLanes<V>(row), r0);
            r1 = extremeOf<Lowest>(loadLanes<V>(row + w), r1);
            r2 = extremeOf<Lowest>(loadLanes<V>(row + 2 * w), r2);
            r3 = extremeOf<Lowest>(loadLanes<V>(row + 3 * w), r3);
        }
        std::memcpy(out + i, &r0, sizeof r0);
        std::memcpy(out + i + w, &r1, sizeof r1);
        std::memcpy(out + i + 2 * w, &r2, sizeof r2);
        std::memcpy(out + i + 3 * w, &r3, sizeof r3);
    }
    for (; i < n; ++i)
        out[i] = Lowest ? minimumOf(values + i, count) : maximumOf(values + i, count);
}

template <bool Lowest>
__attribute__((target("avx"))) void laneExtremesWide(const float* values, int count, int n, float* out)
{
    laneExtremes<Oct, Lowest>(values, count, n, out);
}

template <bool Lowest>
void windowExtremes(const float* values, int count, int n, float* out)
{
    if (hasWideVectors())
        laneExtremesWide<Lowest>(values, count, n, out);
    else
        laneExtremes<Quad, Lowest>(values, count, n, out);
}

// Equal values do not spread, whatever the float sum made of their mean (a flat 0.01 has a mean
// a hair off 0.01, which would turn the oscillators built on the spread into +-1).
bool flatWindow(const float* values, int count)
{
    for (int i = 1; i < count; ++i)
        if (!(values[i] == values[0]))
            return false;
    // A not-a-number first value equals nothing, not even itself.
    return count < 1 || values[0] == values[0];
}

// The deviation of each value of window i from means[i], one window or a vector of windows at a time.
template <class Deviation>
struct SpreadTerm
{
    const float* means;

    DZ_LANE_INLINE float operator()(int i, float v) const { return Deviation()(v - means[i]); }
    template <class V>
    DZ_LANE_INLINE V operator()(int i, const V& v) const
    {
        return Deviation()(v - loadLanes<V>(means + i));
    }
};

// The mean of the deviations (or its square root), exactly 0 for a window of equal values.
struct SpreadFinish
{
    const float* values;
    int count;
    bool root;

    DZ_LANE_INLINE float operator()(int i, float sum) const
    {
        if (flatWindow(values + i, count))
            return 0.0f;
        return root ? std::sqrt(sum / count) : sum / count;
    }
    // The root of a sum of squares, never negative, is the same bits from the vector instruction.
    template <class V>
    DZ_LANE_INLINE V lanes(int i, const V& sums) const
    {
        V result = sums / static_cast<float>(count);
        if (root)
            result = squareRoots(result);
        // A window of two values or more is flat only where its first two are equal: where no
        // lane's are, no window is flat, and no lane is scanned.
        if (count >= 2 && !anyLane(loadLanes<V>(values + i) == loadLanes<V>(values + i + 1)))
            return result;
        for (int j = 0; j < static_cast<int>(sizeof(V) / sizeof(float)); ++j)
            if (flatWindow(values + i + j, count))
                result[j] = 0.0f;
        return result;
    }
};

// The Bollinger bands around each window's mean, written as each vector of windows' deviations is
// finished: over a long series the bands' stores then go out between the sums instead of in a pass
// of their own that waits on memory (see windowDeviationBands).
struct BandsFinish
{
    SpreadFinish spread;
    const float* means;
    float* upper;
    float* lower;
    // How many windows ahead each vector asks for the values and band lines it will need; 0 for none.
    int ahead;

    DZ_LANE_INLINE float operator()(int i, float sum) const
    {
        const float deviation = spread(i, sum);
        const float twoDeviations = deviation + deviation;
        if (upper)
            upper[i] = means[i] + twoDeviations;
        if (lower)
            lower[i] = means[i] > twoDeviations ? means[i] - twoDeviations : 0.005f;
        return deviation;
    }
    template <class V>
    DZ_LANE_INLINE V lanes(int i, const V& sums) const
    {
        if (ahead > 0) {
            __builtin_prefetch(spread.values + i + ahead, 0, 2);
            if (upper)
                __builtin_prefetch(upper + i + ahead, 1, 2);
            if (lower)
                __builtin_prefetch(lower + i + ahead, 1, 2);
        }
        const V deviation = spread.lanes(i, sums);
        const V average = loadLanes<V>(means + i);
        const V twoDeviations = deviation + deviation;
        if (upper) {
            const V band = average + twoDeviations;
            std::memcpy(upper + i, &band, sizeof band);
        }
        if (lower) {
            const V floor = V{} + 0.005f;
            const V band = average > twoDeviations ? average - twoDeviations : floor;
            std::memcpy(lower + i, &band, sizeof band);
        }
        return deviation;
    }
};

template <class Deviation>
void spreads(const float* values, const float* means, int count, int n, float* out, bool root)
{
    if (count <= 0) {
        for (int i = 0; i < n; ++i)
            out[i] = 0.0f;
        return;
    }
    widestLanes(values, count, n, out, SpreadTerm<Deviation>{means}, SpreadFinish{values, count, root});
}

// The product is rounded on its own before the sum it goes into, on every path: this file is
// compiled without joining a product and a sum into one fused multiply-add (see CMakeLists.txt),
// which the sixteen lanes could otherwise use and round once where the narrower lanes round twice.
struct Squared
{
    template <class Value>
    DZ_LANE_INLINE Value operator()(const Value& d) const
    {
        return d * d;
    }
};

struct Magnitude
{
    DZ_LANE_INLINE float operator()(float d) const { return std::fabs(d); }
    // The sign bit cleared, as fabs does.
    template <class V>
    DZ_LANE_INLINE V operator()(const V& d) const
    {
        typename BitsOf<V>::Type bits;
        std::memcpy(&bits, &d, sizeof bits);
        bits &= 0x7fffffffu;
        V result;
        std::memcpy(&result, &bits, sizeof result);
        return result;
    }
};

// One window of a series as an array, read in place or, for a series that does not keep its
// values side by side, through at(): the kernels below then see the same floats either way.
class WindowOf
{
public:
    WindowOf(const DataSource& source, int start, int count)
        : _Values(storedValues(source, start, count))
    {
        if (_Values)
            return;
        for (int i = 0; i < count; ++i)
            _Copy.push_back(source.at(start + i));
        _Values = _Copy.data();
    }
    const float* values() const { return _Values; }

private:
    const float* _Values;
    std::vector<float> _Copy;
};

} // namespace

void windowSums(const float* values, int count, int n, float* out)
{
    plainWindowSums(values, count, n, out, SumFinish());
}

void windowMeans(const float* values, int count, int n, float* out)
{
    if (count <= 0) {
        for (int i = 0; i < n; ++i)
            out[i] = 0.0f;
        return;
    }
    plainWindowSums(values, count, n, out, MeanFinish{count});
}

void windowMinima(const float* values, int count, int n, float* out)
{
    windowExtremes<true>(values, count, n, out);
}

void windowMaxima(const float* values, int count, int n, float* out)
{
    windowExtremes<false>(values, count, n, out);
}

void windowSumsUp(const float* values, int count, int n, float* out)
{
    stepSums(values, count, n, out, 1.0f);
}

void windowSumsDown(const float* values, int count, int n, float* out)
{
    stepSums(values, count, n, out, -1.0f);
}

void windowStdDevs(const float* values, const float* means, int count, int n, float* out)
{
    spreads<Squared>(values, means, count, n, out, true);
}

void windowDeviationBands(const float* values, const float* means, int count, int n, float* deviations,
                          float* upper, float* lower, int ahead)
{
    if (count <= 0 || n <= 0)
        return;
    widestLanes(values, count, n, deviations, SpreadTerm<Squared>{means},
                BandsFinish{SpreadFinish{values, count, true}, means, upper, lower, ahead});
}

void windowMeanDeviations(const float* values, const float* means, int count, int n, float* out)
{
    spreads<Magnitude>(values, means, count, n, out, false);
}

bool hasFusedMultiplyAdd()
{
    static const bool fma = __builtin_cpu_supports("fma");
    return fma && fusedMultiplyAddAllowed.load(std::memory_order_relaxed);
}

void limitKernelPaths(int lanes, bool fusedMultiplyAdd)
{
    laneLimit.store(lanes, std::memory_order_relaxed);
    fusedMultiplyAddAllowed.store(fusedMultiplyAdd, std::memory_order_relaxed);
}

int windowSumLanes()
{
    return hasWidestVectors() ? 16 : hasWideVectors() ? 8 : 4;
}

bool allFinite(const float* values, int n)
{
    // An infinity or a not-a-number has every exponent bit set; four values are looked at a time
    // without an exit per value.
    const std::uint32_t exponent = 0x7f800000u;
    QuadBits found = {};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        QuadBits bits;
        std::memcpy(&bits, values + i, sizeof bits);
        found |= (bits & exponent) == exponent;
    }
    bool any = (found[0] | found[1] | found[2] | found[3]) != 0;
    for (; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, values + i, sizeof bits);
        any = any || (bits & exponent) == exponent;
    }
    return !any;
}

float efficiencyRatio(const float* values, int period, int index)
{
    if (period <= 0)
        return 0.0f;
    float path = 0.0f;
    for (int i = 0; i < period; ++i)
        path += std::fabs(values[index - i] - values[index - i - 1]);
    if (path == 0.0f)
        return 0.0f;
    return std::fabs(values[index] - values[index - period]) / path;
}

float windowSum(const DataSourcePtr& source, int count, int start)
{
    if (count <= 0)
        return 0.0f;
    float sum;
    windowSums(WindowOf(*source, start, count).values(), count, 1, &sum);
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
    return minimumOf(WindowOf(*source, start, count > 1 ? count : 1).values(), count);
}

float windowMax(const DataSourcePtr& source, int count, int start)
{
    return maximumOf(WindowOf(*source, start, count > 1 ? count : 1).values(), count);
}

float windowSumUp(const DataSourcePtr& source, int count, int start)
{
    if (count <= 0)
        return 0.0f;
    float sum;
    windowSumsUp(WindowOf(*source, start, count + 1).values(), count, 1, &sum);
    return sum;
}

float windowSumDown(const DataSourcePtr& source, int count, int start)
{
    if (count <= 0)
        return 0.0f;
    float sum;
    windowSumsDown(WindowOf(*source, start, count + 1).values(), count, 1, &sum);
    return sum;
}

float windowStdDev(const DataSourcePtr& source, float mean, int count, int start)
{
    if (count <= 0)
        return 0.0f;
    float result;
    windowStdDevs(WindowOf(*source, start, count).values(), &mean, count, 1, &result);
    return result;
}

float windowMeanDeviation(const DataSourcePtr& source, float mean, int count, int start)
{
    if (count <= 0)
        return 0.0f;
    float result;
    windowMeanDeviations(WindowOf(*source, start, count).values(), &mean, count, 1, &result);
    return result;
}

float efficiencyRatio(const DataSourcePtr& source, int period, int index)
{
    if (period <= 0)
        return 0.0f;
    const WindowOf window(*source, index - period, period + 1);
    return efficiencyRatio(window.values(), period, period);
}

} // namespace Dazorez
