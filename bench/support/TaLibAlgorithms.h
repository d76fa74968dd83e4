#pragma once

// RSI, MACD and Bollinger bands computed the way TA-Lib computes them, written from its published
// definitions: the baselines the program's indicators are measured against. Each takes the float
// closes as TA-Lib's single-precision entry points do, works in double precision and writes double
// outputs into arrays the caller allocated; output j belongs to bar lookback + j, the first bar with
// a value. Header only (see BenchSupport.h).

#include <cmath>

namespace DzBench {
namespace TaLib {

// TA-Lib's tests for "nothing to divide by" and "no spread".
inline bool isZero(double value)
{
    return -0.00000001 < value && value < 0.00000001;
}

inline bool isZeroOrNegative(double value)
{
    return value < 0.00000001;
}

// Wilder's relative strength index: the average gain and the average loss seeded with the plain
// means of the first `period` changes, then each smoothed as (average * (period - 1) + change) /
// period; the value is 100 * gain / (gain + loss), 0 when both are nought.
inline int rsiLookback(int period)
{
    return period;
}

inline void rsi(const float* close, int bars, int period, double* out)
{
    if (bars <= period || period < 2)
        return;
    double previous = close[0];
    double gain = 0.0;
    double loss = 0.0;
    // The move from the bar before to the next one, into the gains or the losses.
    const auto addMove = [&previous, &gain, &loss](double value) {
        const double change = value - previous;
        previous = value;
        if (change < 0)
            loss -= change;
        else
            gain += change;
    };
    int today = 1;
    for (int i = period; i > 0; --i)
        addMove(close[today++]);
    loss /= period;
    gain /= period;
    int outIndex = 0;
    double total = gain + loss;
    out[outIndex++] = isZero(total) ? 0.0 : 100.0 * (gain / total);
    while (today < bars) {
        loss *= period - 1;
        gain *= period - 1;
        addMove(close[today++]);
        loss /= period;
        gain /= period;
        total = gain + loss;
        out[outIndex++] = isZero(total) ? 0.0 : 100.0 * (gain / total);
    }
}

// The exponential average of values from bar `first - (period - 1)` on, seeded at bar `first` with
// the plain mean of the period values that end there, then average += (value - average) * k; out[j]
// is the average at bar first + j, up to the last value.
template <typename Value>
void ema(const Value* values, int count, int first, int period, double k, double* out)
{
    int today = first - (period - 1);
    double sum = 0.0;
    for (int i = period; i > 0; --i)
        sum += values[today++];
    double average = sum / period;
    int outIndex = 0;
    out[outIndex++] = average;
    while (today < count) {
        average = (values[today++] - average) * k + average;
        out[outIndex++] = average;
    }
}

// MACD: the fast and the slow exponential average (k = 2 / (period + 1)), both seeded at the first
// bar the slow one can be, so that the fast one's seed is the mean of the last `fast` values there;
// their difference; its signal average; the histogram of the difference over the signal. The three
// outputs start at bar slow - 1 + signal - 1. `scratch` holds 2 * bars values.
inline int macdLookback(int slow, int signal)
{
    return slow - 1 + signal - 1;
}

inline void macd(const float* close, int bars, int fast, int slow, int signal, double* scratch, double* macdOut,
                 double* signalOut, double* histogramOut)
{
    const int lookback = macdLookback(slow, signal);
    if (bars <= lookback)
        return;
    const int first = slow - 1;
    const int n = bars - first;
    double* slowAverage = scratch;
    double* fastAverage = scratch + bars;
    ema(close, bars, first, slow, 2.0 / (slow + 1), slowAverage);
    ema(close, bars, first, fast, 2.0 / (fast + 1), fastAverage);
    for (int i = 0; i < n; ++i)
        fastAverage[i] = fastAverage[i] - slowAverage[i];
    ema(fastAverage, n, signal - 1, signal, 2.0 / (signal + 1), signalOut);
    const int outputs = bars - lookback;
    for (int i = 0; i < outputs; ++i)
        macdOut[i] = fastAverage[i + signal - 1];
    for (int i = 0; i < outputs; ++i)
        histogramOut[i] = macdOut[i] - signalOut[i];
}

// Bollinger bands over the simple average: the average by a running total, the deviation from the
// running total of the squares less the square of the average (0 where that is not above 1e-8),
// written into the upper band first, then both bands at `deviations` times it.
inline int bollingerLookback(int period)
{
    return period - 1;
}

inline void bollinger(const float* close, int bars, int period, double deviations, double* upper, double* middle,
                      double* lower)
{
    if (bars < period || period < 2)
        return;
    const int n = bars - (period - 1);
    // The simple average.
    double total = 0.0;
    int trailing = 0;
    int i = 0;
    while (i < period - 1)
        total += close[i++];
    int outIndex = 0;
    do {
        total += close[i++];
        const double window = total;
        total -= close[trailing++];
        middle[outIndex++] = window / period;
    } while (i < bars);
    // The deviation around it.
    double squares = 0.0;
    int start = 0;
    int end = period - 1;
    for (int j = start; j < end; ++j) {
        const double value = close[j];
        squares += value * value;
    }
    for (outIndex = 0; outIndex < n; ++outIndex, ++start, ++end) {
        double value = close[end];
        squares += value * value;
        double meanOfSquares = squares / period;
        value = close[start];
        squares -= value * value;
        const double average = middle[outIndex];
        meanOfSquares -= average * average;
        upper[outIndex] = isZeroOrNegative(meanOfSquares) ? 0.0 : std::sqrt(meanOfSquares);
    }
    // The bands.
    for (int j = 0; j < n; ++j) {
        const double average = middle[j];
        const double width = upper[j] * deviations;
        upper[j] = average + width;
        lower[j] = average - width;
    }
}

} // namespace TaLib
} // namespace DzBench
